// The floor of the window's memory: a plain SDL program that opens the game's window (720x1280,
// resizable, nearest-pixel scaling, vsync asked for as the game asks) through a renderer named on the
// command line, uploads one texture and presents a few hundred frames of a cleared screen with that
// texture drawn, then prints its peak resident memory. Nothing of the game is linked: what the game's
// window holds above this figure is the game's own.
//
//   vk2barewindow [--renderer NAME] [--frames N] [--size WxH]
//
// Prints "renderer=<SDL's name> frames=<n> hwm_kb=<VmHWM> rss_kb=<VmRSS>" on one line.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 when absent.
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return -1;
}

// The index of the render driver called `name`, or -1 (SDL's own choice) for an empty name.
int driverIndex(const std::string& name) {
    if (name.empty()) return -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name != nullptr && name == info.name) return i;
    }
    std::fprintf(stderr, "no renderer \"%s\"\n", name.c_str());
    std::exit(2);
}

int fail(const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string renderer;
    int frames = 300, width = 720, height = 1280;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--renderer") == 0) {
            renderer = argv[i + 1];
        } else if (std::strcmp(argv[i], "--frames") == 0) {
            frames = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--size") == 0 &&
                   std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
        } else {
            std::fprintf(stderr, "usage: %s [--renderer NAME] [--frames N] [--size WxH]\n", argv[0]);
            return 2;
        }
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // As the game's window: the software renderer presents through the window's shared-memory image,
    // not through a GL context SDL would otherwise open only to ask the driver's vendor.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) return fail("cannot open the window");
    // The flags the game's window asks with: vsync, and acceleration when no renderer is named.
    const Uint32 flags = SDL_RENDERER_PRESENTVSYNC | (renderer.empty() ? SDL_RENDERER_ACCELERATED : 0);
    SDL_Renderer* sdl = SDL_CreateRenderer(window, driverIndex(renderer), flags);
    if (sdl == nullptr) return fail("cannot make the renderer");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);

    // One 256x256 texture of two colours in a checker pattern, with an alpha channel, blended.
    constexpr int kSide = 256;
    std::vector<Uint32> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[y * kSide + x] = ((x / 16 + y / 16) % 2) ? 0xFFE0A040u : 0x80204080u;
    SDL_Texture* texture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (texture == nullptr) return fail("cannot make the texture");
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kSide * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    int shown = 0;
    for (bool quit = false; shown < frames && !quit; ++shown) {
        for (SDL_Event e; SDL_PollEvent(&e);) quit = quit || e.type == SDL_QUIT;
        SDL_SetRenderDrawColor(sdl, 20, 30, 60, 255);
        SDL_RenderClear(sdl);
        const SDL_Rect to{(shown * 3) % (width - kSide), (shown * 5) % (height - kSide), kSide, kSide};
        SDL_RenderCopy(sdl, texture, nullptr, &to);
        SDL_RenderPresent(sdl);
    }
    std::printf("renderer=%s frames=%d hwm_kb=%ld rss_kb=%ld\n", info.name ? info.name : "?", shown,
                statusKb("VmHWM"), statusKb("VmRSS"));
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
