#pragma once
// File access of the platform layer: three roots, as the game sees them.
//  - Internal: the read-only resources folder (generated at build time; --res-dir).
//  - Local: the per-user data folder (default $XDG_DATA_HOME/vukovorq2; --data-dir).
//  - External: a second writable folder (here: the "external" folder inside the local root).
// Paths given to a FileHandle are relative to their root; a leading "/" is ignored. Writes are
// atomic: the data goes to a temporary file in the same folder which is then renamed over the
// target, so a failed write leaves the previous content intact. Thread-safe (no shared state but
// the root paths, set before the game starts).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace gdx {

enum class FileType { Internal, Local, External, Absolute };

class FileHandle {
public:
    FileHandle(FileType type, std::filesystem::path fullPath, std::string path);

    FileType type() const { return type_; }
    // The path as the game gave it (relative to the root).
    const std::string& path() const { return path_; }
    // The resolved path on disk.
    const std::filesystem::path& file() const { return full_; }
    std::string name() const;

    bool exists() const;
    bool isDirectory() const;
    int64_t length() const;

    // Whole-file reads; throw gdx::FileError when the file cannot be read.
    std::vector<uint8_t> readBytes() const;
    std::string readString() const;

    // Atomic whole-file writes; throw gdx::FileError on failure (the old content stays).
    // Internal files are read-only: writing one throws.
    void writeBytes(const std::vector<uint8_t>& data) const;
    void writeBytes(const uint8_t* data, size_t size) const;
    void writeString(const std::string& text) const;

    bool remove() const;
    // Removes everything inside this folder, keeping the folder.
    void emptyDirectory() const;
    std::vector<FileHandle> list() const;
    FileHandle child(const std::string& name) const;
    void mkdirs() const;

private:
    FileType type_;
    std::filesystem::path full_;
    std::string path_;
};

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Files {
public:
    Files(std::filesystem::path internalRoot, std::filesystem::path localRoot,
          std::filesystem::path externalRoot);

    FileHandle internal(const std::string& path) const;
    FileHandle local(const std::string& path) const;
    FileHandle external(const std::string& path) const;
    FileHandle absolute(const std::string& path) const;

    const std::filesystem::path& internalRoot() const { return internalRoot_; }
    const std::filesystem::path& localRoot() const { return localRoot_; }
    const std::filesystem::path& externalRoot() const { return externalRoot_; }

    // The default local root: $XDG_DATA_HOME/vukovorq2, else ~/.local/share/vukovorq2.
    static std::filesystem::path defaultLocalRoot();

private:
    std::filesystem::path internalRoot_;
    std::filesystem::path localRoot_;
    std::filesystem::path externalRoot_;
};

}  // namespace gdx
