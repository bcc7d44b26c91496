#pragma once
// Runs an input script (gdx/InputScript.h) in either backend: delivers each command in its frame,
// asks the game about the conditions of its waits, writes its screenshots from the back buffer once
// the frame has been drawn, and prints its status lines to the standard output
// ("VK2STATUS stage=<tag> <the game's fields> frames=<n>": one for each status command and one, tagged
// "exit", at the end, and "VK2WAIT line=<n> <condition> done|skipped frame=<n> ms=<n>" as each wait
// ends). A wait that runs out fails the run with exit status 3.
//
// While the platform's text-input dialog is open it takes the script's keys, typed characters and
// touches, as it takes the player's; the script's text and cancel commands answer it, or the next one
// to open. Owned by the backend that runs the script; render thread only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gdx/InputScript.h"
#include "gdx/MouseButtons.h"

namespace gdx {

class Application;
class ScriptedTextInput;

class ScriptRunner {
public:
    // `app` and `textInput` outlive the runner.
    ScriptRunner(Application& app, InputScript script, ScriptedTextInput& textInput);

    // Before the frame's events: the commands due in `frame`, and the wait in progress asked.
    void pump(int64_t frame);
    // After the frame was drawn, the platform's dialog included: a drawn wait asked, then the
    // frame's screenshots and status lines.
    void afterRender(int64_t frame);
    // The run's last status line, tagged "exit".
    void finish(int64_t framesRun);

private:
    enum class WaitEnd { No, Done, Skipped };

    void deliver(const ScriptCommand& c, int64_t frame);
    // Leaves out the part of the wait in progress (the commands up to the next wait).
    void skipPart();
    // After `frame` was drawn: a drawn wait in progress asked about it; once it ends, its
    // screenshots and status lines at 0 are taken from that frame.
    void askDrawnWait(int64_t frame);
    // Whether the wait `c` ends in this frame, and how; fails the run once its time is out.
    WaitEnd waitEnds(const ScriptCommand& c, int64_t frame);
    // Prints a status line; `frames`: the frames run, the one being run included.
    void printStatus(const std::string& tag, int64_t frames);

    Application& app_;
    InputScript script_;
    ScriptedTextInput& textInput_;
    // Presses that went to the open dialog: their releases reach the game neither (as the window's).
    MouseButtons pointers_;
    size_t nextCommand_ = 0;
    // The frame the script's current part counts from, and the frame of the last command delivered.
    int64_t anchor_ = 0;
    int64_t lastDelivered_ = -1;
    // When the wait in progress began (wall clock).
    std::optional<std::chrono::steady_clock::time_point> waitingSince_;
    std::vector<std::string> shots_;
    std::vector<std::string> statusTags_;
};

}  // namespace gdx
