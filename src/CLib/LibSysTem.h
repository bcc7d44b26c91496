#pragma once
// Access to the application's read-only resource files, which lie under the folder "res" of the
// internal file root. Static; any thread (the file system is read-only here).

#include <memory>
#include <string>

namespace codec {
class InputStream;
}

class LibSysTem {
public:
    // The folder of the application's resource files.
    static const std::string res;

    // An input stream over the resource file "res" + path (path starts with "/"). Throws
    // gdx::FileError when the file cannot be opened.
    static std::shared_ptr<codec::InputStream> getResourceAsStream(const std::string& path);
};
