// A whole game from outside, through the built programs only: the local server (vk2server) on free
// ports with a fresh data folder, and the headless client (vukovorq2) driven by an input script of
// taps and keys. The player registers, logs in, goes from the menu to an area, a board and a room,
// types "bot 2" in the room chat, puts an item in a slot, starts, fires (aims, charges and lets go)
// on each own turn until the battle shows its result, opens one of the gift boxes offered after
// every battle, sees them all revealed and is back in the room. Each stage leaves a
// screenshot in the build tree (blackbox/NN-stage.png, beside the two programs' output and the
// script) and a status line; the test reads those lines,
// the server's log of the commands it received, the crash and freeze reports and the sanitizers' output.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/CanvasShot.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using vk2test::ChildProcess;

// The input script, written as a player's steps. Every step is timed from the one before it
// (`after`), every network answer is a `wait` on what the screen shows.
class Script {
public:
    explicit Script(fs::path shots) : shots_(std::move(shots)) {}

    // The steps after a wait count from the frame it ended in.
    Script& wait(const std::string& condition, int seconds = 60) {
        text_ += "wait " + condition + " " + std::to_string(seconds) + "s\n";
        gap_ = 2;
        return *this;
    }
    // The next step in the frame the last wait ended in (a stage that does not last).
    Script& now() {
        gap_ = 0;
        return *this;
    }
    Script& pause(int frames) {
        gap_ += frames;
        return *this;
    }
    Script& key(const std::string& name, int holdFrames = 2) {
        step("keyDown " + name);
        gap_ = holdFrames;
        step("keyUp " + name);
        gap_ = 5;
        return *this;
    }
    Script& tap(int x, int y) {
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        step("touchDown " + at);
        gap_ = 2;
        step("touchUp " + at);
        gap_ = 5;
        return *this;
    }
    // A finger held `frames` frames before it lifts.
    Script& touchHold(int x, int y, int frames) {
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        step("touchDown " + at);
        gap_ = frames;
        step("touchUp " + at);
        gap_ = 5;
        return *this;
    }
    // A second tap soon after the first: the double tap of the lists and the item grids.
    Script& doubleTap(int x, int y) {
        tap(x, y);
        gap_ = 4;
        return tap(x, y);
    }
    // Opens a text field with `taps` taps (a field takes the focus first) and types into the dialog.
    Script& typeInto(int x, int y, int taps, const std::string& text) {
        for (int i = 0; i < taps; ++i) {
            tap(x, y);
            gap_ = 20;
        }
        wait("input", 30);
        gap_ = 2;
        step("type \"" + text + "\"");
        gap_ = 2;
        return key("Enter", 1);
    }
    // A screenshot and a status line, both tagged with the stage's number and name.
    Script& stage(const std::string& name) {
        char tag[64];
        std::snprintf(tag, sizeof tag, "%02d-%s", ++stages_, name.c_str());
        step("screenshot " + (shots_ / (std::string(tag) + ".png")).string());
        gap_ = 0;
        step(std::string("status ") + tag);
        gap_ = 5;
        return *this;
    }
    Script& exit() {
        step("exit");
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    void step(const std::string& command) {
        text_ += "after " + std::to_string(gap_) + " " + command + "\n";
        gap_ = 0;
    }

    fs::path shots_;
    std::string text_;
    int gap_ = 5;
    int stages_ = 0;
};

// Window pixels of a 720x1280 run (zoom 2, the keypad below the game area).
struct Layout {
    static constexpr int kServerRow2[2] = {360, 548};
    static constexpr int kRegisterLink[2] = {460, 868};
    static constexpr int kNameField[2] = {418, 730};
    static constexpr int kEmailField[2] = {418, 786};
    static constexpr int kPasswordField[2] = {418, 842};
    static constexpr int kRoomChat[2] = {110, 50};
    static constexpr int kItemSlot4[2] = {586, 892};
    static constexpr int kChooserItem3[2] = {392, 390};
    static constexpr int kGiftBox1[2] = {310, 190};
    static constexpr int kWheel[2] = {360, 640};
    static constexpr int kMission1[2] = {360, 300};
};

constexpr int kOwnTurns = 40;

// The server list, registration and its login, up to the main menu (stage "menu").
void registerAndReachTheMenu(Script& s, const std::string& name, const std::string& password) {
    // The server list: the update notice, then the local server's row (row 2 registers in the game).
    s.wait("text \"Bản cập nhật mới nhất\"").key("Enter").wait("nodialog");
    s.tap(Layout::kServerRow2[0], Layout::kServerRow2[1]).stage("servers").key("Enter");
    // The login screen: the graphics question once the connection is made, the intro sped up.
    s.wait("text \"Cấu hình đồ họa\"").wait("nodialog").key("Enter");
    s.wait("text \"Qua nhanh\"").key("F2");
    s.wait("text \"Đăng nhập\"").stage("sign-in");
    // Registration: name, e-mail (letters and digits only) and password, then its login.
    s.pause(10).tap(Layout::kRegisterLink[0], Layout::kRegisterLink[1]).wait("text \"Email\"");
    s.pause(60).typeInto(Layout::kNameField[0], Layout::kNameField[1], 1, name);
    s.pause(60).typeInto(Layout::kEmailField[0], Layout::kEmailField[1], 2, name + "mail");
    s.pause(60).typeInto(Layout::kPasswordField[0], Layout::kPasswordField[1], 2, password);
    s.pause(10).stage("register").key("Enter");
    s.wait("text \"Đăng ký thành công\"").stage("registered").key("Enter");
    // The data download, then the main menu.
    s.wait("screen MenuScr", 120).pause(20).stage("menu");
}

std::string wholeGameScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    // Play, the first area, the first board.
    s.key("Enter");
    s.wait("text \"ĐẾN KHU VỰC\"").pause(10).stage("play").key("Enter");
    s.wait("screen RoomListScr2").wait("text \"Khu tân binh\"").pause(10).stage("areas").key("Enter");
    s.wait("screen BoardListScr").wait("text \"Phòng 1\"").pause(20).stage("boards").key("Enter");
    s.wait("screen PrepareScr").pause(30).stage("room");
    // Two computer players from the room chat, an item in the fifth slot.
    s.typeInto(Layout::kRoomChat[0], Layout::kRoomChat[1], 1, "bot 2");
    s.wait("ready 2").pause(30).stage("bots");
    s.doubleTap(Layout::kItemSlot4[0], Layout::kItemSlot4[1]).wait("text \"Chọn item\"").pause(10).stage("items");
    s.doubleTap(Layout::kChooserItem3[0], Layout::kChooserItem3[1]).pause(30).stage("items-set");
    // Start once both bots are seated and ready and nothing stands over the room.
    s.wait("ready 2").wait("nodialog").key("F2").wait("screen GameScr").pause(30).stage("battle");
    // Each own turn: aim up a little, charge, let go; turns after the result are left out.
    for (int turn = 1; turn <= kOwnTurns; ++turn) {
        s.wait("turn", 180).pause(5).stage("turn-" + std::to_string(turn));
        s.key("Up", 12 + turn % 3 * 6).key("Enter", 40 + turn % 4 * 5).pause(20).stage("shot-" + std::to_string(turn));
    }
    // The result stands a moment, then the room again, which asks for the gift boxes at once: the
    // player opens the second box ("Chọn"), is done ("Xong"), sees every box revealed and leaves
    // ("Thoát") for the room.
    s.wait("result", 180).now().stage("result");
    s.wait("screen LuckyGifrScreen").pause(10).stage("lucky-gift");
    s.tap(Layout::kGiftBox1[0], Layout::kGiftBox1[1]).pause(5).key("Enter");
    s.wait("text \"2 Đá xanh\"").pause(10).stage("gift-opened").key("F1");
    s.wait("text \"5000 xu\"").pause(20).stage("gifts-revealed").key("F2");
    s.wait("screen PrepareScr").pause(20).stage("back-in-room").pause(5).exit();
    return s.text();
}

// From the menu: the lucky wheel charged by a held finger until it stops on the drawn prize; the
// clan ranking, a clan's page and its members; the missions with a claim; the top-up list and its
// first row.
std::string rewardScreensScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    // "BẮT ĐẦU", then its sixth row "QUAY SỐ".
    s.key("Enter").wait("text \"QUAY SỐ\"").pause(10);
    for (int i = 0; i < 5; ++i) s.key("Down");
    s.key("Enter").wait("screen LuckyGame").pause(20).stage("wheel");
    // A finger held on the wheel for two and a half seconds fills the bar; lifting it pays.
    s.touchHold(Layout::kWheel[0], Layout::kWheel[1], 150);
    s.wait("dialog", 120).stage("wheel-result").key("Enter").wait("nodialog").key("F2");
    // Back at the top menu, "XEM THÔNG TIN" (sixth) and its "TOP ĐỘI" (third).
    s.wait("screen MenuScr").pause(30).key("F2").pause(30);
    for (int i = 0; i < 5; ++i) s.key("Down");
    s.key("Enter").wait("text \"TOP ĐỘI\"").pause(10).key("Down").key("Down").key("Enter");
    s.wait("screen ClanScreen").pause(20).stage("clan-ranking").key("Enter");
    s.wait("text \"Ngày thành lập\"").pause(20).stage("clan-page");
    // Its menu's second row, "Thành viên"; the list's "Đóng" comes back to the page.
    s.key("F1").pause(10).key("Down").key("Enter").wait("screen ListScr").pause(20).stage("clan-members");
    s.key("F2").wait("screen ClanScreen").pause(10).stage("clan-again").key("F2").pause(10).key("F2");
    // "NHIỆM VỤ": the completed second mission claimed.
    s.wait("screen MenuScr").pause(30).key("Down").key("Enter").wait("screen MissionScreen").pause(20);
    s.stage("missions").tap(Layout::kMission1[0], Layout::kMission1[1]).pause(10).key("Enter");
    s.pause(5).wait("nodialog").pause(30).stage("mission-claimed").key("F2");
    // "NẠP TIỀN" at the top menu, its first row chosen.
    s.wait("screen MenuScr").pause(30).key("F2").pause(30).key("Up").key("Up").key("Enter");
    s.wait("screen MoneyScr").pause(30).stage("topup").key("Enter").wait("dialog").pause(20).stage("topup-chosen");
    s.pause(5).exit();
    return s.text();
}

struct Status {
    std::map<std::string, std::string> fields;
    const std::string& operator[](const std::string& key) const {
        static const std::string none;
        const auto it = fields.find(key);
        return it == fields.end() ? none : it->second;
    }
};

// The status lines of the client's output by stage tag (the number cut off: "menu", "shot-3", "exit").
std::map<std::string, Status> statusLines(const std::string& output) {
    std::map<std::string, Status> byStage;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VK2STATUS ", 0) != 0) continue;
        Status s;
        std::istringstream words(line.substr(10));
        for (std::string word; words >> word;) {
            const size_t eq = word.find('=');
            if (eq != std::string::npos) s.fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
        std::string stage = s["stage"];
        if (stage.size() > 3 && stage[2] == '-') stage = stage.substr(3);
        byStage[stage] = s;
    }
    return byStage;
}

// Each stage left its status on `screen` and its screenshot.
void expectStages(const std::map<std::string, Status>& seen, const std::vector<std::pair<const char*, const char*>>& screens,
                  const fs::path& shots, const std::string& out) {
    for (const auto& [stage, screen] : screens) {
        ASSERT_TRUE(seen.count(stage)) << "no status of stage " << stage << "\n"
                                       << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
        EXPECT_EQ(seen.at(stage)["screen"], screen) << stage;
        EXPECT_TRUE(fs::file_size(shots / (seen.at(stage)["stage"] + ".png")) > 0) << stage;
    }
}

// The commands one client sent, in order, from the server's log ("client N -> cmd C (...)").
std::vector<int> commandsOf(const std::string& log, int client) {
    std::vector<int> commands;
    const std::regex received("client " + std::to_string(client) + " -> cmd (-?[0-9]+)(?![0-9])");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), received); it != std::sregex_iterator(); ++it)
        commands.push_back(std::stoi((*it)[1]));
    return commands;
}

bool sanitizerSpoke(const std::string& text) {
    return text.find("AddressSanitizer") != std::string::npos || text.find("LeakSanitizer") != std::string::npos ||
           text.find("runtime error:") != std::string::npos;
}

constexpr const char* kWholeGame = "RegisterPlayABattleAgainstBotsToItsResultAndReturnToTheRoom";

class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        work = fs::temp_directory_path() / ("vk2-blackbox-" + std::to_string(random()));
        fs::create_directories(work / "server");
        fs::create_directories(work / "client");
        // Each test's stages go to a folder of its own: the whole game's to "blackbox".
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        shots = vk2test::CanvasShot::buildTreeFile(test == kWholeGame ? "blackbox" : "blackbox-" + test);
        fs::remove_all(shots);
        fs::create_directories(shots);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(work);
    }

    // Runs the server on free ports (logging every command it receives; its own list names it on
    // three rows, row 2, where the game registers, on a port of its own) and the headless client
    // with `scriptText`, and checks that both ended cleanly.
    struct Run {
        std::string out, err, log;
    };
    Run play(const std::string& scriptText, const std::string& scriptName) {
        Run run;
        const fs::path serverLog = shots / "server.log";
        ChildProcess server({VK2_SERVER_EXE, "--port", "0", "--http-port", "0", "--data-dir", (work / "server").string()},
                            {}, work / "server.out", serverLog);
        int listPort = 0;
        const std::regex listening("server list on http://127\\.0\\.0\\.1:([0-9]+)/server\\.txt");
        for (auto deadline = std::chrono::steady_clock::now() + 60s;
             listPort == 0 && std::chrono::steady_clock::now() < deadline;) {
            std::smatch m;
            const std::string log = readFile(serverLog);
            if (std::regex_search(log, m, listening)) listPort = std::stoi(m[1]);
            else std::this_thread::sleep_for(50ms);
        }
        EXPECT_NE(listPort, 0) << readFile(serverLog);
        if (listPort == 0) return run;

        const fs::path script = shots / scriptName;
        std::ofstream(script) << scriptText;
        // The client's diagnostic log goes beside its output, not into the user's state folder.
        setenv("XDG_STATE_HOME", shots.c_str(), 1);
        ChildProcess client({VK2_CLIENT_EXE, "--headless", "--size", "720x1280", "--script", script.string(),
                             "--data-dir", (work / "client").string(), "--res-dir", VK2_RES_DIR_BUILD,
                             "--server-list-url", "http://127.0.0.1:" + std::to_string(listPort) + "/server.txt"},
                            {}, shots / "client.out", shots / "client.err");
        const std::optional<int> clientExit = client.wait(600s);
        server.terminate();
        const std::optional<int> serverExit = server.wait(60s);

        run.out = readFile(shots / "client.out");
        run.err = readFile(shots / "client.err");
        run.log = readFile(serverLog);
        EXPECT_TRUE(clientExit) << "the client did not finish in time\n" << run.err;
        if (!clientExit) return run;
        EXPECT_EQ(*clientExit, 0) << run.err;
        EXPECT_EQ(serverExit, std::optional<int>(0)) << run.log;
        EXPECT_FALSE(sanitizerSpoke(run.err)) << run.err;
        EXPECT_FALSE(sanitizerSpoke(run.log)) << run.log;
        for (const char* report : {"crash.txt", "crash_last.txt", "freeze.txt", "freeze_last.txt"})
            EXPECT_FALSE(fs::exists(work / "client" / report)) << report << ":\n" << readFile(work / "client" / report);
        return run;
    }

    fs::path work;
    fs::path shots;
};

TEST_F(WholeGameTest, RegisterPlayABattleAgainstBotsToItsResultAndReturnToTheRoom) {
    const Run run = play(wholeGameScript(shots, "hoa", "Mat-khau-9"), "whole-game.txt");
    const std::string& out = run.out;
    const std::string& log = run.log;

    // What the player saw at each stage.
    const std::map<std::string, Status> seen = statusLines(out);
    expectStages(seen, {
        {"servers", "ServerListScreen"}, {"sign-in", "LoginScr"},   {"register", "LoginScr"},
        {"registered", "LoginScr"},      {"menu", "MenuScr"},       {"play", "MenuScr"},
        {"areas", "RoomListScr2"},       {"boards", "BoardListScr"}, {"room", "PrepareScr"},
        {"bots", "PrepareScr"},          {"items", "PrepareScr"},   {"items-set", "PrepareScr"},
        {"battle", "GameScr"},           {"result", "GameScr"},     {"lucky-gift", "LuckyGifrScreen"},
        {"gift-opened", "LuckyGifrScreen"}, {"gifts-revealed", "LuckyGifrScreen"},
        {"back-in-room", "PrepareScr"},
    }, shots, out);
    if (HasFatalFailure()) return;
    EXPECT_EQ(seen.at("registered")["dialog"], "1");
    EXPECT_NE(seen.at("battle")["hp"], "-");
    int shotsFired = 0;
    while (seen.count("shot-" + std::to_string(shotsFired + 1))) {
        const Status& shot = seen.at("shot-" + std::to_string(shotsFired + 1));
        EXPECT_EQ(shot["screen"], "GameScr");
        ++shotsFired;
    }
    EXPECT_GE(shotsFired, 3) << "own turns played before the result";
    const std::string result = seen.at("back-in-room")["result"];
    EXPECT_TRUE(result == "win" || result == "lose" || result == "draw") << result;
    EXPECT_EQ(seen.at("result")["result"], result);
    ASSERT_TRUE(seen.count("exit"));

    // What the server received from this client: registration, login, area, board and room
    // requests, the chat line, the item slots, the start and one shot for each own turn.
    std::smatch registered;
    ASSERT_TRUE(std::regex_search(log, registered, std::regex("client ([0-9]+) -> cmd 121(?![0-9])")));
    const int clientId = std::stoi(registered[1]);
    EXPECT_NE(log.find("client " + std::to_string(clientId) + " connected (row 2)"), std::string::npos)
        << "the player's connection came in on row 2's port";
    const std::vector<int> sent = commandsOf(log, clientId);
    auto count = [&](int command) { return std::count(sent.begin(), sent.end(), command); };
    for (int command : {121, 1, 6, 7, 8, 9, 68, 20}) EXPECT_GE(count(command), 1) << "command " << command;
    EXPECT_GE(count(22), 3) << "shots the server received";
    EXPECT_LE(count(22), shotsFired) << "shots the server received";
    EXPECT_EQ(count(-17), 3) << "the gift boxes asked for, one opened, done";
}

TEST_F(WholeGameTest, RewardAndSocialScreensFromTheMenu) {
    const Run run = play(rewardScreensScript(shots, "lan", "Mat-khau-9"), "reward-screens.txt");
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen, {
        {"menu", "MenuScr"},           {"wheel", "LuckyGame"},         {"wheel-result", "LuckyGame"},
        {"clan-ranking", "ClanScreen"}, {"clan-page", "ClanScreen"},   {"clan-members", "ListScr"},
        {"clan-again", "ClanScreen"},   {"missions", "MissionScreen"}, {"mission-claimed", "MissionScreen"},
        {"topup", "MoneyScr"},          {"topup-chosen", "MoneyScr"},
    }, shots, run.out);
    if (HasFatalFailure()) return;
    // The spin ended in its result, shown over the wheel.
    EXPECT_EQ(seen.at("wheel-result")["dialog"], "1");
    ASSERT_TRUE(seen.count("exit"));

    std::smatch registered;
    ASSERT_TRUE(std::regex_search(run.log, registered, std::regex("client ([0-9]+) -> cmd 121(?![0-9])")));
    const std::vector<int> sent = commandsOf(run.log, std::stoi(registered[1]));
    auto count = [&](int command) { return std::count(sent.begin(), sent.end(), command); };
    // One draw; ranking, details and members; the list and a claim; the options and the chosen one.
    EXPECT_EQ(count(110), 1);
    for (int command : {116, 117, 118}) EXPECT_EQ(count(command), 1) << "command " << command;
    EXPECT_GE(count(-23), 2);
    EXPECT_EQ(count(122), 2);
}

// ---- Shops ------------------------------------------------------------------------------------

// From the menu: the second class chosen, then in the equipment shop the third piece of that class
// (entry 7 of the server's list: class 1, the armour) bought for lượng, then twelve blue stones
// bought for xu in the special shop, the quantity typed into the question.
std::string shopsScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    // "BẮT ĐẦU", its second row "CHỌN NHÂN VẬT": the next class, chosen.
    s.key("Enter").wait("text \"CHỌN NHÂN VẬT\"").pause(10).key("Down").key("Enter");
    s.wait("screen ChangePlayerCSr").pause(30).key("Right").pause(30).stage("class").key("Enter");
    s.wait("nodialog").pause(10).key("F2").wait("screen MenuScr").pause(30);
    // "CỬA HÀNG", its second row "TRANG BỊ": the third piece, its "Menu", "Mua bằng lượng", one.
    s.key("Down").key("Enter").wait("text \"ĐỒ ĐẶC BIỆT\"").pause(10).key("Down").key("Enter");
    s.wait("screen ShopEquipment").pause(20).stage("equip-shop");
    s.key("Right").key("Right").pause(5).key("Enter").pause(10).key("Down").key("Enter");
    s.wait("text \"Mua nhiều Áo bạc 2 (tối đa 3)\"").pause(5).stage("equip-quantity").key("Enter");
    s.wait("text \"Bạn có chắc muốn mua với giá 30 lượng\"").pause(5).stage("equip-confirm").key("Enter");
    s.wait("text \"Đã mua 1 Áo bạc 2 với giá 30 lượng.\"").pause(10).stage("equip-bought").key("Enter");
    s.wait("nodialog").key("F2").wait("screen MenuScr").pause(30);
    // The next row, "ĐỒ ĐẶC BIỆT": the first good, its "Menu", "Mua bằng xu", 12 typed.
    s.key("Down").key("Enter").wait("screen ShopLinhTinh").pause(20).stage("special-shop");
    s.key("Enter").pause(10).key("Down").key("Enter").wait("text \"Mua nhiều Đá xanh (tối đa 20)\"");
    // The question's field opens the text input, whose Enter gives the field 12; Enter again is OK.
    s.pause(10).tap(360, 840).wait("input", 30).key("Delete").typeInto(360, 840, 0, "12").pause(5).key("Enter");
    s.wait("text \"xu (12 Đá xanh)\"").pause(5).stage("special-confirm");
    s.key("Enter").wait("text \"Đã mua 12 Đá xanh với giá 6000 xu.\"").pause(10).stage("special-bought");
    s.key("Enter").wait("nodialog").pause(10).stage("special-after").exit();
    return s.text();
}

// From the menu: the clan shop's first item for lượng, its question answered "yes" twice at once.
std::string clanShopScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    // "CỬA HÀNG", its fourth row "ITEM ĐỘI"; the list closes the menu's wait box.
    s.key("Down").key("Enter").wait("text \"ĐỒ ĐẶC BIỆT\"").pause(10).key("Down").key("Down").key("Down").key("Enter");
    s.wait("screen ShopBietDoi").wait("nodialog").pause(20).stage("clan-shop");
    s.key("Enter").pause(10).key("Down").key("Enter");
    s.wait("text \"Bạn có chắc không ?\"").pause(5).stage("clan-question");
    s.key("Enter", 1).key("Enter", 1).now().stage("clan-yes-twice");
    s.wait("text \"Đã mua Cờ đội cho đội với giá 100 lượng.\"").pause(10).stage("clan-bought");
    s.key("Enter").wait("nodialog").pause(10).stage("clan-after").exit();
    return s.text();
}

// The payload sizes of the commands `command` one client sent, in order, from the server's log.
std::vector<int> payloadSizes(const std::string& log, int client, int command) {
    std::vector<int> sizes;
    const std::regex received("client " + std::to_string(client) + " -> cmd " + std::to_string(command) +
                              " \\(([0-9]+) bytes\\)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), received); it != std::sregex_iterator(); ++it)
        sizes.push_back(std::stoi((*it)[1]));
    return sizes;
}

// The lines the server keeps of account `name` in its accounts file: its own line (id, name,
// contact, hash, xu, lượng, class) and the "+" lines after it.
std::vector<std::vector<std::string>> storedLines(const fs::path& file, const std::string& name) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(readFile(file));
    bool mine = false;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream cut(line);
        for (std::string f; std::getline(cut, f, '\t');) fields.push_back(f);
        if (fields.empty()) continue;
        if (fields[0] != "+") mine = fields.size() > 1 && fields[1] == name;
        if (mine) lines.push_back(fields);
    }
    return lines;
}

bool holds(const std::vector<std::vector<std::string>>& lines, const std::vector<std::string>& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::vector<std::string>& l) {
        return l.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), l.begin());
    });
}

int clientOf(const std::string& log) {
    std::smatch registered;
    if (!std::regex_search(log, registered, std::regex("client ([0-9]+) -> cmd 121(?![0-9])"))) return -1;
    return std::stoi(registered[1]);
}

TEST_F(WholeGameTest, ShopsSellAPieceOfTheChosenClassByItsListIndexAndStonesInAnyQuantity) {
    const Run run = play(shopsScript(shots, "mai", "Mat-khau-9"), "shops.txt");
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen, {
        {"class", "ChangePlayerCSr"},         {"equip-shop", "ShopEquipment"},
        {"equip-quantity", "ShopEquipment"},  {"equip-confirm", "ShopEquipment"},
        {"equip-bought", "ShopEquipment"},    {"special-shop", "ShopLinhTinh"},
        {"special-confirm", "ShopLinhTinh"},  {"special-bought", "ShopLinhTinh"},
        {"special-after", "ShopLinhTinh"},
    }, shots, run.out);
    if (HasFatalFailure()) return;
    // The server's texts replaced the wait boxes; closing them left the shop with no box.
    EXPECT_EQ(seen.at("equip-bought")["dialog"], "1");
    EXPECT_EQ(seen.at("special-after")["dialog"], "0");
    ASSERT_TRUE(seen.count("exit"));

    // One purchase of each: 104 [B 0][S index][B currency][I count], -3 [B 1][B currency][B id][B n][I n].
    const int client = clientOf(run.log);
    ASSERT_NE(client, -1);
    EXPECT_EQ(payloadSizes(run.log, client, 69), std::vector<int>{1});
    EXPECT_EQ(payloadSizes(run.log, client, 103), std::vector<int>{0});
    EXPECT_EQ(payloadSizes(run.log, client, 104), std::vector<int>{8});
    EXPECT_EQ(payloadSizes(run.log, client, -3), (std::vector<int>{1, 8}));

    // The server's account: 30 lượng and 6000 xu spent of 100 and 10000, class 1's armour (id 121,
    // entry 7 of the list) bought for 30 days, and 12 blue stones beside the starting 10.
    const auto lines = storedLines(work / "server" / "accounts.txt", "mai");
    ASSERT_FALSE(lines.empty());
    ASSERT_GE(lines[0].size(), 7u);
    EXPECT_EQ(lines[0][4], "4000");
    EXPECT_EQ(lines[0][5], "70");
    EXPECT_EQ(lines[0][6], "1") << "the class in use";
    const bool armour = std::any_of(lines.begin(), lines.end(), [](const std::vector<std::string>& l) {
        return l.size() == 8 && l[1] == "piece" && l[3] == "1" && l[4] == "2" && l[5] == "121" && l[6] != "-1";
    });
    EXPECT_TRUE(armour) << readFile(work / "server" / "accounts.txt");
    EXPECT_TRUE(holds(lines, {"+", "material", "1", "22"}));
}

TEST_F(WholeGameTest, ClanShopSendsOnePurchaseForAQuestionAnsweredYesTwice) {
    const Run run = play(clanShopScript(shots, "tuan", "Mat-khau-9"), "clan-shop.txt");
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen, {
        {"clan-shop", "ShopBietDoi"}, {"clan-question", "ShopBietDoi"}, {"clan-yes-twice", "ShopBietDoi"},
        {"clan-bought", "ShopBietDoi"}, {"clan-after", "ShopBietDoi"},
    }, shots, run.out);
    if (HasFatalFailure()) return;
    // The list closed the menu's wait box; the second yes met the wait box, not the question.
    EXPECT_EQ(seen.at("clan-shop")["dialog"], "0");
    EXPECT_EQ(seen.at("clan-after")["dialog"], "0");

    // The list asked for once and one purchase: -12 [B 1][B 1 lượng][B item 1].
    const int client = clientOf(run.log);
    ASSERT_NE(client, -1);
    EXPECT_EQ(payloadSizes(run.log, client, -12), (std::vector<int>{1, 3}));
    const auto lines = storedLines(work / "server" / "accounts.txt", "tuan");
    ASSERT_FALSE(lines.empty());
    ASSERT_GE(lines[0].size(), 6u);
    EXPECT_EQ(lines[0][4], "10000");
    EXPECT_EQ(lines[0][5], "0") << "the flag's 100 lượng, paid once";
    EXPECT_TRUE(holds(lines, {"+", "clangood", "1"}));
}

}  // namespace
