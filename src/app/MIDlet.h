#pragma once
// The minimal base of the application object: ending the application and opening a web address in
// the system browser. Render thread.

#include <string>

class MIDlet {
public:
    MIDlet() = default;
    virtual ~MIDlet() = default;

    // Ends the application after the current frame.
    void notifyDestroyed();
    // Opens `url` in the system browser (the top-up screen uses it).
    void platformRequest(const std::string& url);
};
