/*
 * Turns command-line arguments into a plain options value, and that value into the configuration
 * for the backend. The argc/argv form only gathers strings for the list form, which walks them
 * once, lets options consume their value from the following argument, and checks dependencies
 * between options at the end. The first problem ends parsing with an exception whose text quotes
 * the offending option or value. The help, headless, verbose and server settings are not copied
 * into the configuration, so a caller has to read them from the options themselves.
 */
#include "gdx/LaunchOptions.h"

#include <charconv>

#include "gdx/Files.h"

namespace gdx {

namespace {

// Accepts decimal digits with an optional minus and nothing else. Empty text and overflow show up
// in ec, trailing characters as in "5s" leave end short of the text, and the minimum is tested
// last. from_chars takes no leading plus or blanks, so "+5" is refused too.
int64_t parseCount(const std::string& option, const std::string& value, int64_t min) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || end != value.data() + value.size() || v < min)
        throw LaunchOptionsError(option + " needs a whole number of at least " + std::to_string(min) +
                                 ", not \"" + value + "\"");
    return v;
}

// Splits at the first lowercase x: "800x600" gives "800" and "600". In "800x600x2" the second part
// is "600x2", which parseCount refuses. The outputs are written only after both numbers pass.
void parseSize(const std::string& value, int& width, int& height) {
    const size_t x = value.find('x');
    if (x == std::string::npos) throw LaunchOptionsError("--size needs WIDTHxHEIGHT, not \"" + value + "\"");
    const int64_t w = parseCount("--size", value.substr(0, x), 1);
    const int64_t h = parseCount("--size", value.substr(x + 1), 1);
    // The cap also guarantees that the casts from 64 bits to int below lose nothing.
    if (w > 8192 || h > 8192) throw LaunchOptionsError("--size is limited to 8192x8192");
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

}  // namespace

LaunchOptions LaunchOptions::parse(const std::vector<std::string>& args) {
    LaunchOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures i by reference and advances it, so the loop's own increment then steps past the
        // consumed value. The next argument is taken whatever it looks like: "--script --verbose"
        // names a script file called "--verbose". The error names the right option because a was
        // bound before i moves.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw LaunchOptionsError(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            // The minimum of 1 leaves the default 0 to mean that no limit was given. As with the
            // other options, a repeated one overwrites the earlier value.
            o.frames = parseCount(a, value(), 1);
        } else if (a == "--screenshot") {
            o.screenshot = value();
        } else if (a == "--screenshot-every") {
            o.screenshotEvery = static_cast<int>(parseCount(a, value(), 1));
        } else if (a == "--script") {
            o.script = value();
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--data-dir") {
            o.dataDir = value();
        } else if (a == "--res-dir") {
            o.resDir = value();
        } else if (a == "--server-list-url") {
            o.serverListUrl = value();
        } else if (a == "--server-host") {
            o.serverHost = value();
        } else if (a == "--renderer") {
            o.renderer = value();
        } else if (a == "--size") {
            parseSize(value(), o.width, o.height);
            // Recorded separately because the dimensions cannot tell: "--size 720x1280" equals the
            // defaults, yet toConfig must turn off fitting to the desktop for it.
            o.sizeGiven = true;
        } else {
            throw LaunchOptionsError("unknown option \"" + a + "\" (try --help)");
        }
    }
    // Tested after the loop so that the two options may come in either order.
    if (o.screenshotEvery > 0 && o.screenshot.empty())
        throw LaunchOptionsError("--screenshot-every needs --screenshot FILE to name the files");
    return o;
}

LaunchOptions LaunchOptions::parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program name; with no further arguments the result is all
    // defaults.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

// The list is kept by hand, separate from the comparisons in parse, so a new or renamed option has
// to be changed in both places. Default values quoted here are likewise plain text and not taken
// from the fields.
std::string LaunchOptions::usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "  --headless            run without a window (offscreen, virtual clock)\n"
           "  --frames N            stop after N frames\n"
           "  --screenshot FILE     write the last frame to FILE (PNG)\n"
           "  --screenshot-every K  also write every K-th frame (FILE-<frame>.png)\n"
           "  --script FILE         drive the run (headless or in the window) with an input script\n"
           "  --realtime            headless: pace frames to the wall clock (60 a second); the\n"
           "                        window always runs on the wall clock\n"
           "  --verbose             the game's diagnostic lines on the terminal too (they always go to\n"
           "                        $XDG_STATE_HOME/vukovorq2/client.log)\n"
           "  --data-dir DIR        per-user data folder (default $XDG_DATA_HOME/vukovorq2)\n"
           "  --res-dir DIR         resources folder (default $VK2_RES_DIR or the built one)\n"
           "  --size WxH            screen size in pixels (default 720x1280)\n"
           "  --renderer NAME       the window's SDL renderer: software, opengl, ... (default:\n"
           "                        accelerated; when GL draws on the processor, the faster of\n"
           "                        it and software, timed once per display and GL driver and\n"
           "                        kept in the data folder's renderer.txt)\n"
           "  --server-list-url URL address of the game server list (\"/server.txt\")\n"
           "  --server-host HOST    game server of the built-in one-entry list\n"
           "  --help                show this help\n";
}

ApplicationConfig LaunchOptions::toConfig(const std::filesystem::path& defaultResDir) const {
    ApplicationConfig c;
    c.width = width;
    c.height = height;
    c.fitToDesktop = !sizeGiven;
    c.renderer = renderer;
    c.maxFrames = frames;
    c.screenshot = screenshot;
    c.screenshotEvery = screenshotEvery;
    c.realtime = realtime;
    // An empty string stands for an option that was not given, here and for the data folder; the
    // data folder's fallback is called only in that case.
    c.resDir = resDir.empty() ? defaultResDir : std::filesystem::path(resDir);
    c.dataDir = dataDir.empty() ? Files::defaultLocalRoot() : std::filesystem::path(dataDir);
    // Without a script the configuration keeps its own default, and no file is opened.
    if (!script.empty()) c.script = InputScript::fromFile(script);
    return c;
}

}  // namespace gdx
