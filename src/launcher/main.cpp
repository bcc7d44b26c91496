// The client's entry point, in place of the phone launcher: installs the handlers that report a
// failure nothing caught (a terminate handler, and handlers of the fatal signals that write the
// crash report with async-signal-safe calls), marks the device as iOS so the client speaks to
// servers exactly as that client does, switches the on-screen keypad on, reads the command line and
// runs the game in a window or headless until it ends.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameMidlet.h"
#include "app/MainGame.h"
#include "app/ServerList.h"
#include "base/Log.h"
#include "gdx/Application.h"
#include "gdx/HeadlessApplication.h"
#include "gdx/LaunchOptions.h"
#include "gdx/WindowApplication.h"
#include "model/CrashLog.h"
#include "model/Keypad.h"

namespace {

std::filesystem::path defaultResDir() {
    if (const char* env = std::getenv("VK2_RES_DIR"); env && *env) return env;
#ifdef VK2_DEFAULT_RES_DIR
    return VK2_DEFAULT_RES_DIR;
#else
    return "res";
#endif
}

// The diagnostic log: $XDG_STATE_HOME/vukovorq2/client.log, ~/.local/state/... by default.
std::filesystem::path logFile() {
    std::filesystem::path state;
    if (const char* env = std::getenv("XDG_STATE_HOME"); env && *env == '/')
        state = env;
    else if (const char* home = std::getenv("HOME"); home && *home)
        state = std::filesystem::path(home) / ".local" / "state";
    else
        return {};
    return state / "vukovorq2" / "client.log";
}

std::terminate_handler previousTerminate = nullptr;

// A failure that escaped every guard: reported, then handed to the previous handler.
[[noreturn]] void onTerminate() {
    CrashLog::writeUncaught(std::current_exception());
    if (previousTerminate != nullptr) previousTerminate();
    std::_Exit(2);
}

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction previousActions[sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0]];

// Writes the report, restores the previous action and raises the signal again.
void onFatalSignal(int signal, siginfo_t*, void* context) {
    CrashLog::writeSignalReport(signal, context);
    for (size_t i = 0; i < sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0]; ++i) {
        if (FATAL_SIGNALS[i] == signal) sigaction(signal, &previousActions[i], nullptr);
    }
    raise(signal);
}

void installCrashHandlers() {
    previousTerminate = std::set_terminate(onTerminate);
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_SIGINFO;
    for (size_t i = 0; i < sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0]; ++i)
        sigaction(FATAL_SIGNALS[i], &action, &previousActions[i]);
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
    // The terminal shows warnings and errors; the game's own diagnostic lines go to the log file,
    // and to the terminal as well with --verbose (or when there is no file to write).
    const std::filesystem::path log = logFile();
    const bool logging = !log.empty() && base::Log::setFile(log);
    base::Log::setEcho(options.verbose || !logging);
    ServerList::configure(options.serverListUrl, options.serverHost);
    installCrashHandlers();
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
    Keypad::enabled = true;
    try {
        gdx::ApplicationConfig config = options.toConfig(defaultResDir());
        config.diagnostics = [](const std::string& line) { base::Log::out(line); };
        MainGame listener;
        std::unique_ptr<gdx::Application> app;
        if (options.headless)
            app = std::make_unique<gdx::HeadlessApplication>(listener, std::move(config));
        else
            app = std::make_unique<gdx::WindowApplication>(listener, std::move(config));
        // The local storage is known now: fix the crash file's path for the signal handlers.
        CrashLog::prepareSignalReport();
        return app->run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vukovorq2: %s\n", e.what());
        return 1;
    }
}
