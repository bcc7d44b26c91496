#pragma once
// The client's command line:
//   --headless            no window: offscreen software rendering on a virtual clock
//   --frames N            stop after N frames
//   --screenshot FILE     write the last frame to FILE (PNG)
//   --screenshot-every K  also write every K-th frame (FILE with "-" and the frame number added)
//   --script FILE         drive the run, headless or in the window, with an input script (see
//                         gdx/InputScript.h)
//   --realtime            headless: pace frames to the wall clock (60 a second at most); the window
//                         always runs on the wall clock, so there it changes nothing
//   --data-dir DIR        per-user data folder (default $XDG_DATA_HOME/vukovorq2)
//   --res-dir DIR         read-only resources (default $VK2_RES_DIR, else the build's resources)
//   --size WxH            back-buffer / window size in pixels (default 720x1280)
//   --renderer NAME       the window's SDL renderer ("software", "opengl", ...; default: chosen)
//   --server-list-url URL the game's server-list address (passed on to the game)
//   --server-host HOST    the host of the game's built-in server entry (passed on to the game)
//   --help                print this and exit
// A value type; parsing is pure (no files are read).

#include <stdexcept>
#include <string>
#include <vector>

#include "gdx/ApplicationConfig.h"

namespace gdx {

class LaunchOptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LaunchOptions {
    bool headless = false;
    bool help = false;
    int64_t frames = 0;
    std::string screenshot;
    int screenshotEvery = 0;
    std::string script;
    bool realtime = false;
    // The game's diagnostic lines reach the terminal too (they always go to the log file).
    bool verbose = false;
    std::string dataDir;
    std::string resDir;
    int width = 720;
    int height = 1280;
    bool sizeGiven = false;
    std::string renderer;
    // Settings the launcher hands to the game; empty keeps the game's own.
    std::string serverListUrl;
    std::string serverHost;

    // Throws LaunchOptionsError with a message fit for the user.
    static LaunchOptions parse(const std::vector<std::string>& args);
    static LaunchOptions parse(int argc, char** argv);
    static std::string usage(const std::string& program);

    // The backend configuration; the resource folder falls back to defaultResDir, the data folder to
    // Files::defaultLocalRoot(). Reads the script file (InputScriptError when it is missing or bad).
    ApplicationConfig toConfig(const std::filesystem::path& defaultResDir) const;
};

}  // namespace gdx
