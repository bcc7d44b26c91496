#pragma once
// What decides which GL driver a window would get and how fast it draws, learned without making a
// GL context or loading a GL library: the display server (SDL's video driver; on X11 the server's
// vendor, release and extensions, which say whether direct rendering is on offer), the environment
// variables that steer the GL loader, Mesa and SDL's choice of renderer, the GPU device nodes, the
// identity (inode, size, modification time) of the installed GL loader, driver and compiler files,
// SDL's version and the processors the process may run on. The window keeps its timed choice of
// renderer under the digest of these facts (gdx/RendererChoice.h), so that a later start with the
// same facts takes it without opening the GL driver at all, and any change that could bring another
// driver (an update of Mesa or of the X server, a GPU, an override in the environment) times again.
// The facts err on the side of a new timing: a file touched without changing its contents is
// enough. A value type; gathered on the render thread at the window's start.

#include <filesystem>
#include <string>
#include <vector>

struct SDL_Window;

namespace gdx {

class RendererKey {
public:
    // The display server as the window's connection sees it.
    struct Display {
        // SDL's video driver ("x11", "wayland", ...).
        std::string videoDriver;
        // On X11: the server's vendor string, its release number and the names of its extensions.
        std::string vendor;
        long release = 0;
        std::vector<std::string> extensions;
    };

    // Where the facts come from; ofWindow() fills it from this process and machine, tests from a
    // small made-up tree.
    struct Sources {
        Display display;
        // The environment, as "NAME=value" entries.
        std::vector<std::string> environment;
        // The folder of the system's shared libraries (where SDL itself was loaded from): the GL
        // loader, the Mesa libraries and the compiler they use are found there by name, and the
        // drivers in its "dri" subfolder; folders named by LIBGL_DRIVERS_PATH and LD_LIBRARY_PATH
        // are looked at too.
        std::filesystem::path libraryDir;
        // The folder of the device nodes ("/dev"): its "dri" subfolder and the proprietary driver's
        // nodes.
        std::filesystem::path deviceDir;
        // SDL's version ("2.26.5"), the processor model and how many processors the process may use.
        std::string sdlVersion;
        std::string processor;
        int processors = 0;
    };

    // The key of these facts.
    static RendererKey of(const Sources& sources);
    // The key of this machine and the display `window` is on.
    static RendererKey ofWindow(SDL_Window* window);

    // The facts, one a line ("name=value"), in a fixed order.
    const std::string& facts() const { return facts_; }
    // A short digest of the facts (16 hexadecimal digits), which the kept choice is filed under.
    std::string digest() const;

private:
    std::string facts_;
};

}  // namespace gdx
