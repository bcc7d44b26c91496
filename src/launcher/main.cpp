// The client's entry point: reads the command line, starts the windowed or the headless backend and
// runs the application until it ends.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>

#include "gdx/Application.h"
#include "gdx/HeadlessApplication.h"
#include "gdx/LaunchOptions.h"
#include "gdx/WindowApplication.h"
#include "launcher/PlaceholderListener.h"

namespace {

std::filesystem::path defaultResDir() {
    if (const char* env = std::getenv("VK2_RES_DIR"); env && *env) return env;
#ifdef VK2_DEFAULT_RES_DIR
    return VK2_DEFAULT_RES_DIR;
#else
    return "res";
#endif
}

}  // namespace

int main(int argc, char** argv) {
    gdx::LaunchOptions options;
    try {
        options = gdx::LaunchOptions::parse(argc, argv);
    } catch (const gdx::LaunchOptionsError& e) {
        std::fprintf(stderr, "vukovorq2: %s\n\n%s", e.what(), gdx::LaunchOptions::usage(argv[0]).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(gdx::LaunchOptions::usage(argv[0]).c_str(), stdout);
        return 0;
    }
    try {
        gdx::ApplicationConfig config = options.toConfig(defaultResDir());
        PlaceholderListener listener;
        std::unique_ptr<gdx::Application> app;
        if (options.headless)
            app = std::make_unique<gdx::HeadlessApplication>(listener, std::move(config));
        else
            app = std::make_unique<gdx::WindowApplication>(listener, std::move(config));
        return app->run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vukovorq2: %s\n", e.what());
        return 1;
    }
}
