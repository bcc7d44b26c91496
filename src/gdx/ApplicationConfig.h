#pragma once
// How a backend starts: the back-buffer size, the frame limit, screenshots, the resource and data
// folders and (headless) the input script. Filled from the command line by LaunchOptions, or by hand
// in tests. A value type.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "gdx/InputScript.h"

namespace gdx {

struct ApplicationConfig {
    std::string title = "VUKOVORQ 2";
    // The back buffer (headless) or the window's preferred size (a portrait phone screen); the window
    // shrinks it, keeping the aspect, to fit the desktop unless the size was given explicitly.
    int width = 720;
    int height = 1280;
    bool fitToDesktop = true;
    bool vsync = true;
    // Window only: after presenting, wait out the rest of about 15 ms since the last frame, so that a
    // present that does not wait for the display (no vsync, or a display that ignores it) does not
    // spin the processor. Benchmarks turn it off to measure the frame itself.
    bool limitFrameRate = true;

    // Window only: SDL's renderer by name ("software", "opengl", "opengles2", ...). Empty chooses:
    // an accelerated renderer, unless its GL driver rasterises on the processor (Mesa's llvmpipe,
    // softpipe or swrast): then the faster of it and SDL's software renderer on this machine, timed
    // once for the display and the installed driver and remembered in the data folder
    // (gdx/RendererChoice.h, gdx/RendererKey.h).
    std::string renderer;

    // Where the backend's diagnostic lines go (the renderer chosen and why); empty: SDL's log.
    std::function<void(const std::string&)> diagnostics;

    // Stop after this many frames; 0 or less runs until exit() (or, headless, until the script ends
    // with an exit command or forever).
    int64_t maxFrames = 0;
    // Written after the last frame. With screenshotEvery = K > 0, also after every K-th frame, named
    // like the file with "-" and the six-digit frame number before the extension.
    std::filesystem::path screenshot;
    int screenshotEvery = 0;

    // Read-only resources (Files internal) and the per-user data folder (Files local; external
    // lives in its "external" subfolder).
    std::filesystem::path resDir;
    std::filesystem::path dataDir;

    // The scripted input (either backend), and, headless only, frames paced to the wall clock (at most
    // 60 a second; the virtual clock still advances 1/60 s per frame), so that a game talking to a real
    // server sees it answer in about the time it would on a device.
    std::optional<InputScript> script;
    bool realtime = false;
};

}  // namespace gdx
