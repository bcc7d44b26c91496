#pragma once
// The game's side of the application life cycle. The backend calls these on the render thread:
// create once before the first frame, resize with the back-buffer size right after create and whenever
// the window changes size, render once per frame, pause/resume when the application goes to or comes
// back from the background (and pause before dispose on exit), dispose once at the end.
// The listener is owned by whoever starts the backend and must outlive it. A headless run driven by
// an input script also asks it about the game: the conditions of the script's waits and the status
// line it prints.

#include <string>
#include <vector>

namespace gdx {

// The listener's answer to a script's wait: not yet, now, never (the moment can no longer come: the
// script skips to its next wait), or no such condition.
enum class ScriptWait { Pending, Done, Skip, Unknown };

class ApplicationListener {
public:
    virtual ~ApplicationListener() = default;

    virtual void create() {}
    virtual void resize(int width, int height) { (void)width, (void)height; }
    virtual void render() {}
    virtual void pause() {}
    virtual void resume() {}
    virtual void dispose() {}

    // Whether the condition of a script's `wait` holds now (Unknown: no such condition). Asked once a
    // frame, before the frame's events, while the wait lasts.
    virtual ScriptWait scriptWait(const std::string& condition, const std::vector<std::string>& args) {
        (void)condition, (void)args;
        return ScriptWait::Unknown;
    }
    // The game's part of the status line: space-separated key=value fields (empty: none).
    virtual std::string statusLine() { return {}; }
};

}  // namespace gdx
