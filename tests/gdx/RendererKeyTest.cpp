// The key the window's renderer choice is kept under: every fact that could bring another GL driver
// or change how fast it draws changes it, and what could not (the display's number, an unrelated
// library or variable, the order things are listed in) leaves it alone. Run on a small made-up tree
// of libraries, drivers and device nodes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "gdx/RendererKey.h"

namespace fs = std::filesystem;
using gdx::RendererKey;

namespace {

// Creates missing folders and replaces earlier contents. The stream is a temporary that closes at
// the end of the statement, so the file is complete on disk before the next step looks at it.
void write(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

// A machine of libraries, drivers and device nodes under `root`, and the facts a window on it sees.
RendererKey::Sources machine(const fs::path& root) {
    // Starts from nothing, so the files one case added or changed cannot reach the next.
    fs::remove_all(root);
    const fs::path lib = root / "lib";
    write(lib / "libGL.so.1.7.0", "loader");
    // The link's target is relative and resolves inside lib. The case that rewrites the loader
    // changes the file behind the link, so the key has to follow it.
    fs::create_symlink("libGL.so.1.7.0", lib / "libGL.so.1");
    write(lib / "libGLX_mesa.so.0", "mesa glx");
    write(lib / "libLLVM-15.so.1", "compiler");
    // Belongs to no driver: it is here so that a later case can update it and expect the same key.
    write(lib / "libpng16.so.16", "png");
    write(lib / "dri" / "swrast_dri.so", "rasteriser");
    // Lies outside lib and is reached through LIBGL_DRIVERS_PATH in the environment below.
    write(root / "mydri" / "custom_dri.so", "custom");
    write(root / "dev" / "dri" / "card0", "");
    write(root / "dev" / "tty0", "");

    RendererKey::Sources s;
    s.display = {"x11", "The X.Org Foundation", 12101007, {"GLX", "MIT-SHM", "XFIXES"}};
    // The cases replace entries 1 and 2 by index, so DISPLAY and LIBGL_ALWAYS_SOFTWARE must keep
    // their places.
    s.environment = {"HOME=/home/player", "DISPLAY=:99", "LIBGL_ALWAYS_SOFTWARE=1",
                     "LIBGL_DRIVERS_PATH=" + (root / "mydri").string()};
    s.libraryDir = lib;
    s.deviceDir = root / "dev";
    s.sdlVersion = "2.26.5";
    s.processor = "AMD EPYC";
    s.processors = 8;
    return s;
}

// Changes the time stamp and leaves the contents alone. The five seconds are added to the file's
// own time, a step large enough to show even on a file system with coarse time stamps.
void touch(const fs::path& path) {
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
}

}  // namespace

TEST(RendererKeyTest, EveryFactThatCouldChangeTheDriverChangesTheKey) {
    // The process id keeps test processes running at the same time out of each other's tree.
    const fs::path root = fs::temp_directory_path() / ("vk2-renderer-key-" + std::to_string(getpid()));
    using Change = std::function<void(RendererKey::Sources&, const fs::path& root)>;
    struct Case {
        const char* what;
        Change change;
        bool changesKey;
    };
    // A change edits the facts in s, the files under the root, or both. The rows down to the blank
    // line must give a new key, the rest must keep the old one. The second group matters as much
    // as the first, because a key that changed too readily would make the window time its
    // renderers again for no reason.
    const Case cases[] = {
        {"another video driver", [](auto& s, auto&) { s.display.videoDriver = "wayland"; }, true},
        {"another X server", [](auto& s, auto&) { s.display.vendor = "Another Vendor"; }, true},
        {"an updated X server", [](auto& s, auto&) { s.display.release = 12101008; }, true},
        {"direct rendering offered", [](auto& s, auto&) { s.display.extensions.push_back("DRI3"); }, true},
        {"another SDL", [](auto& s, auto&) { s.sdlVersion = "2.28.0"; }, true},
        {"another processor", [](auto& s, auto&) { s.processor = "Intel Xeon"; }, true},
        {"fewer processors", [](auto& s, auto&) { s.processors = 2; }, true},
        {"the rasteriser forced off", [](auto& s, auto&) { s.environment[2] = "LIBGL_ALWAYS_SOFTWARE=0"; },
         true},
        {"a driver named", [](auto& s, auto&) { s.environment.push_back("GALLIUM_DRIVER=softpipe"); }, true},
        {"the rasteriser's threads", [](auto& s, auto&) { s.environment.push_back("LP_NUM_THREADS=1"); },
         true},
        {"SDL's renderer named",
         [](auto& s, auto&) { s.environment.push_back("SDL_RENDER_DRIVER=opengles2"); }, true},
        {"the loader rewritten",
         [](auto&, auto& r) { write(r / "lib" / "libGL.so.1.7.0", "loader, updated"); }, true},
        {"the compiler touched", [](auto&, auto& r) { touch(r / "lib" / "libLLVM-15.so.1"); }, true},
        {"the driver replaced by a copy",
         [](auto&, auto& r) {
             // The copy has the same name, contents, size and modification time as the driver it
             // replaces. A key built from those alone would not notice, so it has to take in
             // something that belongs to the file itself, such as its inode.
             const fs::path driver = r / "lib" / "dri" / "swrast_dri.so";
             const auto when = fs::last_write_time(driver);
             write(r / "copy", "rasteriser");
             // Set before the rename, which keeps a file's modification time. The copy is made
             // under the same root because a rename cannot cross file systems.
             fs::last_write_time(r / "copy", when);
             fs::rename(r / "copy", driver);
         },
         true},
        {"a vendor's library installed", [](auto&, auto& r) { write(r / "lib" / "libGLX_nvidia.so.0", "v"); },
         true},
        {"a GPU's driver installed",
         [](auto&, auto& r) { write(r / "lib" / "dri" / "radeonsi_dri.so", "g"); }, true},
        {"a driver of LIBGL_DRIVERS_PATH touched",
         [](auto&, auto& r) { touch(r / "mydri" / "custom_dri.so"); }, true},
        {"a loader on LD_LIBRARY_PATH",
         [](auto& s, auto& r) {
             // The folder and the variable go together: the new loader counts because
             // LD_LIBRARY_PATH leads to it.
             write(r / "mine" / "libGL.so.1", "own");
             s.environment.push_back("LD_LIBRARY_PATH=" + (r / "mine").string());
         },
         true},
        {"a render node appeared", [](auto&, auto& r) { write(r / "dev" / "dri" / "renderD128", ""); }, true},
        {"a vendor's device appeared", [](auto&, auto& r) { write(r / "dev" / "nvidia0", ""); }, true},

        {"another display number", [](auto& s, auto&) { s.environment[1] = "DISPLAY=:100"; }, false},
        {"an unrelated variable", [](auto& s, auto&) { s.environment.push_back("LANG=vi_VN.UTF-8"); }, false},
        {"the environment in another order",
         [](auto& s, auto&) { std::swap(s.environment.front(), s.environment.back()); }, false},
        {"the extensions in another order",
         [](auto& s, auto&) { std::swap(s.display.extensions.front(), s.display.extensions.back()); }, false},
        {"an unrelated library updated", [](auto&, auto& r) { write(r / "lib" / "libpng16.so.16", "png 2"); },
         false},
        {"an unrelated device", [](auto&, auto& r) { write(r / "dev" / "tty1", ""); }, false},
    };
    for (const Case& c : cases) {
        RendererKey::Sources s = machine(root);
        // The first digest must be taken before the change, since many changes edit the disk, and
        // from this same tree. Building the machine again would give the files new times and so
        // another key.
        const std::string before = RendererKey::of(s).digest();
        c.change(s, root);
        const RendererKey after = RendererKey::of(s);
        // The facts behind the key are printed on failure, which shows what was or was not taken
        // into account.
        EXPECT_EQ(after.digest() != before, c.changesKey) << c.what << "\n" << after.facts();
    }
    fs::remove_all(root);
}
