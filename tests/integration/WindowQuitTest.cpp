// Quitting the game in a window: the built client in a real window under a virtual X display
// (xvfb-run), on the real clock, driven by an input script against the built local server on free
// ports, signs in with the server's sample account, enters a training or a battle with a computer
// player, fires, and quits while the battle stands: by its own exit (the path a closed window
// takes) or by SIGTERM, and once loses its X server. Every quit must end the process with status 0
// and a last status line (the lost display with status 1 and a line saying why), with no crash
// report and no word from the sanitizers (the test build runs under ASan and UBSan).
// Skipped where xvfb-run is not installed. Each run's script, output and screenshots stay in
// <build>/window-quit/<run>/.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "PlayThrough.h"
#include "support/CanvasShot.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace playthrough;
using vk2test::ChildProcess;

namespace {

// Window pixels of a 720x1280 window (zoom 2, the keypad below the game area).
constexpr int kServerRow2[2] = {360, 548};
constexpr int kLoginName[2] = {418, 726};
constexpr int kLoginPassword[2] = {418, 781};
constexpr int kRoomChat[2] = {110, 50};

// How a run ends once its battle stands: the game's own exit, SIGTERM, or the X server going away.
enum class Quit { Exit, Terminate, LoseDisplay };

// The process id of the virtual X server of display `display` (":N"), one of this test's own
// children's children; 0 when there is none.
int xServerOf(const std::string& display) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string cmdline = readFile(entry.path() / "cmdline");
        const std::string program = cmdline.substr(0, cmdline.find('\0'));
        if (program.size() >= 4 && program.compare(program.size() - 4, 4, "Xvfb") == 0 &&
            cmdline.find(std::string(1, '\0') + display + '\0') != std::string::npos)
            return std::stoi(entry.path().filename().string());
    }
    return 0;
}

// The sample account from the server list to the main menu; the first run of a data folder meets
// the update notice, the graphics question and the intro on the way.
void signInAsTheSampleAccount(Script& s, bool firstRun) {
    if (firstRun)
        s.wait("text \"Bản cập nhật mới nhất\"").key("Enter").wait("nodialog");
    else
        s.wait("screen ServerListScreen").pause(30);
    s.tap(kServerRow2[0], kServerRow2[1]).pause(10).key("Enter");
    if (firstRun) {
        s.wait("text \"Cấu hình đồ họa\"").wait("nodialog").key("Enter");
        s.wait("text \"Qua nhanh\"").key("F2");
    }
    s.wait("text \"Đăng nhập\"").pause(30).typeInto(kLoginName[0], kLoginName[1], 1, "vip", 24);
    s.pause(30).typeInto(kLoginPassword[0], kLoginPassword[1], 2, "vip123", 24).pause(10).key("Enter");
    s.wait("screen MenuScr", 120).pause(20).stage("menu");
}

// "BẮT ĐẦU", its fifth row "LUYỆN TẬP": the training battle; one shot once the turn is ours, and
// the battle stands while it flies.
void training(Script& s) {
    s.key("Enter").wait("text \"LUYỆN TẬP\"").pause(10);
    for (int row = 1; row < 5; ++row) s.key("Down");
    s.key("Enter").wait("screen GameScr", 120).wait("turn", 120).pause(10);
    s.key("Up", 12).key("Enter", 40).pause(30).stage("training");
}

// "BẮT ĐẦU", "ĐẾN KHU VỰC", the first area and board, one computer player, and the battle
// started; one shot once the turn is ours, and the battle stands while it flies.
void battle(Script& s) {
    s.key("Enter").wait("text \"ĐẾN KHU VỰC\"").pause(10).key("Enter");
    s.wait("screen RoomListScr2").wait("text \"Khu tân binh\"").pause(10).key("Enter");
    s.wait("screen BoardListScr").wait("text \"Sân 1\"").pause(20).key("Enter");
    s.wait("screen PrepareScr").pause(30).typeInto(kRoomChat[0], kRoomChat[1], 1, "bot 1");
    s.wait("ready 1").wait("nodialog").pause(20).key("F2").wait("screen GameScr", 120);
    s.wait("turn", 180).pause(10).key("Up", 12).key("Enter", 40).pause(30).stage("battle");
}

class WindowQuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"xvfb-run", "Xvfb", "xauth"}) {
            if (vk2test::runToEnd({"sh", "-c", std::string("command -v ") + tool + " >/dev/null"}) != 0)
                GTEST_SKIP() << tool << " is not installed (scripts/setup installs xvfb and xauth): no window to quit";
        }
        std::random_device random;
        work = fs::temp_directory_path() / ("vk2-window-quit-" + std::to_string(random()));
        fs::create_directories(work / "server");
        fs::create_directories(work / "client");
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        runs = vk2test::CanvasShot::buildTreeFile("window-quit") / test;
        fs::remove_all(runs);
        fs::create_directories(runs);
        startServer();
    }
    void TearDown() override {
        if (server) {
            server->terminate();
            EXPECT_EQ(server->wait(60s), std::optional<int>(0)) << readFile(runs / "server.log");
            EXPECT_FALSE(sanitizerSpoke(readFile(runs / "server.log")));
        }
        if (!HasFailure()) fs::remove_all(work);
    }

    // The server on free ports; its list's address once it listens.
    void startServer() {
        server.emplace(std::vector<std::string>{VK2_SERVER_EXE, "--port", "0", "--http-port", "0", "--data-dir",
                                                (work / "server").string(), "--quiet"},
                       std::vector<std::string>{}, runs / "server.out", runs / "server.log");
        const std::regex listening("server list on (http://127\\.0\\.0\\.1:[0-9]+/server\\.txt)");
        for (auto deadline = std::chrono::steady_clock::now() + 60s;
             listUrl.empty() && std::chrono::steady_clock::now() < deadline;) {
            std::smatch m;
            const std::string log = readFile(runs / "server.log");
            if (std::regex_search(log, m, listening))
                listUrl = m[1];
            else
                std::this_thread::sleep_for(50ms);
        }
        ASSERT_FALSE(listUrl.empty()) << readFile(runs / "server.log");
    }

    // One run of the windowed client with `script`, quit as `quit` says once the stage `standing`
    // has been reached; checks that it ended cleanly.
    void play(const std::string& name, Script& s, const std::string& standing, Quit quit) {
        SCOPED_TRACE(name);
        const fs::path folder = runs / name;
        fs::create_directories(folder);
        if (quit == Quit::Exit)
            s.pause(30).exit();
        else
            s.wait("screen NoSuchScreen", 240);  // stands until the signal or the display's end
        const fs::path script = folder / "script.txt";
        std::ofstream(script) << s.text();
        const fs::path pidFile = folder / "client.pid";
        // A display of its own (the search for a free one starts at a random number, so that tests
        // run side by side do not race for the same); the shell takes the client's place, so the
        // pid it writes is the client's own, beside the display's name.
        std::random_device random;
        ChildProcess client(
            {"xvfb-run", "-a", "-n", std::to_string(100 + random() % 30000), "-s", "-screen 0 800x1300x24", "sh",
             "-c", "echo $$ > \"$0\"; echo $DISPLAY > \"$0.display\"; exec \"$@\"",
             pidFile.string(), VK2_CLIENT_EXE, "--size", "720x1280", "--script", script.string(), "--data-dir",
             (work / "client").string(), "--res-dir", VK2_RES_DIR_BUILD, "--server-list-url", listUrl},
            {"XDG_STATE_HOME=" + folder.string(), "SDL_AUDIODRIVER=dummy",
             // The X and D-Bus client libraries keep allocations to the end of the process.
             "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"},
            folder / "client.out", folder / "client.err");
        if (quit != Quit::Exit) {
            // The battle stands once the client has printed the stage's status line.
            bool standsNow = false;
            for (auto deadline = std::chrono::steady_clock::now() + 240s;
                 !standsNow && client.running() && std::chrono::steady_clock::now() < deadline;) {
                standsNow = readFile(folder / "client.out").find("-" + standing + " ") != std::string::npos;
                if (!standsNow) std::this_thread::sleep_for(100ms);
            }
            ASSERT_TRUE(standsNow) << readFile(folder / "client.err");
            if (quit == Quit::Terminate) {
                const int pid = std::stoi(readFile(pidFile));
                ASSERT_GT(pid, 0);
                ::kill(pid, SIGTERM);
            } else {
                std::string display = readFile(pidFile.string() + ".display");
                display.erase(display.find_last_not_of("\n") + 1);
                const int server = xServerOf(display);
                ASSERT_GT(server, 0) << "the X server of " << display;
                ::kill(server, SIGTERM);
            }
        }
        const std::optional<int> exit = client.wait(300s);
        const std::string out = readFile(folder / "client.out");
        const std::string err = readFile(folder / "client.err");
        ASSERT_TRUE(exit) << "the client did not end\n" << err;
        EXPECT_FALSE(sanitizerSpoke(err)) << err;
        const std::map<std::string, Status> seen = statusLines(out);
        ASSERT_TRUE(seen.count(standing)) << out << err;
        EXPECT_EQ(seen.at(standing)["screen"], "GameScr");
        if (quit == Quit::LoseDisplay) {
            // No window is left to end in: the game ends at once, and says why.
            EXPECT_EQ(*exit, 1) << err;
            EXPECT_NE(err.find("connection to the display was lost"), std::string::npos) << err;
        } else {
            EXPECT_EQ(*exit, 0) << err;
            EXPECT_TRUE(seen.count("exit")) << "the last status line, printed as the loop ended";
        }
        for (const char* report : {"crash.txt", "crash_last.txt", "freeze.txt", "freeze_last.txt"})
            EXPECT_FALSE(fs::exists(work / "client" / report)) << report << ":\n"
                                                               << readFile(work / "client" / report);
    }

    // Twice in a row (the second run with the records the first left), by the game's own exit,
    // from the battle `into` enters and stands in as `standing`.
    void quitTwice(void (*into)(Script&), const std::string& standing) {
        for (int run = 1; run <= 2 && !HasFatalFailure(); ++run) {
            const std::string name = standing + "-" + std::to_string(run);
            Script s(runs / name);
            signInAsTheSampleAccount(s, run == 1);
            into(s);
            play(name, s, standing, Quit::Exit);
        }
    }

    fs::path work, runs;
    std::optional<ChildProcess> server;
    std::string listUrl;
};

TEST_F(WindowQuitTest, QuitATrainingAgainAndAgain) {
    quitTwice(training, "training");
}

TEST_F(WindowQuitTest, QuitABattleAgainAndAgain) {
    quitTwice(battle, "battle");
}

TEST_F(WindowQuitTest, SigtermEndsABattleAsCleanlyAsTheWindowsClose) {
    Script s(runs / "battle");
    signInAsTheSampleAccount(s, true);
    battle(s);
    play("battle", s, "battle", Quit::Terminate);
}

// The X server going away under a battle (a session that ends, a display that dies): the game ends
// without touching what it has freed.
TEST_F(WindowQuitTest, TheDisplayGoingAwayEndsABattleWithoutAFault) {
    Script s(runs / "battle");
    signInAsTheSampleAccount(s, true);
    battle(s);
    play("battle", s, "battle", Quit::LoseDisplay);
}

}  // namespace
