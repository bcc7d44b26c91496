#include "gdx/RendererKey.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "gdx/RendererChoice.h"

extern char** environ;

namespace gdx {

namespace fs = std::filesystem;

namespace {

// Environment variables that can change the GL driver, the way it draws or SDL's choice of renderer:
// the GL loader's (glvnd's and Mesa's own), Mesa's and its rasteriser's, the dynamic linker's (which
// libraries are found), and SDL's video and render settings. The display's name is not among them:
// the same server on another display number offers the same driver.
constexpr std::string_view kEnvironmentPrefixes[] = {"LIBGL_",
                                                     "MESA_",
                                                     "GALLIUM_",
                                                     "GALLIVM_",
                                                     "LP_",
                                                     "__GL",
                                                     "__EGL",
                                                     "EGL_",
                                                     "DRI_PRIME",
                                                     "vblank_mode",
                                                     "VK_ICD",
                                                     "VK_DRIVER",
                                                     "LD_LIBRARY_PATH",
                                                     "LD_PRELOAD",
                                                     "SDL_VIDEO",
                                                     "SDL_RENDER",
                                                     "SDL_OPENGL",
                                                     "SDL_FRAMEBUFFER",
                                                     "WAYLAND_DISPLAY",
                                                     "XDG_SESSION_TYPE"};

// Libraries of the folder of shared libraries that make up a GL driver: the loader and its dispatch
// (glvnd), Mesa's own libraries, the compiler its software rasteriser and shaders use, the kernel
// driver's interface, and the proprietary driver's libraries.
constexpr std::string_view kDriverLibraryPrefixes[] = {
    "libGL",  "libEGL",    "libOpenGL", "libglapi",   "libgallium", "libLLVM",   "libdrm",
    "libgbm", "libnvidia", "libvulkan", "libxcb-glx", "libxcb-dri", "libX11-xcb"};

// A value on one line of the facts.
constexpr auto oneLine = &RendererChoice::oneLine;

bool startsWithAny(std::string_view text, const auto& prefixes) {
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](std::string_view p) { return text.substr(0, p.size()) == p; });
}

// The entries of `dir` whose names pass `wanted`, sorted; none when it cannot be read.
template <typename Wanted>
std::vector<fs::path> entriesOf(const fs::path& dir, Wanted wanted) {
    std::vector<fs::path> out;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        if (wanted(it->path().filename().string())) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// "file=<path> <inode> <size> <modified ns>" of what the path names (through links); "missing" for
// a link to nothing.
std::string fileFact(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "file=" + oneLine(path.string()) + " missing\n";
    char identity[96];
    std::snprintf(identity, sizeof identity, " %llu %lld %lld.%09ld",
                  static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
                  static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec);
    return "file=" + oneLine(path.string()) + identity + "\n";
}

// "device=<path> <major>:<minor>" of a device node (its kind for anything else).
std::string deviceFact(const fs::path& path) {
    struct stat st {};
    char identity[48] = " missing";
    if (::stat(path.c_str(), &st) == 0)
        std::snprintf(identity, sizeof identity, " %u:%u %o", major(st.st_rdev), minor(st.st_rdev),
                      static_cast<unsigned>(st.st_mode & S_IFMT));
    return "device=" + oneLine(path.string()) + identity + "\n";
}

// The folders of a search path ("a:b:c"), the empty ones left out.
std::vector<fs::path> searchPath(const std::string& value) {
    std::vector<fs::path> out;
    size_t start = 0;
    while (start <= value.size()) {
        const size_t end = std::min(value.find(':', start), value.size());
        if (end > start) out.emplace_back(value.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The X library's calls the key needs, found in the process (SDL links the library on X11).
struct Xlib {
    using ServerVendor = char* (*)(void*);
    using VendorRelease = int (*)(void*);
    using ListExtensions = char** (*)(void*, int*);
    using FreeExtensionList = int (*)(char**);
    ServerVendor serverVendor = reinterpret_cast<ServerVendor>(dlsym(RTLD_DEFAULT, "XServerVendor"));
    VendorRelease vendorRelease = reinterpret_cast<VendorRelease>(dlsym(RTLD_DEFAULT, "XVendorRelease"));
    ListExtensions listExtensions = reinterpret_cast<ListExtensions>(dlsym(RTLD_DEFAULT, "XListExtensions"));
    FreeExtensionList freeExtensionList =
        reinterpret_cast<FreeExtensionList>(dlsym(RTLD_DEFAULT, "XFreeExtensionList"));
    bool complete() const { return serverVendor && vendorRelease && listExtensions && freeExtensionList; }
};

RendererKey::Display displayOf(SDL_Window* window) {
    RendererKey::Display d;
    const char* driver = SDL_GetCurrentVideoDriver();
    d.videoDriver = driver ? driver : "";
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const Xlib x;
    if (d.videoDriver != "x11" || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr || !x.complete())
        return d;
    void* display = info.info.x11.display;
    const char* vendor = x.serverVendor(display);
    d.vendor = vendor ? vendor : "";
    d.release = x.vendorRelease(display);
    int count = 0;
    if (char** names = x.listExtensions(display, &count)) {
        for (int i = 0; i < count; ++i)
            if (names[i]) d.extensions.emplace_back(names[i]);
        x.freeExtensionList(names);
    }
    return d;
}

// The folder the loaded SDL library lives in: the system's folder of shared libraries.
fs::path libraryDirOfSdl() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&SDL_Init), &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code error;
    const fs::path real = fs::canonical(info.dli_fname, error);
    return error ? fs::path() : real.parent_path();
}

std::string processorModel() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("model name", 0) == 0) return line.substr(std::min(line.find(':') + 2, line.size()));
    return {};
}

int usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
    return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

}  // namespace

RendererKey RendererKey::of(const Sources& s) {
    std::string f;
    f += "video=" + oneLine(s.display.videoDriver) + "\n";
    f += "x.vendor=" + oneLine(s.display.vendor) + "\nx.release=" + std::to_string(s.display.release) + "\n";
    std::vector<std::string> extensions = s.display.extensions;
    std::sort(extensions.begin(), extensions.end());
    f += "x.extensions=";
    for (const std::string& e : extensions) f += oneLine(e) + " ";
    f += "\nsdl=" + oneLine(s.sdlVersion) + "\nprocessor=" + oneLine(s.processor) + " x" +
         std::to_string(s.processors) + "\n";

    std::vector<std::string> environment;
    std::vector<fs::path> driverDirs, libraryDirs;
    if (!s.libraryDir.empty())
        driverDirs.push_back(s.libraryDir / "dri"), libraryDirs.push_back(s.libraryDir);
    for (const std::string& entry : s.environment) {
        if (!startsWithAny(entry, kEnvironmentPrefixes)) continue;
        environment.push_back("env." + oneLine(entry) + "\n");
        const size_t eq = entry.find('=');
        const std::string name = entry.substr(0, eq),
                          value = eq == std::string::npos ? "" : entry.substr(eq + 1);
        const std::vector<fs::path> dirs = searchPath(value);
        if (name == "LIBGL_DRIVERS_PATH") driverDirs.insert(driverDirs.end(), dirs.begin(), dirs.end());
        if (name == "LD_LIBRARY_PATH") libraryDirs.insert(libraryDirs.end(), dirs.begin(), dirs.end());
    }
    std::sort(environment.begin(), environment.end());
    for (const std::string& e : environment) f += e;

    for (const fs::path& dir : libraryDirs)
        for (const fs::path& p :
             entriesOf(dir, [](const std::string& n) { return startsWithAny(n, kDriverLibraryPrefixes); }))
            f += fileFact(p);
    for (const fs::path& dir : driverDirs)
        for (const fs::path& p : entriesOf(dir, [](const std::string&) { return true; })) f += fileFact(p);
    if (!s.deviceDir.empty()) {
        for (const fs::path& p : entriesOf(s.deviceDir / "dri", [](const std::string&) { return true; }))
            f += deviceFact(p);
        for (const fs::path& p :
             entriesOf(s.deviceDir, [](const std::string& n) { return n.rfind("nvidia", 0) == 0; }))
            f += deviceFact(p);
    }

    RendererKey key;
    key.facts_ = std::move(f);
    return key;
}

RendererKey RendererKey::ofWindow(SDL_Window* window) {
    Sources s;
    s.display = displayOf(window);
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) s.environment.emplace_back(*e);
    s.libraryDir = libraryDirOfSdl();
    s.deviceDir = "/dev";
    SDL_version v;
    SDL_GetVersion(&v);
    s.sdlVersion = std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
    s.processor = processorModel();
    s.processors = usableProcessors();
    return of(s);
}

std::string RendererKey::digest() const {
    // 64-bit FNV-1a: the digest only tells keys of one machine apart, it guards nothing.
    uint64_t h = 0xcbf29ce484222325ull;
    for (const unsigned char c : facts_) h = (h ^ c) * 0x100000001b3ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace gdx
