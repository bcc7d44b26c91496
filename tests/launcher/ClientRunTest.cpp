// Runs the built client as a player would start it and looks at what it shows: headless with the
// virtual clock, and in a real window under a virtual X display when xvfb-run is installed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "gdx/Pixmap.h"
#include "gdx/WindowApplication.h"
#include "model/Font.h"
#include "model/Keypad.h"
#include "model/MsgDlg.h"
#include "support/ChildProcess.h"
#include "support/LoopbackHttpServer.h"

namespace fs = std::filesystem;

namespace {

// Number of distinct colours in the picture, counted up to `cap`.
int distinctColours(const gdx::Pixmap& p, int cap) {
    std::vector<uint32_t> seen;
    for (int y = 0; y < p.getHeight(); y += 3)
        for (int x = 0; x < p.getWidth(); x += 3) {
            const uint32_t c = p.getPixel(x, y);
            bool known = false;
            for (uint32_t s : seen) known = known || s == c;
            if (!known) seen.push_back(c);
            if (static_cast<int>(seen.size()) >= cap) return cap;
        }
    return static_cast<int>(seen.size());
}

// WCAG contrast of two colours (0xRRGGBBAA).
double luminance(uint32_t c) {
    auto channel = [](uint32_t v) {
        const double s = double(v & 0xFF) / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c >> 24) + 0.7152 * channel(c >> 16) + 0.0722 * channel(c >> 8);
}

double contrast(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A line of text on a plain ground, seen in a rectangle of the picture: the ground is the commonest
// colour of the rectangle's border; the text's edge the commonest colour that touches the ground
// (an outline, or the face itself when there is none); its face the commonest text colour that
// does not. What a reader needs: the edge stands out from the ground, and the face from the edge.
struct TextColours {
    uint32_t ground = 0, edge = 0, face = 0;
    int textPixels = 0;
};

TextColours textColours(const gdx::Pixmap& p, int x0, int y0, int x1, int y1) {
    auto commonest = [](const std::map<uint32_t, int>& counts) {
        uint32_t best = 0;
        int n = -1;
        for (const auto& [c, k] : counts)
            if (k > n) best = c, n = k;
        return best;
    };
    std::map<uint32_t, int> border, edges, faces;
    for (int x = x0; x < x1; ++x) ++border[p.getPixel(x, y0)], ++border[p.getPixel(x, y1 - 1)];
    for (int y = y0; y < y1; ++y) ++border[p.getPixel(x0, y)], ++border[p.getPixel(x1 - 1, y)];
    TextColours t;
    t.ground = commonest(border);
    for (int y = y0 + 1; y < y1 - 1; ++y)
        for (int x = x0 + 1; x < x1 - 1; ++x) {
            const uint32_t c = p.getPixel(x, y);
            if (c == t.ground) continue;
            ++t.textPixels;
            const bool touches = p.getPixel(x - 1, y) == t.ground || p.getPixel(x + 1, y) == t.ground ||
                                 p.getPixel(x, y - 1) == t.ground || p.getPixel(x, y + 1) == t.ground;
            ++(touches ? edges : faces)[c];
        }
    t.edge = commonest(edges);
    t.face = faces.empty() ? t.edge : commonest(faces);
    return t;
}

std::string hex(uint32_t c) {
    std::ostringstream s;
    s << std::hex << c;
    return s.str();
}

class ClientRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vk2-client-run-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        // The clients write their diagnostic log under this run's folder, not the user's.
        setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The client's diagnostic log of the last run.
    fs::path logFile() const { return dir_ / "state" / "vukovorq2" / "client.log"; }

    std::vector<std::string> client(const std::string& shot, const char* frames = "120") const {
        return {VK2_CLIENT_EXE, "--frames", frames, "--screenshot", (dir_ / shot).string(),
                "--data-dir",   (dir_ / "data").string(), "--res-dir", VK2_RES_DIR_BUILD};
    }

    // A run that takes its screenshot a few frames after the game reports `condition` (an input
    // script's wait) and ends there: in a window, frames pass on the wall clock, so what is judged is
    // waited for, never a number of frames.
    std::vector<std::string> clientOnceShowing(const std::string& shot, const std::string& condition) const {
        const fs::path script = dir_ / (shot + ".script");
        std::ofstream(script) << "wait " << condition << " 120s\nat 10 screenshot " << (dir_ / shot).string()
                              << "\nafter 1 exit\n";
        return {VK2_CLIENT_EXE, "--script", script.string(), "--data-dir", (dir_ / "data").string(),
                "--res-dir",    VK2_RES_DIR_BUILD};
    }

    fs::path dir_;
};

TEST_F(ClientRunTest, HeadlessRunShowsTheFirstScreenAboveTheKeypad) {
    std::vector<std::string> args = client("headless.png");
    args.insert(args.begin() + 1, "--headless");
    ASSERT_EQ(vk2test::runToEnd(args), 0);

    const gdx::Pixmap shot = gdx::Pixmap::fromFile(dir_ / "headless.png");
    EXPECT_EQ(shot.getWidth(), 720);
    EXPECT_EQ(shot.getHeight(), 1280);
    // The game area and the drawn keypad: far more than a blank frame's one or two colours.
    EXPECT_GE(distinctColours(shot, 8), 8);
}

TEST_F(ClientRunTest, WindowOpensUnderAVirtualDisplay) {
    if (vk2test::runToEnd({"sh", "-c", "command -v xvfb-run >/dev/null"}) != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::vector<std::string> args = clientOnceShowing("window.png", "screen SplashScr");
    args.insert(args.begin(), {"xvfb-run", "-a", "-s", "-screen 0 1024x1400x24"});
    // The X and D-Bus client libraries keep allocations to the end of the process; they are not ours.
    ASSERT_EQ(vk2test::runToEnd(args, {"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"}), 0);

    const gdx::Pixmap shot = gdx::Pixmap::fromFile(dir_ / "window.png");
    EXPECT_GT(shot.getWidth(), 0);
    EXPECT_GE(distinctColours(shot, 8), 8);
}

// Where the GL driver rasterises on the processor, the window times it against SDL's software
// renderer at its first start and keeps the faster in the data folder under the key of the display
// and the installed driver; a later start with the same key takes the kept choice without timing
// again and, when it is the software renderer, draws without the GL driver in the process at all;
// a kept choice of another key (or one kept before keys were) is timed again, and a renderer named
// on the command line leaves the choice alone.
TEST_F(ClientRunTest, WindowTimesItsRendererOncePerDriver) {
    if (vk2test::runToEnd({"sh", "-c", "command -v xvfb-run >/dev/null"}) != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"};
    const auto windowRun = [&](std::vector<std::string> extra = {}) {
        std::vector<std::string> args = client("choice.png", "10");
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.begin(), {"xvfb-run", "-a", "-s", "-screen 0 1024x1400x24"});
        ASSERT_EQ(vk2test::runToEnd(args, env), 0);
    };
    const auto readText = [](const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // A start that stands once it has drawn its first screen: the GL driver's libraries the process
    // then holds (its memory map seen from outside), and what it drew in choice.png. The shell takes
    // the client's place, so the pid it writes is the client's own.
    const auto glLibrariesOfAStandingRun = [&](const std::string& name) {
        const fs::path script = dir_ / (name + ".txt"), out = dir_ / (name + ".out"), pid = dir_ / (name + ".pid");
        std::ofstream(script) << "wait screen SplashScr 60s\nat 20 screenshot " << (dir_ / "choice.png").string()
                              << "\nafter 1 status standing\nwait screen NoSuchScreen 240s\n";
        vk2test::ChildProcess run({"xvfb-run", "-a", "-s", "-screen 0 1024x1400x24", "sh", "-c",
                                   "echo $$ > \"$0\"; exec \"$@\"", pid.string(), VK2_CLIENT_EXE, "--script",
                                   script.string(), "--data-dir", (dir_ / "data").string(), "--res-dir",
                                   VK2_RES_DIR_BUILD},
                                  env, out, dir_ / (name + ".err"));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (run.running() && readText(out).find("stage=standing") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string held;
        if (readText(out).find("stage=standing") != std::string::npos) {
            std::istringstream maps(readText("/proc/" + std::to_string(std::stoi(readText(pid))) + "/maps"));
            for (std::string line; std::getline(maps, line);)
                for (const char* gl : {"/libGLX", "/libGL.so", "_dri.so", "/libLLVM", "/libglapi", "/libgallium"})
                    if (line.find(gl) != std::string::npos && held.find(gl) == std::string::npos) held += gl;
            ::kill(std::stoi(readText(pid)), SIGTERM);
        }
        EXPECT_EQ(run.wait(std::chrono::seconds(60)), std::optional<int>(0)) << readText(dir_ / (name + ".err"));
        return held;
    };
    const fs::path kept = dir_ / "data" / gdx::WindowApplication::kRendererChoiceFile;
    const auto value = [](const std::string& text, const std::string& key) {
        const size_t at = text.find(key + "=");
        return at == std::string::npos
                   ? std::string()
                   : text.substr(at + key.size() + 1, text.find('\n', at) - at - key.size() - 1);
    };

    const std::string heldWhileTiming = glLibrariesOfAStandingRun("first");
    if (!fs::exists(kept)) GTEST_SKIP() << "the GL driver here does not rasterise on the processor";
    EXPECT_NE(heldWhileTiming, "") << "timing the GL renderer left no GL library in the process map";
    const std::string first = readText(kept);
    const std::string key = value(first, "key"), driver = value(first, "driver"),
                      accelerated = value(first, "accelerated"), chosen = value(first, "renderer");
    EXPECT_EQ(key.size(), 16u) << first;
    EXPECT_TRUE(chosen == "software" || chosen == accelerated) << first;
    EXPECT_GT(std::stod(value(first, "accelerated_ms")), 0) << first;
    EXPECT_GT(std::stod(value(first, "software_ms")), 0) << first;

    const std::string heldLater = glLibrariesOfAStandingRun("later");
    EXPECT_EQ(readText(kept), first) << "timed again with the same key";
    if (chosen == "software") {
        EXPECT_EQ(heldLater, "") << "the kept software choice loaded the GL driver";
    }
    EXPECT_GE(distinctColours(gdx::Pixmap::fromFile(dir_ / "choice.png"), 8), 8) << "the later start drew nothing";

    windowRun({"--renderer", "software"});
    EXPECT_EQ(readText(kept), first) << "a named renderer changed the kept choice";

    struct Stale {
        const char* what;
        std::string text;
    };
    const Stale stale[] = {
        {"another key", "key=0123456789abcdef\ndriver=" + driver + "\naccelerated=" + accelerated +
                            "\nrenderer=software\naccelerated_ms=1\nsoftware_ms=1\n"},
        {"kept before keys were", "driver=" + driver + "\naccelerated=" + accelerated +
                                      "\nrenderer=software\naccelerated_ms=1\nsoftware_ms=1\n"},
    };
    for (const Stale& s : stale) {
        std::ofstream(kept) << s.text;
        windowRun();
        const std::string again = readText(kept);
        EXPECT_EQ(value(again, "key"), key) << s.what << ": not timed again\n" << again;
    }
}

// A start with nothing wrong writes nothing to the error stream: every resource it opens is there
// (the menu music included), the server list comes, and no failure is reported. A server list
// that cannot be fetched is a warning the terminal shows (in every build: the client is never a
// developing one).
TEST_F(ClientRunTest, HeadlessStartWritesNoErrorLineAndWarnsOfAListNotFetched) {
    vk2test::LoopbackHttpServer lists;
    lists.route("/server.txt", {200, "Vorq2 Local:127.0.0.1:" + std::to_string(lists.unusedPort())});
    struct Case {
        std::string url;
        std::string errors;  // the start of the error stream
    };
    const Case cases[] = {
        {lists.url("/server.txt"), ""},
        {"http://127.0.0.1:" + std::to_string(lists.unusedPort()) + "/server.txt",
         "server list request failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A first start each time: no list kept from the run before.
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        std::vector<std::string> args = client("start.png");
        args.insert(args.begin() + 1, {"--headless", "--server-list-url", c.url});
        ASSERT_EQ(vk2test::runToEnd(args, {}, dir_ / "errors.txt"), 0);
        std::ifstream in(dir_ / "errors.txt");
        std::stringstream read;
        read << in.rdbuf();
        const std::string errors = read.str();
        EXPECT_EQ(errors.substr(0, c.errors.size()), c.errors);
        if (c.errors.empty()) {
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        }
    }
}

// The server-list notice (a message dialog on its pale panel) and the soft-key caption under it
// (on the command bar): each line's text reaches a contrast of 4.5:1 against its ground, and its
// face against its outline.
TEST_F(ClientRunTest, NoticeAndCommandBarTextHaveContrast) {
    std::vector<std::string> args = client("notice.png", "240");
    args.insert(args.begin() + 1, {"--headless", "--server-list-url", "http://127.0.0.1:1/server.txt"});
    ASSERT_EQ(vk2test::runToEnd(args), 0);
    const gdx::Pixmap shot = gdx::Pixmap::fromFile(dir_ / "notice.png");
    ASSERT_EQ(shot.getWidth(), 720);

    // Where the game puts them on a 720 × 1280 screen: the layouts' own formulas.
    Keypad::layoutFor(720, 1280, 0, 0);
    const int zoom = Keypad::zoomFor(720, 1280);
    CCanvas::width = 720 / zoom;
    CCanvas::hieght = Keypad::gameH / zoom;
    CCanvas::hw = CCanvas::width / 2;
    CCanvas::isTouch = true;
    const int fh = Font::normalFont.getHeight();
    const MsgDlg::Layout box = MsgDlg::layout(1);
    const int captionY = CCanvas::hieght - fh - 10;
    struct Line {
        const char* what;
        int x0, y0, x1, y1;
    } lines[] = {
        {"notice", box.x + 12, box.firstLineY, box.x + box.width - 12, box.firstLineY + fh},
        {"command bar", 0, captionY, CCanvas::width, captionY + fh},
    };
    for (const Line& l : lines) {
        const TextColours t = textColours(shot, l.x0 * zoom, l.y0 * zoom, l.x1 * zoom, l.y1 * zoom);
        ASSERT_GT(t.textPixels, 20) << l.what << ": no text there";
        EXPECT_GE(contrast(t.edge, t.ground), 4.5)
            << l.what << ": edge " << hex(t.edge) << " on " << hex(t.ground);
        if (t.face != t.edge) {
            EXPECT_GE(contrast(t.face, t.edge), 4.5) << l.what << ": face " << hex(t.face) << " in " << hex(t.edge);
        }
    }
    Keypad::reset();
    CCanvas::width = CCanvas::hieght = CCanvas::hw = 0;
}

// On an ordinary desktop the window is smaller than the default 720 × 1280: the game draws at the
// window's real size with a whole zoom, so the text stays crisp. The notice's line holds only the
// font's own colours and the panel's: no colour blended between them, as a fractional scale makes.
TEST_F(ClientRunTest, SmallerWindowDrawsCrispText) {
    if (vk2test::runToEnd({"sh", "-c", "command -v xvfb-run >/dev/null"}) != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // The notice shows once the list's fetch has failed.
    std::vector<std::string> args = clientOnceShowing("desktop.png", "dialog");
    args.insert(args.begin() + 1, {"--server-list-url", "http://127.0.0.1:1/server.txt"});
    args.insert(args.begin(), {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"});
    ASSERT_EQ(vk2test::runToEnd(args, {"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"}), 0);
    const gdx::Pixmap shot = gdx::Pixmap::fromFile(dir_ / "desktop.png");
    ASSERT_LT(shot.getHeight(), 1024);
    ASSERT_GT(shot.getWidth(), 0);

    Keypad::layoutFor(shot.getWidth(), shot.getHeight(), 0, 0);
    const int zoom = Keypad::zoomFor(shot.getWidth(), shot.getHeight());
    CCanvas::width = shot.getWidth() / zoom;
    CCanvas::hieght = Keypad::gameH / zoom;
    CCanvas::isTouch = true;
    const MsgDlg::Layout box = MsgDlg::layout(1);
    const int fh = Font::normalFont.getHeight();
    std::map<uint32_t, int> colours;
    for (int y = box.firstLineY * zoom; y < (box.firstLineY + fh) * zoom; ++y)
        for (int x = (box.x + 12) * zoom; x < (box.x + box.width - 12) * zoom; ++x) ++colours[shot.getPixel(x, y)];
    EXPECT_GE(colours.size(), 2u) << "the notice is not there";
    EXPECT_LE(colours.size(), 3u) << "blended colours: the text is scaled";
    Keypad::reset();
    CCanvas::width = CCanvas::hieght = 0;
}

// The power-preset dialog in a headless run driven by a script: the M key opens it, OK closes it
// keeping the typed value (the "lucmax" record), and "Đóng" (the left soft key, F1) closes it
// leaving the value as it was. The dialog's own log lines show each opening and closing. The
// server list's notice is closed first (the key does nothing over another dialog); the number
// is typed into the platform text input that a touch on the field opens (at 360, 830 on 720 × 1280).
TEST_F(ClientRunTest, PowerPresetDialogOpensOnMAndClosesOnOkAndOnClose) {
    std::ofstream(dir_ / "script.txt") << "at 190 keyDown 66\n"  // OK: the notice goes
                                          "at 191 keyUp 66\n"
                                          "at 200 keyDown 41\n"  // M: the dialog opens
                                          "at 201 keyUp 41\n"
                                          "at 206 touchDown 360 830\n"
                                          "at 207 touchUp 360 830\n"
                                          "at 210 text \"12\"\n"
                                          "at 220 keyDown 66\n"  // OK keeps 12
                                          "at 221 keyUp 66\n"
                                          "at 240 keyDown 41\n"  // opens again
                                          "at 241 keyUp 41\n"
                                          "at 246 touchDown 360 830\n"
                                          "at 247 touchUp 360 830\n"
                                          "at 250 text \"7\"\n"
                                          "at 260 keyDown 131\n"  // F1: Đóng, 7 is dropped
                                          "at 261 keyUp 131\n"
                                          "at 270 keyDown 41\n"  // and again: nothing is stuck
                                          "at 271 keyUp 41\n"
                                          "at 280 keyDown 131\n"
                                          "at 281 keyUp 131\n";
    std::vector<std::string> args = client("preset.png", "300");
    args.insert(args.begin() + 1, {"--headless", "--server-list-url", "http://127.0.0.1:1/server.txt", "--script",
                                   (dir_ / "script.txt").string()});
    const fs::path out = dir_ / "out.txt";
    ASSERT_EQ(vk2test::runToEnd(args, {}, {}, out), 0);
    // The terminal stays quiet; the dialog's lines are in the log.
    std::ifstream in(logFile());
    std::string line;
    std::vector<std::string> events;
    while (std::getline(in, line)) {
        if (line.find("InputDlg ===============> setInfo") != std::string::npos) events.push_back("open");
        if (line.find("> close InputDialog") != std::string::npos) events.push_back("close");
    }
    EXPECT_EQ(events, (std::vector<std::string>{"open", "close", "open", "close", "open", "close"}));
    // OK kept 12; "Đóng" left it so.
    std::ifstream record(dir_ / "data" / "rms" / "lucmax", std::ios::binary);
    ASSERT_TRUE(record.good()) << "no lucmax record";
    const std::string bytes((std::istreambuf_iterator<char>(record)), {});
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(int(static_cast<unsigned char>(bytes.back())), 12);
}

}  // namespace
