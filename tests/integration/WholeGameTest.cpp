// A whole game from outside, through the built programs only: the local server (vk2server) on free
// ports with a fresh data folder, and the headless client (vukovorq2) driven by an input script of
// taps and keys. Each test plays one part of the game from registration (or a sign-in) on:
// - a battle against two computer players to its result, a gift box opened and the room again;
// - a character bought with lượng and chosen, ability points spent, the equipment screen, then a
//   sign-out and a sign-in that find the account as it was left;
// - the lucky wheel, the clan ranking and the own clan with a contribution, a mission's reward,
//   the own achievements, a phone card topped up and the web top-up row that leaves the game;
// - the sample VIP account in a room and a battle with computer players wearing VIP set 1, whose
//   shot shows the set's ribbon, trail and burst on screen: the sets' packs are fetched once and
//   kept, and fetched again when the server's pack changes;
// - in a window, the sample skin account's own shot: the crystal skin's trail in flight, its burst;
// - a piece and stones bought in the equipment and special shops, and the clan shop's purchase;
// - a bought piece worn on the equipment screen and saved, still worn after a sign-out and sign-in;
// - a new account wearing a piece it bought at level 1, and a gift box's prize after a battle.
// Every step that waits for the server waits on what the client shows or has handled (script
// conditions), never on a number of frames.
// Each stage leaves a screenshot in the build tree (blackbox[-TEST]/RUN/NN-stage.png, beside the
// two programs' output and the script) and a status line with the account as the client holds it;
// the tests read those lines, the server's log of the commands it received, the accounts file it
// keeps, the client's records, the crash and freeze reports and the sanitizers' output.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AccountStore.h"
#include "PlayThrough.h"
#include "gdx/Pixmap.h"
#include "support/CanvasShot.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace playthrough;
using vk2test::ChildProcess;

namespace {

// Window pixels of a 720x1280 run (zoom 2, the keypad below the game area).
struct Layout {
    static constexpr int kZoom = 2;
    static constexpr int kServerRow2[2] = {360, 548};
    static constexpr int kRegisterLink[2] = {460, 868};
    // The register link right of the "Nhớ" box's zone, and the box.
    static constexpr int kRegisterLinkAside[2] = {580, 868};
    static constexpr int kRememberBox[2] = {490, 850};
    static constexpr int kNameField[2] = {418, 730};
    static constexpr int kEmailField[2] = {418, 786};
    static constexpr int kPasswordField[2] = {418, 842};
    static constexpr int kLoginName[2] = {418, 726};
    static constexpr int kLoginPassword[2] = {418, 781};
    // The text field of the game's own input dialog (amounts, card numbers).
    static constexpr int kDialogField[2] = {360, 830};
    static constexpr int kRoomChat[2] = {110, 50};
    static constexpr int kItemSlot4[2] = {586, 892};
    static constexpr int kChooserItem3[2] = {392, 390};
    static constexpr int kGiftBox1[2] = {310, 190};
    static constexpr int kWheel[2] = {360, 640};
    static constexpr int kMission1[2] = {360, 300};
    // Rows of the top-up list: the first at y 108, 60 pixels apart.
    static constexpr int topUpRow(int row) { return 108 + 60 * row; }
};

constexpr int kOwnTurns = 40;
// The class bought, its price in lượng on the local server, and what a new account has.
constexpr int kBoughtClass = 5;
constexpr int64_t kClassLuong = 20 + 5 * kBoughtClass;
constexpr int64_t kStartXu = 10000;
constexpr int64_t kStartLuong = 100;
constexpr int64_t kStartPoints = 5;
constexpr int64_t kWheelXu = 1000;
constexpr int64_t kContribution = 1000;
// The funds in xu of the sample clan a new account joins.
constexpr int64_t kSampleClanXu = 520000;
constexpr int64_t kCardLuong = 100;

// The server list, row 2 (where the game registers) and the login screen. The first run of a
// client meets the update notice, the graphics question and the intro on the way.
void reachTheLoginScreen(Script& s, bool firstRun = true) {
    if (firstRun) s.wait("text \"Bản cập nhật mới nhất\"").key("Enter").wait("nodialog");
    s.wait("screen ServerListScreen").wait("text \"(đăng ký)\"").pause(10);
    s.tap(Layout::kServerRow2[0], Layout::kServerRow2[1]).stage("servers").key("Enter");
    if (firstRun) {
        s.wait("text \"Cấu hình đồ họa\"").wait("nodialog").key("Enter");
        s.wait("text \"Qua nhanh\"").key("F2");
    }
    s.wait("text \"Đăng nhập\"").stage("sign-in");
}

// The server list, registration and its login, up to the main menu (stage "menu").
// The register link is tapped at `link` (by default where its zone and the "Nhớ" box's overlap, so
// the tap ticks the box as well).
void registerAndReachTheMenu(Script& s, const std::string& name, const std::string& password,
                             const int (&link)[2] = Layout::kRegisterLink) {
    reachTheLoginScreen(s);
    // Registration: name, e-mail (letters and digits only) and password, then its login.
    s.pause(10).tap(link[0], link[1]).wait("text \"Email\"");
    s.pause(60).typeInto(Layout::kNameField[0], Layout::kNameField[1], 1, name);
    s.pause(60).typeInto(Layout::kEmailField[0], Layout::kEmailField[1], 2, name + "mail");
    s.pause(60).typeInto(Layout::kPasswordField[0], Layout::kPasswordField[1], 2, password);
    s.pause(10).stage("register").key("Enter");
    s.wait("text \"Đăng ký thành công\"").stage("registered").key("Enter");
    // The login, the data download and the player's world that ends it (its last answer: the
    // materials, 125), then the main menu.
    s.wait("got 125", 120).wait("screen MenuScr", 120).pause(20).stage("menu");
}

// The login form filled (what it held erased) and sent, up to the main menu (stage `menuStage`).
void signIn(Script& s, const std::string& name, const std::string& password, const std::string& menuStage) {
    constexpr int kErase = 24;
    s.pause(30).typeInto(Layout::kLoginName[0], Layout::kLoginName[1], 1, name, kErase);
    s.pause(30).typeInto(Layout::kLoginPassword[0], Layout::kLoginPassword[1], 2, password, kErase);
    // With the data kept from before, the menu can show before the rest of the login's answers:
    // the character, the worn keys and the player's world after the data exchange, whose last
    // answer is the materials (125).
    s.pause(10).key("Enter");
    s.wait("got 125", 120).wait("screen MenuScr", 120).pause(20).stage(menuStage);
}

// From a row menu over the main menu: back to the top menu, whose "Thoát" asks and signs out (-4);
// the server list again, row 2 and a sign-in (stages "sign-out-question" to "signed-in-again").
void signOutAndIn(Script& s, const std::string& name, const std::string& password) {
    s.key("F2").pause(20).key("F2").wait("dialog").pause(10).stage("sign-out-question").key("Enter");
    s.wait("screen ServerListScreen").wait("text \"(đăng ký)\"").pause(10).stage("signed-out");
    s.tap(Layout::kServerRow2[0], Layout::kServerRow2[1]).pause(10).key("Enter");
    s.wait("text \"Đăng nhập\"").pause(20).stage("sign-in-again");
    signIn(s, name, password, "signed-in-again");
}

// Types `text` into the game's own input dialog and confirms it.
void answerGameDialog(Script& s, const std::string& text) {
    s.wait("dialog").pause(10).typeInto(Layout::kDialogField[0], Layout::kDialogField[1], 1, text);
    s.pause(10).key("Enter");
}

// From the main menu to a room of the first board with two computer players seated and ready
// (stages "room" and "bots").
void toARoomWithTwoBots(Script& s) {
    s.key("Enter");
    s.wait("text \"ĐẾN KHU VỰC\"").pause(10).stage("play").key("Enter");
    s.wait("screen RoomListScr2").wait("text \"Khu tân binh\"").pause(10).stage("areas").key("Enter");
    s.wait("screen BoardListScr").wait("text \"Sân 1\"").pause(20).stage("boards").key("Enter");
    s.wait("screen PrepareScr").pause(30).stage("room");
    s.typeInto(Layout::kRoomChat[0], Layout::kRoomChat[1], 1, "bot 2");
    s.wait("ready 2").pause(30).stage("bots");
}

// Starts the battle once both bots are seated and ready and nothing stands over the room, and
// plays each own turn (aim up a little, charge, let go) to its result; then the room again, which
// asks for the gift boxes at once: the player opens the second box ("Chọn"), is done ("Xong"), sees
// every box shown and leaves ("Thoát") for the room (stages "battle" to "back-in-room").
void battleToTheGiftBoxes(Script& s) {
    s.wait("ready 2").wait("nodialog").key("F2").wait("screen GameScr").pause(30).stage("battle");
    // Turns after the result are left out.
    for (int turn = 1; turn <= kOwnTurns; ++turn) {
        s.wait("turn", 180).pause(5).stage("turn-" + std::to_string(turn));
        s.key("Up", 12 + turn % 3 * 6)
            .key("Enter", 40 + turn % 4 * 5)
            .pause(20)
            .stage("shot-" + std::to_string(turn));
    }
    s.drawn("result", 180).stage("result");
    s.wait("screen LuckyGifrScreen").pause(10).stage("lucky-gift");
    // The box's answer, then what its prize changed; the box opens a few steps on.
    s.tap(Layout::kGiftBox1[0], Layout::kGiftBox1[1]).pause(5).key("Enter");
    s.wait("got -17").pause(30).stage("gift-opened").key("F1");
    // Every layout has two experience prizes: one at least is among the boxes revealed.
    s.wait("text \"XP\"").pause(20).stage("gifts-revealed").key("F2");
    s.wait("screen PrepareScr").pause(20).stage("back-in-room");
}

std::string wholeGameScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    toARoomWithTwoBots(s);
    // An item in the fifth slot.
    s.doubleClick(Layout::kItemSlot4[0], Layout::kItemSlot4[1])
        .wait("text \"Chọn item\"")
        .pause(10)
        .stage("items");
    s.doubleClick(Layout::kChooserItem3[0], Layout::kChooserItem3[1]).pause(30).stage("items-set");
    battleToTheGiftBoxes(s);
    s.pause(5).exit();
    return s.text();
}

// A battle for a stake against the two bots: the item of the fifth slot chosen, the stake set from
// the room's menu (its fifth row "Cài đặt...", then "Đặt tiền cược"); on the first own turn the
// item used from the pause menu ("DÙNG ITEM", three slots left of the eighth), then the turns
// played to the result.
constexpr int64_t kStake = 1000;
std::string stakeScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    toARoomWithTwoBots(s);
    s.doubleClick(Layout::kItemSlot4[0], Layout::kItemSlot4[1]).wait("text \"Chọn item\"").pause(10);
    s.doubleClick(Layout::kChooserItem3[0], Layout::kChooserItem3[1]).pause(30).key("F1").pause(10);
    for (int i = 0; i < 4; ++i) s.key("Down");
    s.key("Enter").pause(10).key("Enter");
    answerGameDialog(s, std::to_string(kStake));
    s.wait("got 19").wait("ready 2").wait("nodialog").pause(20).stage("stake");
    s.key("F2").wait("screen GameScr").pause(30).stage("battle");
    s.wait("turn", 180).pause(5).key("F1").pause(10).key("Down").key("Enter").pause(10);
    s.key("Left").key("Left").key("Left").pause(10).stage("item-panel").key("Enter");
    s.wait("got 26").pause(10).stage("item-used");
    for (int turn = 1; turn <= kOwnTurns; ++turn)
        s.wait("turn", 180).pause(5).key("Up", 12 + turn % 3 * 6).key("Enter", 40 + turn % 4 * 5).pause(20);
    s.drawn("result", 180).stage("result").pause(5).exit();
    return s.text();
}

// "BẮT ĐẦU" and its character rows: class 5 bought with lượng and chosen, five points into the
// first ability, the equipment screen; then "Thoát" at the top menu signs out, and the player
// signs in again from the server list.
std::string characterScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    // "CHỌN NHÂN VẬT" (second row): five steps right to class 5, "Chọn", "Mua bằng lượng", yes.
    s.key("Enter").wait("text \"CHỌN NHÂN VẬT\"").pause(10).key("Down").key("Enter");
    s.wait("screen ChangePlayerCSr").pause(30).stage("characters");
    for (int i = 0; i < kBoughtClass; ++i) s.key("Right").pause(10);
    s.pause(30).stage("locked-class").key("Enter").pause(10).key("Down").key("Enter");
    s.wait("dialog").pause(10).stage("buy-question").key("Enter");
    // Owned, the class shows its stats; the new balance comes with the answer.
    s.pause(30).wait("nodialog").wait("text \"Số đạn\"");
    s.wait("luong " + std::to_string(kStartLuong - kClassLuong)).pause(10).stage("class-bought");
    // The owned class chosen: the selector closes once the server agrees.
    // The class's own outfit (in place of class 0's starter keys) follows the server's agreement.
    s.key("Enter").wait("screen MenuScr").wait("wornnot 1000,1001,1002,1003,1004").pause(30);
    s.stage("class-chosen");
    // "NÂNG CẤP" (third row): "Nhập số điểm" from its menu, 5, confirm, yes.
    // The screen shows at once; the character information it asks for (99) fills it.
    s.key("Down").key("Enter").wait("got 99").wait("screen LevelScreen").pause(20).stage("level");
    s.key("F1").pause(10).key("Enter");
    answerGameDialog(s, std::to_string(kStartPoints));
    s.pause(10).stage("points-pending").key("Enter").wait("dialog").pause(10).key("Enter");
    s.wait("got 99").wait("nodialog").pause(10).stage("points-spent").key("F2");
    // "TRANG BỊ" (fourth row): the own outfit of the new class; closed unchanged.
    s.wait("screen MenuScr").pause(20).key("Down").key("Enter").wait("screen EquipScreen").pause(40);
    s.stage("equipment").key("F2").wait("screen MenuScr").pause(30);
    signOutAndIn(s, name, password);
    s.pause(5).exit();
    return s.text();
}

// From the menu: the lucky wheel charged by a held finger until it stops on the drawn prize; the
// clan ranking, a clan's page and its members, a contribution of xu to the own clan; the missions
// with a claim; the own achievements; the top-up list with a phone card, then its web row that
// leaves the game through the page's link.
std::string rewardScreensScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    // "BẮT ĐẦU", then its sixth row "QUAY SỐ".
    s.key("Enter").wait("text \"QUAY SỐ\"").pause(10);
    for (int i = 0; i < 5; ++i) s.key("Down");
    s.key("Enter").wait("screen LuckyGame").pause(20).stage("wheel");
    // A finger held on the wheel for two and a half seconds fills the bar; lifting it pays.
    // The money (105) is let through once the wheel has stopped and shown the prize.
    s.touchHold(Layout::kWheel[0], Layout::kWheel[1], 150).pause(30).stage("wheel-spinning");
    s.wait("got 105", 120).wait("dialog").stage("wheel-result").key("Enter").wait("nodialog").key("F2");
    // Back at the top menu, "XEM THÔNG TIN" (sixth) and its "TOP ĐỘI" (third).
    s.wait("screen MenuScr").pause(30).key("F2").pause(30);
    for (int i = 0; i < 5; ++i) s.key("Down");
    s.key("Enter").wait("text \"TOP ĐỘI\"").pause(10).key("Down").key("Down").key("Enter");
    s.wait("screen ClanScreen").wait("text \"Rồng Lửa\"").pause(10).stage("clan-ranking").key("Enter");
    s.wait("text \"Ngày thành lập\"").pause(20).stage("clan-page");
    // Its menu's second row, "Thành viên"; the list's "Đóng" comes back to the page.
    s.key("F1").pause(10).key("Down").key("Enter").wait("got 118").wait("screen ListScr").pause(10);
    s.stage("clan-members");
    s.key("F2").wait("screen ClanScreen").pause(10).stage("clan-again");
    // The third row, "Góp tiền xu": 1000 xu to the own clan's funds.
    s.key("F1").pause(10).key("Down").key("Down").key("Enter");
    answerGameDialog(s, std::to_string(kContribution));
    // The server's text says what was given; its OK leaves the page with the new funds.
    s.wait("text \"Ngân sách: " + std::to_string(kSampleClanXu + kContribution) + " xu\"")
        .wait("text \"Đã góp " + std::to_string(kContribution) + " xu\"")
        .pause(30)
        .stage("contributed")
        .key("Enter")
        .wait("nodialog")
        .pause(10)
        .key("F2")
        .pause(10)
        .key("F2");
    // "NHIỆM VỤ": the completed second mission claimed.
    s.wait("screen MenuScr").pause(30).key("Down").key("Enter").wait("screen MissionScreen");
    s.wait("text \"Nhận quà tân thủ\"").pause(10);
    s.stage("missions").tap(Layout::kMission1[0], Layout::kMission1[1]).pause(10).key("Enter");
    s.pause(5).wait("nodialog").wait("text \"Đã nhận thưởng\"").pause(30).stage("mission-claimed").key("F2");
    // "BẢN THÂN": the own achievements.
    s.wait("screen MenuScr").pause(30).key("Down").key("Enter").wait("got 34").wait("screen ArchivementScr");
    s.pause(20);
    s.stage("achievements").key("F2");
    // "NẠP TIỀN" at the top menu: the phone card row, its serial and PIN.
    s.wait("screen MenuScr").pause(30).key("F2").pause(30).key("Up").key("Up").key("Enter");
    s.wait("screen MoneyScr").wait("text \"Thẻ cào điện thoại\"").pause(10).stage("topup");
    s.tap(360, Layout::topUpRow(1)).pause(10).key("Enter");
    answerGameDialog(s, "1234567890");
    s.pause(10).stage("card-serial");
    answerGameDialog(s, "123456789012");
    s.wait("text \"Nạp thẻ thành công\"").wait("luong " + std::to_string(kStartLuong + kCardLuong));
    s.pause(10).stage("card-taken").key("Enter").wait("nodialog");
    // The last row names the web page in its text: leaving asks, sends the page's address and ends
    // the game.
    s.tap(360, Layout::topUpRow(4)).pause(10).key("Enter").wait("dialog").pause(10).stage("topup-leave");
    s.key("Enter").pause(600).stage("not-left").exit();
    return s.text();
}

// The sample VIP account signs in, seats two computer players (the first wears VIP set 1, the
// second the skin set 20; it wears set 2) and, in the client's first run, starts a battle, fires its first own turns and sees a computer
// player's shot in set 1's colours fly (its ribbon and trail) and burst.
std::string vipScript(const fs::path& shots, bool firstRun) {
    Script s(shots);
    reachTheLoginScreen(s, firstRun);
    signIn(s, "vip", "vip123", "menu");
    toARoomWithTwoBots(s);
    // The room's three sets (the own 2, the bots' 1 and 20) loaded, from records or fetched.
    s.wait("vippack 2").wait("vippack 1").wait("vippack 20").stage("packs");
    if (firstRun) {
        s.wait("nodialog").key("F2").wait("screen GameScr").pause(30).stage("battle");
        for (int turn = 1; turn <= 2; ++turn) {
            s.wait("turn", 180).pause(5).stage("turn-" + std::to_string(turn));
            s.key("Up", 12).key("Enter", 40).pause(8).stage("flying-" + std::to_string(turn));
            s.pause(12).stage("shot-" + std::to_string(turn));
            if (turn == 1) {
                s.drawn("vipshot 1", 180).stage("bot-flying");
                // The burst a few frames on, its particles spread.
                s.wait("vipboom 1").pause(6).stage("bot-boom");
            }
        }
    }
    s.pause(5).exit();
    return s.text();
}

// The sample skin account ("skin", the crystal skin of set 20) signs in, seats two computer players and
// fires its first turn in a long arc: aimed up for a while, the bar charged half-way. The shot is
// caught in flight once its trail has shown over a few steps (a short one that hits the hill at once
// leaves it to the second computer player, who wears set 20 as well) and again as it bursts.
std::string skinShotScript(const fs::path& shots) {
    Script s(shots);
    reachTheLoginScreen(s);
    signIn(s, "skin", "skin123", "menu");
    toARoomWithTwoBots(s);
    s.wait("vippack 20").wait("nodialog").key("F2").wait("screen GameScr").pause(30).stage("battle");
    s.wait("turn", 180).pause(5).key("Up", 100).key("Enter", 48);
    // The frames judged are those the waits were answered for: on a busy machine the next frame can
    // come after the burst is over.
    s.drawn("vipshot 20").stage("skin-flying");
    s.drawn("vipboom 20").stage("skin-boom");
    s.pause(5).exit();
    return s.text();
}

// From the menu to the bag through the equipment screen ("BẮT ĐẦU", "TRANG BỊ", its menu's
// "Rương đồ"). The new player's bag holds the fifteen pieces of the three free classes, then 10 Đá
// xanh, 1 Đá đỏ and 1 Công thức Súng. Five Đá xanh combine into one Đá đỏ after the server's
// question; the gun formula is crafted from the formula screen; the crafted Súng bạc is sold after
// the server's question, and the wait box closes with the inventory update. Signed out and in
// again, the bag and the money are as left.
std::string bagScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    s.key("Enter").wait("text \"TRANG BỊ\"").pause(10);
    for (int i = 0; i < 3; ++i) s.key("Down");
    s.key("Enter").wait("screen EquipScreen").pause(20).key("F1").pause(10).key("Down").key("Enter");
    s.wait("screen Inventory").pause(20).stage("bag");
    // The sixteenth entry, the stack of Đá xanh: "Chọn" asks how many and proposes 5.
    for (int i = 0; i < 15; ++i) s.key("Right");
    s.wait("text \"Đá xanh\"").key("Enter").wait("dialog").pause(10).stage("bag-count").key("Enter");
    s.wait("nodialog").pause(10).stage("bag-marked");
    // "Menu", its first row "Dùng"; yes to the question.
    s.key("F1").pause(10).key("Enter").wait("text \"Bạn có muốn ghép\"").pause(10).stage("combine-question");
    // The combination's inventory update (27) moves the entries.
    s.key("Enter").wait("got 27").wait("text \"Ghép thành công\"").key("Enter").wait("nodialog");
    s.pause(10).stage("combined");
    // The formula item stays two entries on (the Đá đỏ gained moves to the front, the stack of Đá
    // xanh stays); "Chi tiết" opens its formula, which shows the two Đá đỏ.
    s.key("Right").key("Right").wait("text \"Công thức Súng\"");
    s.key("F1").pause(10).key("Down").key("Enter").wait("screen FomulaScreen").wait("text \"2/1\"");
    // The craft's answer: the new piece (104), the formula again with the counts left, no longer
    // offering "Chế đồ", and a text naming what was made, whose OK goes back to the bag.
    s.pause(10).stage("formula").key("Enter").wait("got 104").wait("text \"Chế đồ thành công\"");
    s.wait("text \"0/5\"").pause(10).stage("crafted-text").key("Enter");
    s.wait("nodialog").pause(10).stage("crafted-formula").key("F2");
    // Out to the equipment screen and into the bag again: the crafted piece comes first, selected.
    s.wait("screen Inventory").pause(10).key("F2").wait("screen EquipScreen").pause(20);
    s.key("F1").pause(10).key("Down").key("Enter").wait("screen Inventory").wait("text \"Súng bạc\"");
    s.pause(10).stage("crafted");
    s.key("Enter").pause(10).stage("sell-marked").key("F1").pause(10).key("Enter");
    s.wait("text \"Bạn có muốn bán\"").pause(10).stage("sale-question").key("Enter");
    // The server's text takes the wait box's place after the update and the money (105).
    s.wait("got 105").wait("text \"Đã bán 1 món đồ\"").pause(10).stage("sold-text").key("Enter");
    s.wait("nodialog").pause(10).stage("sold");
    // Out to the menu, signed out and in again: the bag and the money as left.
    s.key("F2").wait("screen EquipScreen").pause(20).key("F2").wait("screen MenuScr").pause(30);
    signOutAndIn(s, name, password);
    s.pause(5).exit();
    return s.text();
}

using Stages = std::vector<std::pair<const char*, const char*>>;

// A test's own stages, then those battleToTheGiftBoxes leaves after the battle: the boxes, one
// opened, all revealed, the room again.
Stages withTheGiftBoxes(Stages stages) {
    stages.insert(stages.end(), {{"lucky-gift", "LuckyGifrScreen"},
                                 {"gift-opened", "LuckyGifrScreen"},
                                 {"gifts-revealed", "LuckyGifrScreen"},
                                 {"back-in-room", "PrepareScr"}});
    return stages;
}

// Each stage left its status on `screen` and its screenshot.
void expectStages(const std::map<std::string, Status>& seen, const Stages& screens, const fs::path& shots,
                  const std::string& out) {
    for (const auto& [stage, screen] : screens) {
        ASSERT_TRUE(seen.count(stage)) << "no status of stage " << stage << "\n"
                                       << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
        EXPECT_EQ(seen.at(stage)["screen"], screen) << stage;
        EXPECT_TRUE(fs::file_size(shots / (seen.at(stage)["stage"] + ".png")) > 0) << stage;
    }
}

constexpr const char* kWholeGame = "RegisterPlayABattleAgainstBotsToItsResultAndReturnToTheRoom";

class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        work = fs::temp_directory_path() / ("vk2-blackbox-" + std::to_string(random()));
        fs::create_directories(work / "server");
        fs::create_directories(work / "client");
        // Each test's runs go to a folder of its own: the whole game's to "blackbox".
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        shots = vk2test::CanvasShot::buildTreeFile(test == kWholeGame ? "blackbox" : "blackbox-" + test);
        fs::remove_all(shots);
        fs::create_directories(shots);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(work);
    }

    // What one run left: the client's output and error, the server's log, and its folder.
    struct Run {
        std::string out, err, log;
        fs::path folder;
    };
    // The folder of run `name`'s screenshots, output and script.
    fs::path runFolder(const std::string& name) const { return shots / name; }

    // Runs the server on free ports (logging every command it receives; its own list names it on
    // three rows, row 2, where the game registers, on a port of its own) with `serverOptions`, and
    // the headless client with `scriptText`, and checks that both ended cleanly. The server's and
    // the client's data folders stay from run to run of one test.
    Run play(const std::string& name, const std::string& scriptText,
             const std::vector<std::string>& serverOptions = {}) {
        Run run;
        run.folder = runFolder(name);
        fs::create_directories(run.folder);
        const fs::path serverLog = run.folder / "server.log";
        std::vector<std::string> serverArgs = {
            VK2_SERVER_EXE, "--port", "0", "--http-port", "0", "--data-dir", (work / "server").string()};
        serverArgs.insert(serverArgs.end(), serverOptions.begin(), serverOptions.end());
        ChildProcess server(serverArgs, {}, run.folder / "server.out", serverLog);
        int listPort = 0;
        const std::regex listening("server list on http://127\\.0\\.0\\.1:([0-9]+)/server\\.txt");
        for (auto deadline = std::chrono::steady_clock::now() + 60s;
             listPort == 0 && std::chrono::steady_clock::now() < deadline;) {
            std::smatch m;
            const std::string log = readFile(serverLog);
            if (std::regex_search(log, m, listening))
                listPort = std::stoi(m[1]);
            else
                std::this_thread::sleep_for(50ms);
        }
        EXPECT_NE(listPort, 0) << readFile(serverLog);
        if (listPort == 0) return run;

        const fs::path script = run.folder / "script.txt";
        std::ofstream(script) << scriptText;
        // The client's diagnostic log goes beside its output, not into the user's state folder.
        const std::string mode = inWindow ? "--realtime" : "--headless";
        std::vector<std::string> clientArgs({VK2_CLIENT_EXE, mode, "--size", "720x1280", "--script",
                                             script.string(), "--data-dir", (work / "client").string(),
                                             "--res-dir", VK2_RES_DIR_BUILD, "--server-list-url",
                                             "http://127.0.0.1:" + std::to_string(listPort) + "/server.txt"});
        // A remembered password stays in the run's memory, never in the tester's desktop keyring.
        std::vector<std::string> clientEnv = {"XDG_STATE_HOME=" + run.folder.string(),
                                              "DBUS_SESSION_BUS_ADDRESS="};
        if (inWindow) {
            // A display of its own (the search for a free one starts at a random number, so that tests
            // run side by side do not race for the same), a screen the whole window fits on; the X
            // client libraries keep allocations to the end of the process, which are not ours.
            std::random_device random;
            clientArgs.insert(clientArgs.begin(),
                              {"xvfb-run", "-a", "-n", std::to_string(100 + random() % 30000), "-s",
                               "-screen 0 800x1300x24"});
            clientEnv.insert(clientEnv.end(),
                             {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1", "SDL_AUDIODRIVER=dummy"});
        }
        ChildProcess client(clientArgs, clientEnv, run.folder / "client.out", run.folder / "client.err");
        const std::optional<int> clientExit = client.wait(600s);
        server.terminate();
        const std::optional<int> serverExit = server.wait(60s);

        run.out = readFile(run.folder / "client.out");
        run.err = readFile(run.folder / "client.err");
        run.log = readFile(serverLog);
        EXPECT_TRUE(clientExit) << "the client did not finish in time\n" << run.err;
        if (!clientExit) return run;
        EXPECT_EQ(*clientExit, 0) << run.err;
        EXPECT_EQ(serverExit, std::optional<int>(0)) << run.log;
        EXPECT_FALSE(sanitizerSpoke(run.err)) << run.err;
        EXPECT_FALSE(sanitizerSpoke(run.log)) << run.log;
        // Every command the client sent is a request the server handles (or notes on purpose), and
        // none failed in its handler.
        std::smatch unanswered;
        EXPECT_FALSE(std::regex_search(run.log, unanswered,
                                       std::regex("client [0-9]+: cmd -?[0-9]+ (is no request|failed)[^\n]*")))
            << unanswered.str();
        for (const char* report : {"crash.txt", "crash_last.txt", "freeze.txt", "freeze_last.txt"})
            EXPECT_FALSE(fs::exists(work / "client" / report)) << report << ":\n"
                                                               << readFile(work / "client" / report);
        return run;
    }

    // The reward screens' script, played by "lan" against a server whose web top-up page is `web`.
    Run playTheRewardScreens(const HttpCatcher& web) {
        return play("rewards", rewardScreensScript(runFolder("rewards"), "lan", "Mat-khau-9"),
                    {"--web-topup", "http://127.0.0.1:" + std::to_string(web.port()) + "/nap"});
    }

    // The account as the server stored it.
    std::optional<StoredAccount> stored(const std::string& name) const {
        return storedAccount(work / "server" / localserver::AccountStore::kDatabaseFile, name);
    }

    fs::path work;
    fs::path shots;
    // The client runs in a window under a virtual X display, on the wall clock, instead of headless.
    bool inWindow = false;
};

int64_t count(const std::vector<int>& sent, int command) {
    return std::count(sent.begin(), sent.end(), command);
}

TEST_F(WholeGameTest, RegisterPlayABattleAgainstBotsToItsResultAndReturnToTheRoom) {
    const Run run = play("whole-game", wholeGameScript(runFolder("whole-game"), "hoa", "Mat-khau-9"));
    const std::string& out = run.out;
    const std::string& log = run.log;

    // What the player saw at each stage.
    const std::map<std::string, Status> seen = statusLines(out);
    expectStages(seen,
                 withTheGiftBoxes({
                     {"servers", "ServerListScreen"},
                     {"sign-in", "LoginScr"},
                     {"register", "LoginScr"},
                     {"registered", "LoginScr"},
                     {"menu", "MenuScr"},
                     {"play", "MenuScr"},
                     {"areas", "RoomListScr2"},
                     {"boards", "BoardListScr"},
                     {"room", "PrepareScr"},
                     {"bots", "PrepareScr"},
                     {"items", "PrepareScr"},
                     {"items-set", "PrepareScr"},
                     {"battle", "GameScr"},
                     {"result", "GameScr"},
                 }),
                 run.folder, out);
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
    for (int command : {121, 1, 6, 7, 8, 9, 68, 20})
        EXPECT_GE(count(sent, command), 1) << "command " << command;
    EXPECT_GE(count(sent, 22), 3) << "shots the server received";
    EXPECT_LE(count(sent, 22), shotsFired) << "shots the server received";
    EXPECT_EQ(count(sent, -17), 3) << "the gift boxes asked for, one opened, done";
}

TEST_F(WholeGameTest, CharacterBoughtPointsSpentAndTheAccountAsLeftAfterSigningOutAndIn) {
    const Run run = play("character", characterScript(runFolder("character"), "minh", "Mat-khau-9"));
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen,
                 {
                     {"menu", "MenuScr"},
                     {"characters", "ChangePlayerCSr"},
                     {"locked-class", "ChangePlayerCSr"},
                     {"buy-question", "ChangePlayerCSr"},
                     {"class-bought", "ChangePlayerCSr"},
                     {"class-chosen", "MenuScr"},
                     {"level", "LevelScreen"},
                     {"points-pending", "LevelScreen"},
                     {"points-spent", "LevelScreen"},
                     {"equipment", "EquipScreen"},
                     {"sign-out-question", "MenuScr"},
                     {"signed-out", "ServerListScreen"},
                     {"sign-in-again", "LoginScr"},
                     {"signed-in-again", "MenuScr"},
                 },
                 run.folder, run.out);
    if (HasFatalFailure()) return;
    auto owns = [](const Status& s, int cls) {
        return s["owned"].size() == 10 && s["owned"][size_t(cls)] == '1';
    };

    // Class 5: locked, then owned for its price in lượng, then the class in use with its own outfit.
    const Status& menu = seen.at("menu");
    EXPECT_EQ(menu.number("xu"), kStartXu);
    EXPECT_EQ(menu.number("luong"), kStartLuong);
    EXPECT_EQ(menu["owned"], "1110000000") << "the three free classes";
    EXPECT_FALSE(owns(seen.at("locked-class"), kBoughtClass));
    EXPECT_TRUE(owns(seen.at("class-bought"), kBoughtClass));
    EXPECT_EQ(seen.at("class-bought").number("luong"), kStartLuong - kClassLuong);
    EXPECT_EQ(seen.at("class-bought").number("xu"), kStartXu);
    EXPECT_EQ(seen.at("class-chosen").number("gun"), kBoughtClass);
    EXPECT_NE(seen.at("class-chosen")["worn"], menu["worn"]) << "the new class wears its own pieces";

    // Five points into the first ability: pending on the screen, then spent.
    EXPECT_EQ(seen.at("level").number("points"), kStartPoints);
    const std::vector<int64_t> before = seen.at("level").numbers("ab");
    ASSERT_EQ(before.size(), 5u);
    const Status& spent = seen.at("sign-out-question");
    EXPECT_EQ(spent.number("points"), 0);
    std::vector<int64_t> expected = before;
    expected[0] += kStartPoints;
    EXPECT_EQ(spent.numbers("ab"), expected);

    // Signed in again: the class, the points, the abilities, the outfit and the money as left.
    const Status& again = seen.at("signed-in-again");
    for (const char* field : {"gun", "owned", "points", "ab", "worn", "xu", "luong"})
        EXPECT_EQ(again[field], spent[field]) << field;

    // The server's stored world says the same.
    const std::optional<StoredAccount> account = stored("minh");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->luong, kStartLuong - kClassLuong);
    EXPECT_EQ(account->xu, kStartXu);
    EXPECT_EQ(account->gun, kBoughtClass);
    EXPECT_EQ(account->classes, 0b100111u);
    EXPECT_EQ(account->points, 0);
    EXPECT_EQ(account->abilities, expected);
    EXPECT_EQ(account->worn.at(kBoughtClass), again.numbers("worn"));

    // Every request was answered: bought (74), chosen (69), points (98), signed out (-4) and a
    // second login on a new connection.
    const std::vector<int> sent = commandsOf(run.log);
    for (int command : {74, 69, 98, -4}) EXPECT_EQ(count(sent, command), 1) << "command " << command;
    EXPECT_EQ(count(sent, 1), 2) << "two logins";
    EXPECT_NE(run.log.find("signed out"), std::string::npos);
    EXPECT_EQ(std::regex_search(run.log, std::regex("logged in as minh[\\s\\S]*logged in as minh")), true);
}

TEST_F(WholeGameTest, RewardAndSocialScreensFromTheMenu) {
    HttpCatcher web;
    const Run run = playTheRewardScreens(web);
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen,
                 {
                     {"menu", "MenuScr"},
                     {"wheel", "LuckyGame"},
                     {"wheel-result", "LuckyGame"},
                     {"clan-ranking", "ClanScreen"},
                     {"clan-page", "ClanScreen"},
                     {"clan-members", "ListScr"},
                     {"clan-again", "ClanScreen"},
                     {"contributed", "ClanScreen"},
                     {"missions", "MissionScreen"},
                     {"mission-claimed", "MissionScreen"},
                     {"achievements", "ArchivementScr"},
                     {"topup", "MoneyScr"},
                     {"card-serial", "MoneyScr"},
                     {"card-taken", "MoneyScr"},
                     {"topup-leave", "MoneyScr"},
                 },
                 run.folder, run.out);
    if (HasFatalFailure()) return;
    const std::vector<int> sent = commandsOf(run.log);

    // The spin ended in its result, shown over the wheel: the stake taken, the drawn prize paid.
    EXPECT_EQ(seen.at("wheel-result")["dialog"], "1");
    std::smatch drawn;
    ASSERT_TRUE(
        std::regex_search(run.log, drawn, std::regex("wheel sector ([0-9]) \\(type ([0-9]), ([0-9]+)\\)")));
    const int64_t prizeXu = drawn[2] == "1" ? std::stoll(drawn[3]) : 0;
    const int64_t xuBefore = *seen.at("wheel").number("xu");
    EXPECT_EQ(xuBefore, kStartXu);
    EXPECT_EQ(seen.at("wheel-result").number("xu"), xuBefore - kWheelXu + prizeXu) << "sector " << drawn[1];
    EXPECT_EQ(count(sent, 110), 1);

    // The clan page of the own clan, then its funds and the own purse after a contribution.
    for (int command : {116, 117, 118}) EXPECT_EQ(count(sent, command), 1) << "command " << command;
    const Status& page1 = seen.at("clan-again");
    const Status& paid = seen.at("contributed");
    EXPECT_EQ(paid.number("clanxu"), *page1.number("clanxu") + kContribution);
    EXPECT_EQ(paid.number("xu"), *page1.number("xu") - kContribution);
    EXPECT_EQ(count(sent, -21), 1);

    // The mission's reward raised the money; the achievements page came from the own record (34).
    // (The money follows the list: it is read after the next request's answer.)
    EXPECT_GT(*seen.at("achievements").number("xu"), *seen.at("missions").number("xu"));
    EXPECT_GE(count(sent, -23), 2);
    EXPECT_GE(count(sent, 34), 1);

    // The card through 77 paid its lượng; the web row's page was asked for with the own name before
    // the game ended.
    EXPECT_EQ(seen.at("card-taken").number("luong"), *seen.at("topup").number("luong") + kCardLuong);
    EXPECT_EQ(count(sent, 77), 1);
    EXPECT_NE(run.log.find("card taken"), std::string::npos);
    EXPECT_EQ(count(sent, 122), 1);
    EXPECT_FALSE(seen.count("not-left")) << "the web row's link ends the game";
    const std::vector<std::string> asked = web.requests();
    EXPECT_EQ(asked, std::vector<std::string>{"GET /nap?game=4&username=lan HTTP/1.1"});

    // The server's stored world: the purse, the clan contribution, the claimed mission.
    const std::optional<StoredAccount> account = stored("lan");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->xu, seen.at("exit").number("xu"));
    EXPECT_EQ(account->luong, seen.at("exit").number("luong"));
    EXPECT_EQ(account->clanXu, kContribution);
    EXPECT_EQ(std::count_if(account->missionTaken.begin(), account->missionTaken.end(),
                            [](const auto& m) { return m.second; }),
              1);
}

// ---- In a window --------------------------------------------------------------------------------

// The same scripts in a real window under a virtual X display, on the wall clock: every frame takes
// its real time, so what a headless run steps through at once is seen as a player sees it (the
// battle's result caption before the gift boxes replace it, the wheel turning and coming to rest).
// The screenshots are what the window showed.
class WholeGameInAWindowTest : public WholeGameTest {
protected:
    void SetUp() override {
        WholeGameTest::SetUp();
        inWindow = true;
        for (const char* tool : {"xvfb-run", "Xvfb", "xauth"}) {
            if (vk2test::runToEnd({"sh", "-c", std::string("command -v ") + tool + " >/dev/null"}) != 0)
                GTEST_SKIP() << tool
                             << " is not installed (scripts/setup installs xvfb and xauth): no window run";
        }
    }
};

TEST_F(WholeGameInAWindowTest, BattleToItsResultAndTheGiftBoxes) {
    const Run run = play("whole-game", wholeGameScript(runFolder("whole-game"), "hoa", "Mat-khau-9"));
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen,
                 withTheGiftBoxes({
                     {"menu", "MenuScr"},
                     {"bots", "PrepareScr"},
                     {"battle", "GameScr"},
                     {"result", "GameScr"},
                 }),
                 run.folder, run.out);
    if (HasFatalFailure()) return;
    const std::string result = seen.at("result")["result"];
    EXPECT_TRUE(result == "win" || result == "lose" || result == "draw") << result;
    EXPECT_EQ(count(commandsOf(run.log), -17), 3) << "the gift boxes asked for, one opened, done";
}

TEST_F(WholeGameInAWindowTest, LuckyWheelAndTheOtherRewardScreens) {
    HttpCatcher web;
    const Run run = playTheRewardScreens(web);
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen,
                 {
                     {"wheel", "LuckyGame"},
                     {"wheel-spinning", "LuckyGame"},
                     {"wheel-result", "LuckyGame"},
                     {"contributed", "ClanScreen"},
                     {"mission-claimed", "MissionScreen"},
                     {"achievements", "ArchivementScr"},
                     {"card-taken", "MoneyScr"},
                     {"topup-leave", "MoneyScr"},
                 },
                 run.folder, run.out);
    if (HasFatalFailure()) return;
    // Still turning a moment after the finger lifted; at rest under its result afterwards.
    EXPECT_EQ(seen.at("wheel-spinning")["dialog"], "0");
    EXPECT_EQ(seen.at("wheel-result")["dialog"], "1");
    EXPECT_EQ(count(commandsOf(run.log), 110), 1);
    EXPECT_EQ(web.requests(), std::vector<std::string>{"GET /nap?game=4&username=lan HTTP/1.1"});
}

// The record the client keeps a set's pack in, and the CRC of the set the client's index holds.
std::string vipRecord(const fs::path& clientData, int set) {
    return readFile(clientData / "rms" / ("vip_" + std::to_string(set)));
}

std::map<int, int32_t> indexCrcs(const Status& s) {
    std::map<int, int32_t> crcs;
    std::istringstream in(s["vippacks"]);
    for (std::string part; std::getline(in, part, ',');) {
        const size_t colon = part.find(':');
        if (colon != std::string::npos)
            crcs[std::stoi(part.substr(0, colon))] = int32_t(std::stoll(part.substr(colon + 1)));
    }
    return crcs;
}

int vipFetches(const std::string& log) {
    const std::vector<int> sent = commandsOf(log);
    return int(count(sent, -67));
}

// Set 1's battle colours as they land on the battle's sky, ground and smoke: its ribbon and trail
// are cyan (green well above red, unlike the sky's blue); its sparks are light and cool (blue well
// above red), whatever they fly over, unlike the sky's own colour.
bool setOneCyan(uint32_t rgba) {
    const int r = int(rgba >> 24), g = int(rgba >> 16 & 0xFF), b = int(rgba >> 8 & 0xFF);
    return b >= 200 && g >= 180 && g - r >= 75;
}
std::function<bool(uint32_t)> setOneSpark(uint32_t sky) {
    return [sky](uint32_t rgba) {
        const int r = int(rgba >> 24), g = int(rgba >> 16 & 0xFF), b = int(rgba >> 8 & 0xFF);
        const int fromSky = std::abs(r - int(sky >> 24)) + std::abs(g - int(sky >> 16 & 0xFF)) +
                            std::abs(b - int(sky >> 8 & 0xFF));
        return b >= 170 && b - r >= 25 && g >= 150 && fromSky > 30;
    };
}
// The deep orange of the burst's flame puffs.
bool flameOrange(uint32_t rgba) {
    const int r = int(rgba >> 24), g = int(rgba >> 16 & 0xFF), b = int(rgba >> 8 & 0xFF);
    return r >= 0xE0 && g >= 0x30 && g <= 0x90 && b <= 0x50;
}

// The pixels of a colour family within `radius` window pixels of a point of a screenshot.
int pixelsNear(const gdx::Pixmap& image, std::pair<int, int> at, int radius,
               const std::function<bool(uint32_t)>& family) {
    int n = 0;
    for (int y = at.second - radius; y <= at.second + radius; ++y)
        for (int x = at.first - radius; x <= at.first + radius; ++x)
            if ((x - at.first) * (x - at.first) + (y - at.second) * (y - at.second) <= radius * radius &&
                family(image.getPixel(x, y)))
                ++n;
    return n;
}

// The commonest colour of the upper half of a battle's screenshot: its sky.
uint32_t skyOf(const gdx::Pixmap& image) {
    std::map<uint32_t, int> seen;
    for (int y = 200; y < image.getHeight() / 2; y += 4)
        for (int x = 0; x < image.getWidth(); x += 4) ++seen[image.getPixel(x, y)];
    return std::max_element(seen.begin(), seen.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The window pixel of a status field "SET:X,Y" (game pixels of the view) of set `set`; nullopt when
// the field is absent or of another set.
std::optional<std::pair<int, int>> windowPoint(const Status& s, const std::string& field, int set) {
    std::smatch m;
    const std::string text = s[field];
    if (!std::regex_match(text, m, std::regex("([0-9]+):(-?[0-9]+),(-?[0-9]+)")) || std::stoi(m[1]) != set)
        return std::nullopt;
    return std::pair{Layout::kZoom * std::stoi(m[2]), Layout::kZoom * std::stoi(m[3])};
}

// A computer player's shot in set 1's colours: in flight, its ribbon and trail around it; a tenth
// of a second after its end, the burst's sparks and flames where it ended (the flames' orange may
// be the game's own explosion's too; the cool sparks are the set's alone).
void expectSetOneShotOnScreen(const std::map<std::string, Status>& seen, const fs::path& shots) {
    const auto shot = [&](const char* stage) {
        return gdx::Pixmap::fromFile(shots / (seen.at(stage)["stage"] + ".png"));
    };
    const auto flying = windowPoint(seen.at("bot-flying"), "vipshot", 1);
    const auto boom = windowPoint(seen.at("bot-boom"), "vipboom", 1);
    ASSERT_TRUE(flying && boom) << seen.at("bot-flying")["vipshot"] << " " << seen.at("bot-boom")["vipboom"];
    const gdx::Pixmap inFlight = shot("bot-flying"), burst = shot("bot-boom");
    const auto sparks = setOneSpark(skyOf(shot("battle")));
    constexpr int kAround = 40;
    const int ribbon = pixelsNear(inFlight, *flying, kAround, setOneCyan);
    const int lights = pixelsNear(burst, *boom, kAround, sparks);
    const int flames = pixelsNear(burst, *boom, kAround, flameOrange);
    EXPECT_GE(ribbon, 60) << "set 1's ribbon and trail at " << flying->first << "," << flying->second;
    EXPECT_GE(lights, 20) << "set 1's sparks at " << boom->first << "," << boom->second;
    EXPECT_GE(flames, 30) << "the burst's flames at " << boom->first << "," << boom->second;
    std::printf("set 1 on screen: ribbon %d, sparks %d, flames %d\n", ribbon, lights, flames);
}

TEST_F(WholeGameTest, VipSetsOfTheRoomAreFetchedOnceKeptAndFetchedAgainWhenChanged) {
    // The client keeps the server list of its last run: every run finds the server on the same ports.
    const FreePorts ports = freePorts();
    const std::vector<std::string> fixed = {"--port", std::to_string(ports.game), "--http-port",
                                            std::to_string(ports.http)};
    std::vector<std::string> changedPack = fixed;
    changedPack.push_back("--vip-alt");

    // First run: the own set 2, the first bot's set 1 and the second bot's skin set 20 are each
    // fetched once and kept, and a battle is fought.
    const std::vector<int> worn = {1, 2, 20};
    const Run first = play("vip-first", vipScript(runFolder("vip-first"), true), fixed);
    std::map<std::string, Status> seen = statusLines(first.out);
    expectStages(seen,
                 {{"menu", "MenuScr"},
                  {"room", "PrepareScr"},
                  {"bots", "PrepareScr"},
                  {"packs", "PrepareScr"},
                  {"battle", "GameScr"},
                  {"flying-1", "GameScr"},
                  {"shot-1", "GameScr"},
                  {"bot-flying", "GameScr"},
                  {"bot-boom", "GameScr"}},
                 runFolder("vip-first"), first.out);
    if (HasFatalFailure()) return;
    expectSetOneShotOnScreen(seen, runFolder("vip-first"));
    EXPECT_EQ(seen.at("menu")["vip"], "1") << "the sample account wears its set";
    EXPECT_EQ(vipFetches(first.log), int(worn.size())) << "one fetch per set";
    const std::map<int, int32_t> crcs = indexCrcs(seen.at("packs"));
    for (int set : worn) {
        ASSERT_TRUE(crcs.count(set)) << set << " in " << seen.at("packs")["vippacks"];
        const std::string record = vipRecord(work / "client", set);
        ASSERT_FALSE(record.empty()) << "vip_" << set;
        EXPECT_EQ(crc32(record), crcs.at(set))
            << "the record of set " << set << " is the pack the index names";
    }
    const std::string set2 = vipRecord(work / "client", 2);

    // Second run: every pack comes from the records, nothing is asked for.
    const Run second = play("vip-second", vipScript(runFolder("vip-second"), false), fixed);
    seen = statusLines(second.out);
    ASSERT_TRUE(seen.count("packs"));
    EXPECT_EQ(indexCrcs(seen.at("packs")), crcs);
    EXPECT_EQ(vipFetches(second.log), 0);

    // Third run, the server's set 2 in its other colours: set 2 alone is fetched again and kept.
    const Run third = play("vip-changed", vipScript(runFolder("vip-changed"), false), changedPack);
    seen = statusLines(third.out);
    ASSERT_TRUE(seen.count("packs"));
    const std::map<int, int32_t> changed = indexCrcs(seen.at("packs"));
    EXPECT_EQ(vipFetches(third.log), 1);
    ASSERT_EQ(changed.size(), crcs.size()) << seen.at("packs")["vippacks"];
    for (int set : worn) {
        ASSERT_TRUE(changed.count(set)) << set;
        if (set != 2) {
            EXPECT_EQ(changed.at(set), crcs.at(set)) << set;
        }
    }
    EXPECT_NE(changed.at(2), crcs.at(2));
    const std::string refetched = vipRecord(work / "client", 2);
    EXPECT_NE(refetched, set2);
    EXPECT_EQ(crc32(refetched), changed.at(2));
}

// The crystal skin's colours on the battle's sky: the trail's head is ice (a pale cyan, green and
// blue far above red), its beads a deeper blue than the sky; the burst's shards alternate ice and
// violet (red well above green).
bool crystalIce(uint32_t rgba) {
    const int r = int(rgba >> 24), g = int(rgba >> 16 & 0xFF), b = int(rgba >> 8 & 0xFF);
    return r >= 170 && g >= 225 && b >= 245 && g - r >= 30;
}
bool crystalBead(uint32_t rgba) {
    const int r = int(rgba >> 24), g = int(rgba >> 16 & 0xFF), b = int(rgba >> 8 & 0xFF);
    return r <= 110 && g >= 150 && g <= 200 && b >= 225;
}
bool crystalViolet(uint32_t rgba) {
    const int r = int(rgba >> 24), g = int(rgba >> 16 & 0xFF), b = int(rgba >> 8 & 0xFF);
    return b >= 220 && r >= 140 && r <= 200 && r - g >= 30;
}

TEST_F(WholeGameInAWindowTest, ACrystalSkinShotFliesWithItsTrailAndBurstsInItsShards) {
    const Run run = play("skin-shot", skinShotScript(runFolder("skin-shot")));
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(
        seen,
        {{"menu", "MenuScr"}, {"battle", "GameScr"}, {"skin-flying", "GameScr"}, {"skin-boom", "GameScr"}},
        run.folder, run.out);
    if (HasFatalFailure()) return;
    EXPECT_EQ(seen.at("menu")["vip"], "1") << "the sample account wears its skin";
    const auto flying = windowPoint(seen.at("skin-flying"), "vipshot", 20);
    const auto boom = windowPoint(seen.at("skin-boom"), "vipboom", 20);
    ASSERT_TRUE(flying && boom) << seen.at("skin-flying")["vipshot"] << " "
                                << seen.at("skin-boom")["vipboom"];
    const auto shot = [&](const char* stage) {
        return gdx::Pixmap::fromFile(run.folder / (seen.at(stage)["stage"] + ".png"));
    };
    // In flight: the ice head over the projectile itself and the beads a step or more behind it, a
    // step being up to 50 window pixels at full speed. As it bursts: the shards where it ended.
    const gdx::Pixmap inFlight = shot("skin-flying"), burst = shot("skin-boom");
    const int head = pixelsNear(inFlight, *flying, 12, crystalIce);
    const int beads = pixelsNear(inFlight, *flying, 100, crystalBead);
    const int shards = pixelsNear(burst, *boom, 40, crystalViolet);
    EXPECT_GE(head, 40) << "the trail's head at " << flying->first << "," << flying->second;
    EXPECT_GE(beads, 30) << "the trail's beads behind " << flying->first << "," << flying->second;
    EXPECT_GE(shards, 8) << "the burst's shards at " << boom->first << "," << boom->second;
    std::printf("set 20 in a window: head %d, beads %d, shards %d\n", head, beads, shards);
}

// ---- A hostile pack -----------------------------------------------------------------------------

// The server's packs folder (the generated one copied into `dir`) with set 1's pack asking for
// `orbs` orbs (the generated pack has five), its index CRC following.
void packsWithOrbs(const fs::path& dir, int orbs) {
    fs::copy(fs::path(VK2_RES_DIR_BUILD) / "server", dir, fs::copy_options::recursive);
    const fs::path set1 = dir / "vip" / "set1.vpk";
    std::string pack = readFile(set1);
    const size_t length = size_t(uint8_t(pack[6])) << 8 | uint8_t(pack[7]);
    std::string json = pack.substr(8, length);
    const size_t at = json.find("\"orbN\":5,");
    ASSERT_NE(at, std::string::npos) << json;
    json.replace(at, 9, "\"orbN\":" + std::to_string(orbs) + ",");
    pack = pack.substr(0, 6) + char(json.size() >> 8) + char(json.size() & 0xFF) + json +
           pack.substr(8 + length);
    std::ofstream(set1, std::ios::binary) << pack;
}

// The sample VIP account in a room with the two computer players (set 1 and the skin set 20) and
// a battle of two own turns, the computer players firing between them.
std::string hostileSetScript(const fs::path& shots) {
    Script s(shots);
    reachTheLoginScreen(s);
    signIn(s, "vip", "vip123", "menu");
    toARoomWithTwoBots(s);
    s.wait("vippack 2").wait("vippack 20").pause(60).stage("packs");
    s.wait("nodialog").key("F2").wait("screen GameScr").pause(60).stage("battle");
    for (int turn = 1; turn <= 2; ++turn) {
        s.wait("turn", 180).pause(5).stage("turn-" + std::to_string(turn));
        s.key("Up", 12).key("Enter", 40).pause(20).stage("shot-" + std::to_string(turn));
    }
    s.pause(5).exit();
    return s.text();
}

// A server whose set 1 asks for 200,000 orbs (drawn per avatar and frame, that would take a second
// a frame): the client refuses the set with a line that says why, in its log and on the terminal,
// and goes on drawing and playing at its pace, the other sets shown; the set is fetched once, and
// never tried again from the server while its pack is kept.
TEST_F(WholeGameInAWindowTest, ASetBeyondItsBoundsIsRefusedAndTheBattleGoesOn) {
    const fs::path packs = work / "packs";
    packsWithOrbs(packs, 200000);
    if (HasFatalFailure()) return;
    const Run run =
        play("hostile-set", hostileSetScript(runFolder("hostile-set")), {"--packs-dir", packs.string()});
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen,
                 {{"menu", "MenuScr"},
                  {"packs", "PrepareScr"},
                  {"battle", "GameScr"},
                  {"turn-1", "GameScr"},
                  {"turn-2", "GameScr"},
                  {"shot-2", "GameScr"}},
                 run.folder, run.out);
    if (HasFatalFailure()) return;
    for (const auto& [stage, status] : seen) {
        const std::map<int, int32_t> held = indexCrcs(status);
        EXPECT_FALSE(held.count(1)) << stage << ": set 1 is never loaded";
    }
    const std::map<int, int32_t> held = indexCrcs(seen.at("battle"));
    EXPECT_TRUE(held.count(2) && held.count(20)) << seen.at("battle")["vippacks"];
    const std::string why = "VIP pack of set 1 refused: 200000 orbs (\"orbN\")";
    EXPECT_NE(readFile(run.folder / "vukovorq2" / "client.log").find(why), std::string::npos);
    EXPECT_NE(run.err.find(why), std::string::npos) << run.err;
    EXPECT_EQ(vipFetches(run.log), 3) << "sets 1, 2 and 20, once each";
    EXPECT_EQ(vipRecord(work / "client", 1).size(), fs::file_size(packs / "vip" / "set1.vpk"))
        << "kept as the server sent it";
    std::printf(
        "a window with set 1 refused: %s frames a second in the room, %s in the battle, %s at turn 2\n",
        seen.at("packs")["fps"].c_str(), seen.at("battle")["fps"].c_str(), seen.at("turn-2")["fps"].c_str());
}

// ---- Shops ------------------------------------------------------------------------------------

// From the menu: the second class chosen, then in the equipment shop the third piece of that class
// (entry 7 of the server's list: class 1's armour "Áo bạc 2", id 121) bought for lượng; back at the
// shop rows.
void chooseClassOneAndBuyItsArmour(Script& s) {
    // "BẮT ĐẦU", its second row "CHỌN NHÂN VẬT": the next class, chosen.
    s.key("Enter").wait("text \"CHỌN NHÂN VẬT\"").pause(10).key("Down").key("Enter");
    s.wait("screen ChangePlayerCSr").pause(30).key("Right").pause(30).stage("class").key("Enter");
    // The selector closes on the server's agreement (69), to the menu.
    s.wait("got 69").wait("screen MenuScr").pause(10).key("F2").wait("screen MenuScr").pause(30);
    // "CỬA HÀNG", its second row "TRANG BỊ": the third piece, its "Menu", "Mua bằng lượng", one.
    s.key("Down").key("Enter").wait("text \"ĐỒ ĐẶC BIỆT\"").pause(10).key("Down").key("Enter");
    s.wait("got 103").wait("screen ShopEquipment").pause(10).stage("equip-shop");
    s.key("Right").key("Right").pause(5).key("Enter").pause(10).key("Down").key("Enter");
    s.wait("text \"Mua nhiều Áo bạc 2 (tối đa 3)\"").pause(5).stage("equip-quantity").key("Enter");
    s.wait("text \"Bạn có chắc muốn mua với giá 30 lượng\"").pause(5).stage("equip-confirm").key("Enter");
    s.wait("text \"Đã mua 1 Áo bạc 2 với giá 30 lượng.\"").pause(10).stage("equip-bought").key("Enter");
    s.wait("nodialog").key("F2").wait("screen MenuScr").pause(30);
}

// The armour bought as above, then twelve blue stones bought for xu in the special shop, the
// quantity typed into the question.
std::string shopsScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    chooseClassOneAndBuyItsArmour(s);
    // The next row, "ĐỒ ĐẶC BIỆT": the first good, its "Menu", "Mua bằng xu", 12 typed.
    s.key("Down").key("Enter").wait("got -3").wait("screen ShopLinhTinh").pause(10).stage("special-shop");
    s.key("Enter").pause(10).key("Down").key("Enter").wait("text \"Mua nhiều Đá xanh (tối đa 20)\"");
    // The question's field opens the text input, whose Enter gives the field 12; Enter again is OK.
    s.pause(10)
        .tap(360, 840)
        .wait("input", 30)
        .key("Delete")
        .typeInto(360, 840, 0, "12")
        .pause(5)
        .key("Enter");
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
    s.key("Down")
        .key("Enter")
        .wait("text \"ĐỒ ĐẶC BIỆT\"")
        .pause(10)
        .key("Down")
        .key("Down")
        .key("Down")
        .key("Enter");
    s.wait("screen ShopBietDoi").wait("nodialog").pause(20).stage("clan-shop");
    s.key("Enter").pause(10).key("Down").key("Enter");
    s.wait("text \"Bạn có chắc không ?\"").pause(5).stage("clan-question");
    s.key("Enter", 1).key("Enter", 1).now().stage("clan-yes-twice");
    // The answer (a text, then the balance) may come before the second yes, which then closes the
    // text: the purchase is awaited by its balance, whichever box the second yes met.
    s.wait("luong 0").pause(60).stage("clan-bought").exit();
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

// The lines the server keeps of account `name` in its database (storedText): its own line (id,
// name, contact, hash, xu, lượng, class) and the "+" lines after it.
std::vector<std::vector<std::string>> storedLines(const fs::path& file, const std::string& name) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(storedText(file));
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
    const Run run = play("shops", shopsScript(runFolder("shops"), "mai", "Mat-khau-9"));
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen,
                 {
                     {"class", "ChangePlayerCSr"},
                     {"equip-shop", "ShopEquipment"},
                     {"equip-quantity", "ShopEquipment"},
                     {"equip-confirm", "ShopEquipment"},
                     {"equip-bought", "ShopEquipment"},
                     {"special-shop", "ShopLinhTinh"},
                     {"special-confirm", "ShopLinhTinh"},
                     {"special-bought", "ShopLinhTinh"},
                     {"special-after", "ShopLinhTinh"},
                 },
                 run.folder, run.out);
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
    const fs::path database = work / "server" / localserver::AccountStore::kDatabaseFile;
    const auto lines = storedLines(database, "mai");
    ASSERT_FALSE(lines.empty());
    ASSERT_GE(lines[0].size(), 7u);
    EXPECT_EQ(lines[0][4], "4000");
    EXPECT_EQ(lines[0][5], "70");
    EXPECT_EQ(lines[0][6], "1") << "the class in use";
    const bool armour = std::any_of(lines.begin(), lines.end(), [](const std::vector<std::string>& l) {
        return l.size() == 8 && l[1] == "piece" && l[3] == "1" && l[4] == "2" && l[5] == "121" &&
               l[6] != "-1";
    });
    EXPECT_TRUE(armour) << storedText(database);
    EXPECT_TRUE(holds(lines, {"+", "material", "1", "22"}));
}

TEST_F(WholeGameTest, ClanShopSendsOnePurchaseForAQuestionAnsweredYesTwice) {
    const Run run = play("clan-shop", clanShopScript(runFolder("clan-shop"), "tuan", "Mat-khau-9"));
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen,
                 {
                     {"clan-shop", "ShopBietDoi"},
                     {"clan-question", "ShopBietDoi"},
                     {"clan-yes-twice", "ShopBietDoi"},
                     {"clan-bought", "ShopBietDoi"},
                 },
                 run.folder, run.out);
    if (HasFatalFailure()) return;
    // The list closed the menu's wait box; the second yes met the wait box or the answer's text,
    // never the question again (one purchase below).
    EXPECT_EQ(seen.at("clan-shop")["dialog"], "0");
    EXPECT_EQ(seen.at("clan-bought")["luong"], "0");

    // The list asked for once and one purchase: -12 [B 1][B 1 lượng][B item 1].
    const int client = clientOf(run.log);
    ASSERT_NE(client, -1);
    EXPECT_EQ(payloadSizes(run.log, client, -12), (std::vector<int>{1, 3}));
    const auto lines = storedLines(work / "server" / localserver::AccountStore::kDatabaseFile, "tuan");
    ASSERT_FALSE(lines.empty());
    ASSERT_GE(lines[0].size(), 6u);
    EXPECT_EQ(lines[0][4], "10000");
    EXPECT_EQ(lines[0][5], "0") << "the flag's 100 lượng, paid once";
    EXPECT_TRUE(holds(lines, {"+", "clangood", "1"}));
}

TEST_F(WholeGameTest, BagCombinesCraftsAndSellsAfterTheServersQuestions) {
    const Run run = play("bag", bagScript(runFolder("bag"), "kho", "Mat-khau-9"));
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen,
                 {
                     {"bag", "Inventory"},
                     {"bag-count", "Inventory"},
                     {"bag-marked", "Inventory"},
                     {"combine-question", "Inventory"},
                     {"combined", "Inventory"},
                     {"formula", "FomulaScreen"},
                     {"crafted-text", "FomulaScreen"},
                     {"crafted-formula", "FomulaScreen"},
                     {"crafted", "Inventory"},
                     {"sell-marked", "Inventory"},
                     {"sale-question", "Inventory"},
                     {"sold", "Inventory"},
                 },
                 run.folder, run.out);
    if (HasFatalFailure()) return;
    EXPECT_EQ(seen.at("bag-count")["dialog"], "1");
    EXPECT_EQ(seen.at("combine-question")["dialog"], "1");
    EXPECT_EQ(seen.at("sale-question")["dialog"], "1");
    EXPECT_EQ(seen.at("sold")["dialog"], "0");
    EXPECT_EQ(seen.at("crafted-text")["dialog"], "1");
    EXPECT_EQ(seen.at("crafted-formula")["dialog"], "0");
    EXPECT_EQ(seen.at("sold-text")["dialog"], "1");
    // Fifteen pieces and three materials; the combination keeps the count (its update removes five of
    // material 1, which must not take the piece the server gave the first key); the craft uses up
    // the plain gun and the last Đá xanh and adds the better gun; the sale takes it for 1000 xu.
    EXPECT_EQ(seen.at("bag")["bag"], "18");
    EXPECT_EQ(seen.at("combined")["bag"], "18");
    EXPECT_EQ(seen.at("crafted")["bag"], "17");
    // The plain gun was worn: the client takes it off as the server does, at once.
    EXPECT_EQ(seen.at("combined").numbers("worn").at(0), 1000);
    EXPECT_EQ(seen.at("crafted").numbers("worn").at(0), -1);
    EXPECT_EQ(seen.at("sold")["bag"], "16");
    EXPECT_EQ(std::stoll(seen.at("sold")["xu"]), std::stoll(seen.at("sale-question")["xu"]) + 1000);
    ASSERT_TRUE(seen.count("signed-in-again"));
    for (const char* field : {"bag", "xu", "luong"})
        EXPECT_EQ(seen.at("signed-in-again")[field], seen.at("sold")[field]) << field;
    ASSERT_TRUE(seen.count("exit"));

    const int client = clientOf(run.log);
    ASSERT_NE(client, -1);
    const std::vector<int> sent = commandsOf(run.log, client);
    // Each change is asked, then confirmed: the combination, the formula list and its craft, the sale.
    EXPECT_EQ(count(sent, 17), 2);
    EXPECT_EQ(count(sent, -18), 2);
    EXPECT_EQ(count(sent, 104), 2);

    // The server's stored world says the same: the money after the sale; fourteen pieces, the
    // plain gun crafted away from the class-0 outfit and the crafted one sold; one Đá đỏ of the two
    // and the formula left, no Đá xanh.
    const std::optional<StoredAccount> account = stored("kho");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->xu, seen.at("sold").number("xu"));
    EXPECT_EQ(account->pieceIds.size(), 14u);
    EXPECT_EQ(account->worn.at(0).at(0), -1);
    EXPECT_EQ(account->materials, (std::map<int, int64_t>{{2, 1}, {10, 1}}));
}

// ---- The password change ---------------------------------------------------------------------

// A new player registers (the register link tapped aside, so "Nhớ" stays unticked), signs out and in
// again with "Nhớ" ticked, changes the password from "XEM THÔNG TIN", "ĐỔI PASSWORD" (old, new, new
// again) and signs out. The next login form comes up with the intro, which F2 skips, and F2 is
// pressed once more as the form shows; then "Đăng nhập" alone: the form holds the remembered name
// whole and the new password.
std::string passwordChangeScript(const fs::path& shots, const std::string& name, const std::string& oldPass,
                                 const std::string& newPass) {
    Script s(shots);
    registerAndReachTheMenu(s, name, oldPass, Layout::kRegisterLinkAside);
    s.key("F2").wait("dialog").pause(10).key("Enter");
    s.wait("screen ServerListScreen").wait("text \"(đăng ký)\"").pause(10);
    s.tap(Layout::kServerRow2[0], Layout::kServerRow2[1]).pause(10).key("Enter");
    s.wait("text \"Đăng nhập\"").pause(20).stage("sign-in");
    s.pause(30).typeInto(Layout::kLoginName[0], Layout::kLoginName[1], 1, name, 24);
    s.pause(30).typeInto(Layout::kLoginPassword[0], Layout::kLoginPassword[1], 2, oldPass, 24);
    s.pause(10).tap(Layout::kRememberBox[0], Layout::kRememberBox[1]).pause(10).stage("remembered");
    s.key("Enter").wait("got 125", 120).wait("screen MenuScr", 120).pause(20).stage("signed-in");
    for (int i = 0; i < 5; ++i) s.key("Down");
    s.key("Enter").wait("text \"ĐỔI PASSWORD\"").pause(10);
    for (int i = 0; i < 6; ++i) s.key("Down");
    s.key("Enter");
    for (const std::string& entry : {oldPass, newPass, newPass}) answerGameDialog(s, entry);
    s.wait("text \"Đổi mật khẩu thành công.\"").pause(10).stage("password-changed").key("Enter");
    s.wait("nodialog").pause(20).key("F2").pause(20).key("F2").wait("dialog").pause(10).key("Enter");
    s.wait("screen ServerListScreen").wait("text \"(đăng ký)\"").pause(10);
    s.tap(Layout::kServerRow2[0], Layout::kServerRow2[1]).pause(10).key("Enter");
    s.wait("text \"Qua nhanh\"").pause(10).key("F2").wait("text \"Đăng nhập\"").now().key("F2");
    s.wait("text \"" + name + "\"", 10).pause(60).stage("form-as-it-comes").key("Enter");
    s.wait("got 125", 120).wait("screen MenuScr", 120).pause(20).stage("signed-in-again");
    s.pause(5).exit();
    return s.text();
}

TEST_F(WholeGameTest, APasswordChangedFromTheMenuSignsInFromTheLoginFormAsItComesUp) {
    const std::string name = "newbie01";
    const Run run =
        play("password", passwordChangeScript(runFolder("password"), name, "Mat-khau-9", "Moi-mat-khau-7"));
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen,
                 {
                     {"menu", "MenuScr"},
                     {"sign-in", "LoginScr"},
                     {"remembered", "LoginScr"},
                     {"signed-in", "MenuScr"},
                     {"password-changed", "MenuScr"},
                     {"form-as-it-comes", "LoginScr"},
                     {"signed-in-again", "MenuScr"},
                 },
                 run.folder, run.out);
    if (HasFatalFailure()) return;
    EXPECT_EQ(seen.at("password-changed")["dialog"], "1");
    // Three logins, the last with the new password the form held; one change; no refusal.
    const std::vector<int> sent = commandsOf(run.log);
    EXPECT_EQ(count(sent, 1), 3);
    EXPECT_EQ(count(sent, 81), 1);
    const std::regex loggedIn("logged in as " + name + "\\b");
    EXPECT_EQ(
        std::distance(std::sregex_iterator(run.log.begin(), run.log.end(), loggedIn), std::sregex_iterator()),
        3);
    EXPECT_NE(run.log.find("password changed"), std::string::npos);
    EXPECT_EQ(run.log.find("login refused"), std::string::npos);
}

// ---- A bought piece worn ---------------------------------------------------------------------

// A new account chooses class 1 and buys its armour (as in the shops), and the run ends there.
std::string armourScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    chooseClassOneAndBuyItsArmour(s);
    s.exit();
    return s.text();
}

// The account's next run: signed in, "BẮT ĐẦU" and its fourth row "TRANG BỊ", where the bought
// armour, the newest of class 1's pieces, is the last: Left from the first wraps to it. "Chọn" puts
// it on, "Đóng" asks to save and yes saves it (102); then a sign-out and a sign-in.
std::string wearScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    reachTheLoginScreen(s, false);
    signIn(s, name, password, "menu");
    s.key("Enter").wait("text \"CHỌN NHÂN VẬT\"").pause(10).key("Down").key("Down").key("Down").key("Enter");
    s.wait("screen EquipScreen").pause(10).key("Left").wait("text \"Áo bạc 2\"").pause(10).stage("equipment");
    s.key("Enter").pause(20).stage("armour-on");
    s.key("F2").wait("dialog").pause(10).stage("save-question").key("Enter");
    s.wait("got 102").wait("screen MenuScr").wait("nodialog").pause(20).stage("saved");
    signOutAndIn(s, name, password);
    s.pause(5).exit();
    return s.text();
}

// ---- A new account's first things ------------------------------------------------------------

// A new account (level 1, class 0) buys its class's armour in the equipment shop ("CỬA HÀNG",
// "TRANG BỊ", the third piece, "Áo bạc 1", for lượng), wears it from the equipment screen and saves
// the outfit; signed out and in, it plays a battle against two computer players and opens a gift
// box after it.
std::string newcomerScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    s.key("Down").key("Enter").wait("text \"ĐỒ ĐẶC BIỆT\"").pause(10).key("Down").key("Enter");
    s.wait("got 103").wait("screen ShopEquipment").pause(10).stage("equip-shop");
    s.key("Right").key("Right").pause(5).key("Enter").pause(10).key("Down").key("Enter");
    s.wait("text \"Mua nhiều Áo bạc 1 (tối đa 3)\"").pause(5).key("Enter");
    s.wait("text \"Bạn có chắc muốn mua với giá 30 lượng\"").pause(5).key("Enter");
    s.wait("text \"Đã mua 1 Áo bạc 1 với giá 30 lượng.\"").pause(10).stage("equip-bought").key("Enter");
    // Out of the shop to the menu's "CỬA HÀNG" rows; "Đóng" closes them, and "BẮT ĐẦU" is the row
    // above.
    s.wait("nodialog").key("F2").wait("screen MenuScr").pause(30).key("F2").pause(30).key("Up");
    // "BẮT ĐẦU", its fourth row "TRANG BỊ": the armour, bought in this session, is the first of
    // class 0's pieces.
    s.key("Enter").wait("text \"CHỌN NHÂN VẬT\"").pause(10).key("Down").key("Down").key("Down").key("Enter");
    s.wait("screen EquipScreen").pause(10).wait("text \"Áo bạc 1\"").pause(10).stage("equipment");
    s.key("Enter").pause(20).stage("armour-on");
    s.key("F2").wait("dialog").pause(10).stage("save-question").key("Enter");
    s.wait("got 102").wait("screen MenuScr").wait("nodialog").pause(20).stage("saved");
    signOutAndIn(s, name, password);
    toARoomWithTwoBots(s);
    battleToTheGiftBoxes(s);
    s.pause(5).exit();
    return s.text();
}

// A status field's entries "box:type:text" ("1:2:1_Đá_đỏ"), by box.
std::map<int, std::pair<int, std::string>> giftsOf(const Status& status) {
    std::map<int, std::pair<int, std::string>> gifts;
    std::istringstream in(status["gifts"]);
    for (std::string entry; std::getline(in, entry, ';');) {
        const size_t a = entry.find(':'), b = entry.find(':', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        gifts[std::stoi(entry.substr(0, a))] = {std::stoi(entry.substr(a + 1, b - a - 1)),
                                                entry.substr(b + 1)};
    }
    return gifts;
}

// The count of material `id` in a status's "mats" field (0 when it holds none).
int64_t materialIn(const Status& status, int id) {
    const std::string field = "," + status["mats"];
    const std::string key = "," + std::to_string(id) + ":";
    const size_t at = field.find(key);
    return at == std::string::npos ? 0 : std::stoll(field.substr(at + key.size()));
}

TEST_F(WholeGameTest, ANewAccountWearsAPieceBoughtAtLevelOneAndOpensAGiftBoxAfterABattle) {
    // With this seed the battle's boxes hold a stone (1 Đá đỏ) in the second box.
    const Run run =
        play("newcomer", newcomerScript(runFolder("newcomer"), "tan", "Mat-khau-9"), {"--seed", "9"});
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen,
                 withTheGiftBoxes({
                     {"equip-bought", "ShopEquipment"},
                     {"equipment", "EquipScreen"},
                     {"armour-on", "EquipScreen"},
                     {"saved", "MenuScr"},
                     {"signed-in-again", "MenuScr"},
                     {"battle", "GameScr"},
                 }),
                 run.folder, run.out);
    if (HasFatalFailure()) return;

    // Level 1 wears the armour bought: saved in slot 2 (no level refusal stands over the screen),
    // kept over a sign-out.
    EXPECT_EQ(seen.at("armour-on")["dialog"], "0");
    const std::vector<int64_t> before = seen.at("equip-bought").numbers("worn");
    const std::vector<int64_t> worn = seen.at("saved").numbers("worn");
    ASSERT_EQ(worn.size(), 5u);
    ASSERT_EQ(before.size(), 5u);
    EXPECT_NE(worn[2], before[2]);
    for (size_t slot : {0u, 1u, 3u, 4u}) EXPECT_EQ(worn[slot], before[slot]) << slot;
    EXPECT_EQ(seen.at("signed-in-again").numbers("worn"), worn);

    // The box opened shows its prize, paid into the bag or the purse as it says.
    const auto gifts = giftsOf(seen.at("gift-opened"));
    ASSERT_EQ(gifts.size(), 1u) << seen.at("gift-opened")["gifts"];
    ASSERT_EQ(gifts.begin()->first, 1);
    const auto& [type, text] = gifts.begin()->second;
    const int64_t n = std::stoll(text);
    // What the prize paid is read once the other boxes are revealed: the server answers that
    // request after the payment's messages, so the client has handled them by then (right after
    // the box's own answer they may still be on their way on a busy machine).
    const Status& closed = seen.at("lucky-gift");
    const Status& paid = seen.at("gifts-revealed");
    if (type == 0) {
        EXPECT_EQ(text, std::to_string(n) + "_xu");
        EXPECT_EQ(*paid.number("xu"), *closed.number("xu") + n);
    } else {
        ASSERT_EQ(type, 2) << text << ": a coin or stone prize in this seed's second box";
        EXPECT_EQ(text, std::to_string(n) + "_Đá_đỏ");
        EXPECT_EQ(materialIn(paid, 2), materialIn(closed, 2) + n);
        EXPECT_EQ(paid["xu"], closed["xu"]);
    }
    // The player's connections, before and after the sign-out.
    const std::vector<int> sent = commandsOf(run.log);
    EXPECT_EQ(count(sent, -17), 3) << "the gift boxes asked for, one opened, done";
    EXPECT_EQ(count(sent, 102), 1);

    // The server's saved world holds what the client shows: the armour worn in class 0's slot 2,
    // the prize in the balance or the bag.
    const std::optional<StoredAccount> account = stored("tan");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->worn.at(0), worn);
    EXPECT_EQ(account->pieceIds.at(worn[2]), 21) << "Áo bạc 1, class 0's better armour";
    const Status& back = seen.at("back-in-room");
    EXPECT_EQ(account->xu, back.number("xu"));
    EXPECT_EQ(account->materials.count(2) ? account->materials.at(2) : 0, materialIn(back, 2));
    EXPECT_EQ(materialIn(back, 2), materialIn(paid, 2));
}

// Sets the experience of account `name` in the server's database, as the server's keeper could
// while it is stopped; the level follows from it when the server reads it.
void setExperience(const fs::path& dataDir, const std::string& name, int32_t exp) {
    localserver::AccountStore store(dataDir);
    for (const localserver::Account& a : store.all()) {
        if (a.name != name) continue;
        ASSERT_TRUE(store.change(a.id, [exp](localserver::Account& changed) -> std::optional<std::string> {
            changed.world.exp = exp;
            return std::nullopt;
        }).done());
    }
}

TEST_F(WholeGameTest, ABoughtPieceWornAndSavedIsStillWornAfterSigningOutAndIn) {
    // Two runs of one client: the second finds the server where the first did.
    const FreePorts ports = freePorts();
    const std::vector<std::string> fixed = {"--port", std::to_string(ports.game), "--http-port",
                                            std::to_string(ports.http)};
    const Run bought =
        play("armour-bought", armourScript(runFolder("armour-bought"), "vanh", "Mat-khau-9"), fixed);
    ASSERT_TRUE(statusLines(bought.out).count("exit")) << bought.err;
    std::optional<StoredAccount> account = stored("vanh");
    ASSERT_TRUE(account);
    const auto armour = std::find_if(account->pieceIds.begin(), account->pieceIds.end(),
                                     [](const auto& piece) { return piece.second == 121; });
    ASSERT_NE(armour, account->pieceIds.end()) << "Áo bạc 2 bought";
    const int64_t key = armour->first;
    ASSERT_EQ(account->gun, 1);
    ASSERT_NE(account->worn.at(1).at(2), key);

    // The armour asks for level 10: the account is raised there (9000 experience) between the runs.
    setExperience(work / "server", "vanh", 9000);
    const Run run = play("armour-worn", wearScript(runFolder("armour-worn"), "vanh", "Mat-khau-9"), fixed);
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen,
                 {
                     {"menu", "MenuScr"},
                     {"equipment", "EquipScreen"},
                     {"armour-on", "EquipScreen"},
                     {"save-question", "EquipScreen"},
                     {"saved", "MenuScr"},
                     {"signed-in-again", "MenuScr"},
                 },
                 run.folder, run.out);
    if (HasFatalFailure()) return;

    // Put on, the armour changes only the screen; saved, it is worn in slot 2 and the rest as before.
    const std::vector<int64_t> before = seen.at("menu").numbers("worn");
    ASSERT_EQ(before.size(), 5u);
    EXPECT_EQ(seen.at("armour-on").numbers("worn"), before);
    EXPECT_EQ(seen.at("save-question")["dialog"], "1");
    std::vector<int64_t> expected = before;
    expected[2] = key;
    EXPECT_EQ(seen.at("saved").numbers("worn"), expected);
    EXPECT_EQ(seen.at("signed-in-again").numbers("worn"), expected);
    EXPECT_EQ(seen.at("signed-in-again").number("gun"), 1);

    // One save (102: the five slots' keys, -1 for the unchanged ones); the server keeps the outfit.
    EXPECT_EQ(count(commandsOf(run.log), 102), 1);
    EXPECT_NE(run.log.find("-> cmd 102 (20 bytes)"), std::string::npos);
    account = stored("vanh");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->worn.at(1), expected);
}

// ---- A rented piece extended ----------------------------------------------------------------

// The account's next run, once the armour's rental has run out: "TRANG BỊ", the armour (the last
// of class 1's pieces), "Menu" and its first row "Gia hạn"; the server's question and "Có", which
// leaves a wait box until the server's text answers.
std::string extensionScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    reachTheLoginScreen(s, false);
    signIn(s, name, password, "menu");
    s.key("Enter").wait("text \"CHỌN NHÂN VẬT\"").pause(10).key("Down").key("Down").key("Down").key("Enter");
    s.wait("screen EquipScreen").pause(10).key("Left").wait("text \"Áo bạc 2\"").pause(10).stage("equipment");
    s.key("F1").wait("text \"Gia hạn\"").pause(10).stage("equipment-menu").key("Enter");
    s.wait("text \"Gia hạn Áo bạc 2\"").pause(10).stage("extension-question").key("Enter");
    s.wait("text \"Đã gia hạn Áo bạc 2\"").pause(10).stage("extension-answer").key("Enter");
    s.wait("nodialog").pause(10).stage("extended");
    s.exit();
    return s.text();
}

// The expiry of the first piece of catalogue id `id` that account `name` holds, and (with
// `expiry`) a new one for it, as the server's keeper could set while it is stopped.
int64_t pieceExpiry(const fs::path& dataDir, const std::string& name, int16_t id,
                    std::optional<int64_t> expiry = std::nullopt) {
    localserver::AccountStore store(dataDir);
    for (const localserver::Account& a : store.all()) {
        if (a.name != name) continue;
        for (const localserver::OwnedPiece& p : a.world.pieces) {
            if (p.id != id) continue;
            if (!expiry) return p.expiry;
            const int32_t key = p.key;
            const auto c = store.change(a.id, [&](localserver::Account& changed) -> std::optional<std::string> {
                for (localserver::OwnedPiece& q : changed.world.pieces)
                    if (q.key == key) q.expiry = *expiry;
                return std::nullopt;
            });
            return c.done() ? *expiry : 0;
        }
    }
    return 0;
}

TEST_F(WholeGameTest, ARentalRunOutIsExtendedOnceForAYesAndTheServersTextAnswers) {
    const FreePorts ports = freePorts();
    const std::vector<std::string> fixed = {"--port", std::to_string(ports.game), "--http-port",
                                            std::to_string(ports.http)};
    const Run bought =
        play("armour-bought", armourScript(runFolder("armour-bought"), "khanh", "Mat-khau-9"), fixed);
    ASSERT_TRUE(statusLines(bought.out).count("exit")) << bought.err;
    // Áo bạc 2 (121), rented for 30 days: run out a day ago.
    const int64_t now = std::time(nullptr);
    ASSERT_EQ(pieceExpiry(work / "server", "khanh", 121, now - localserver::PlayerWorld::kDay),
              now - localserver::PlayerWorld::kDay);

    const Run run =
        play("extension", extensionScript(runFolder("extension"), "khanh", "Mat-khau-9"), fixed);
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen,
                 {
                     {"equipment", "EquipScreen"},
                     {"equipment-menu", "EquipScreen"},
                     {"extension-question", "EquipScreen"},
                     {"extension-answer", "EquipScreen"},
                     {"extended", "EquipScreen"},
                 },
                 run.folder, run.out);
    if (HasFatalFailure()) return;
    EXPECT_EQ(seen.at("extension-question")["dialog"], "1");
    EXPECT_EQ(seen.at("extension-answer")["dialog"], "1");
    EXPECT_EQ(seen.at("extended")["dialog"], "0");
    // 3000 xu for Áo bạc 2, taken once.
    EXPECT_EQ(*seen.at("extended").number("xu"), *seen.at("menu").number("xu") - 3000);
    // The price asked, then one payment.
    EXPECT_EQ(count(commandsOf(run.log), -25), 2);

    // Saved: the money, and 30 days from now.
    const std::optional<StoredAccount> account = stored("khanh");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->xu, seen.at("extended").number("xu"));
    const int64_t expiry = pieceExpiry(work / "server", "khanh", 121);
    EXPECT_GE(expiry, now + 30 * localserver::PlayerWorld::kDay);
    EXPECT_LE(expiry, std::time(nullptr) + 30 * localserver::PlayerWorld::kDay);
}

// ---- After a battle, the item panel, the wheel by key, a mission by click -----------------------

// Window pixels of the command bar's soft keys (the game area's bottom 35 logical rows, 908 to 978).
constexpr int kSoftKeyY = 943;
constexpr int kLeftSoftKeyX = 40;
constexpr int kCentreSoftKeyX = 360;

// One battle from its start to its result, every stage name starting with `tag`. On the first own
// turn the pause menu's "DÙNG ITEM" opens the item panel on slot 7; one step right is slot 0 (the
// room's first item), used with the panel's "Dùng": F1, or a click on its label. Then each own turn
// aims up a little, charges and lets go.
void playABattleUsingAnItem(Script& s, const std::string& tag, bool useByClick) {
    // Stages only on the first turn: two battles of status lines stay within the two-digit stage
    // numbers the status lines are read by.
    for (int turn = 1; turn <= kOwnTurns; ++turn) {
        s.wait("turn", 180).pause(5);
        if (turn == 1) {
            s.stage(tag + "turn-1");
            s.key("F1").pause(20).key("Down").pause(10).key("Enter").pause(20).key("Right").pause(10);
            s.stage(tag + "item-panel");
            if (useByClick)
                s.tap(kLeftSoftKeyX, kSoftKeyY);
            else
                s.key("F1");
            // The server announces the use; the panel's guard passes before the aim.
            s.wait("got 26").pause(45).stage(tag + "item-used");
        }
        s.key("Up", 12 + turn % 3 * 6).key("Enter", 40 + turn % 4 * 5).pause(20);
    }
    s.drawn("result", 180).stage(tag + "result");
}

// Two battles from one room: seated with two computer players, the owner starts; an item is used
// with "Dùng" by key; at the result the gift boxes are done at once ("Xong"), revealed and left
// ("Thoát") for the room, where the computer players are ready again; the owner starts the second
// battle on the map the server named, without choosing one, and uses an item with a click on "Dùng".
std::string twoBattlesScript(const fs::path& shots, const std::string& name, const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    toARoomWithTwoBots(s);
    for (int battle = 1; battle <= 2; ++battle) {
        const std::string tag = "b" + std::to_string(battle) + "-";
        s.wait("ready 2").wait("nodialog").pause(10).stage(tag + "room").key("F2");
        s.wait("screen GameScr").pause(30).stage(tag + "battle");
        playABattleUsingAnItem(s, tag, battle == 2);
        s.wait("screen LuckyGifrScreen").pause(10).stage(tag + "gift-boxes").key("F1");
        s.wait("got -17").pause(20).stage(tag + "gifts-revealed").key("F2");
        s.wait("screen PrepareScr").pause(10).stage(tag + "back-in-room");
    }
    s.wait("ready 2").pause(10).stage("ready-again").exit();
    return s.text();
}

// From the main menu: "BẮT ĐẦU", its sixth row "QUAY SỐ". The wheel stands a second untouched (the
// registration's fields opened their dialogs on a press whose release the dialog took), then Enter
// held charges it and its release spins. Back at the menu, "XEM THÔNG TIN" and its "NHIỆM VỤ": the
// completed second mission selected by a tap and claimed with a click on "Nhận thưởng"; a second
// click on the same place sends nothing.
std::string wheelByKeyAndMissionByClickScript(const fs::path& shots, const std::string& name,
                                              const std::string& password) {
    Script s(shots);
    registerAndReachTheMenu(s, name, password);
    s.key("Enter").wait("text \"QUAY SỐ\"").pause(10);
    for (int i = 0; i < 5; ++i) s.key("Down");
    s.key("Enter").wait("screen LuckyGame").pause(60).stage("wheel-untouched");
    s.key("Enter", 30).pause(10).stage("wheel-spinning");
    s.wait("got 105", 120).wait("dialog").stage("wheel-result").key("Enter").wait("nodialog").key("F2");
    s.wait("screen MenuScr").pause(30).key("F2").pause(30);
    for (int i = 0; i < 5; ++i) s.key("Down");
    s.key("Enter").wait("text \"NHIỆM VỤ\"").pause(10);
    for (int i = 0; i < 3; ++i) s.key("Down");
    s.key("Enter").wait("screen MissionScreen").wait("text \"Nhận quà tân thủ\"").pause(10);
    s.tap(Layout::kMission1[0], Layout::kMission1[1]).pause(20).stage("mission-selected");
    // The claim's payment (105) comes after the list that marks it taken (-23): once it is handled
    // the balance shown is the one after the claim, however late a busy machine handles it.
    s.tap(kCentreSoftKeyX, kSoftKeyY).wait("got 105").wait("nodialog").wait("text \"Đã nhận thưởng\"");
    s.pause(20).stage("mission-claimed");
    s.tap(kCentreSoftKeyX, kSoftKeyY).pause(60).stage("claimed-again").exit();
    return s.text();
}

// What a run of the two battles must show: both started from the room (one join, two starts, no map
// chosen by the client), an item used in each, each result shown and the room ready again.
void expectTwoBattlesFromOneRoom(const std::map<std::string, Status>& seen, const std::string& log,
                                 const fs::path& shots, const std::string& out) {
    expectStages(seen,
                 {
                     {"b1-room", "PrepareScr"},
                     {"b1-battle", "GameScr"},
                     {"b1-item-panel", "GameScr"},
                     {"b1-item-used", "GameScr"},
                     {"b1-result", "GameScr"},
                     {"b1-gift-boxes", "LuckyGifrScreen"},
                     {"b1-back-in-room", "PrepareScr"},
                     {"b2-room", "PrepareScr"},
                     {"b2-battle", "GameScr"},
                     {"b2-item-panel", "GameScr"},
                     {"b2-item-used", "GameScr"},
                     {"b2-result", "GameScr"},
                     {"b2-back-in-room", "PrepareScr"},
                     {"ready-again", "PrepareScr"},
                 },
                 shots, out);
    if (::testing::Test::HasFatalFailure()) return;
    for (const char* stage : {"b1-result", "b2-result"}) {
        const std::string result = seen.at(stage)["result"];
        EXPECT_TRUE(result == "win" || result == "lose" || result == "draw") << stage << " " << result;
    }
    const std::vector<int> sent = commandsOf(log);
    EXPECT_EQ(count(sent, 8), 1) << "one join";
    EXPECT_EQ(count(sent, 20), 2) << "two starts from the same room";
    EXPECT_EQ(count(sent, 75), 0) << "no map chosen by the player";
    EXPECT_EQ(count(sent, 26), 2) << "an item used with \"Dùng\" in each battle";
}

// The wheel charged only by Enter, one stake paid; the mission claimed once by its soft key, which
// its row no longer offers.
void expectWheelByKeyAndMissionByClick(const std::map<std::string, Status>& seen, const std::string& log,
                                       const fs::path& shots, const std::string& out) {
    expectStages(seen,
                 {
                     {"wheel-untouched", "LuckyGame"},
                     {"wheel-spinning", "LuckyGame"},
                     {"wheel-result", "LuckyGame"},
                     {"mission-selected", "MissionScreen"},
                     {"mission-claimed", "MissionScreen"},
                     {"claimed-again", "MissionScreen"},
                 },
                 shots, out);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(seen.at("wheel-untouched")["wheel"], "0") << "a field's dialog left no finger on the wheel";
    EXPECT_EQ(seen.at("wheel-spinning")["dialog"], "0");
    const std::vector<int> sent = commandsOf(log);
    EXPECT_EQ(count(sent, 110), 1) << "one spin, paid once";
    std::smatch drawn;
    ASSERT_TRUE(
        std::regex_search(log, drawn, std::regex("wheel sector ([0-9]) \\(type ([0-9]), ([0-9]+)\\)")));
    const int64_t prizeXu = drawn[2] == "1" ? std::stoll(drawn[3]) : 0;
    EXPECT_EQ(seen.at("wheel-result").number("xu"), kStartXu - kWheelXu + prizeXu);
    // The list (0), the claim (1); the second click found no claim to make.
    EXPECT_EQ(count(sent, -23), 2);
    EXPECT_EQ(seen.at("mission-claimed").number("xu"), seen.at("claimed-again").number("xu"));
}

TEST_F(WholeGameTest, TwoBattlesFromOneRoomWithAnItemUsedByDungInEach) {
    const Run run = play("two-battles", twoBattlesScript(runFolder("two-battles"), "tuan", "Mat-khau-9"));
    expectTwoBattlesFromOneRoom(statusLines(run.out), run.log, run.folder, run.out);
}

TEST_F(WholeGameTest, TheWheelByEnterAfterTheFieldsAndAMissionClaimedByAClick) {
    const Run run = play("wheel-mission",
                         wheelByKeyAndMissionByClickScript(runFolder("wheel-mission"), "thu", "Mat-khau-9"));
    expectWheelByKeyAndMissionByClick(statusLines(run.out), run.log, run.folder, run.out);
}

// The window tests' names differ from the headless ones': each test's runs have a folder of their
// own, and the two may run side by side.
TEST_F(WholeGameInAWindowTest, TwoBattlesInARowOnTheRealClock) {
    const Run run = play("two-battles", twoBattlesScript(runFolder("two-battles"), "tuan", "Mat-khau-9"));
    expectTwoBattlesFromOneRoom(statusLines(run.out), run.log, run.folder, run.out);
}

TEST_F(WholeGameInAWindowTest, TheWheelByEnterAndAMissionByClickOnTheRealClock) {
    const Run run = play("wheel-mission",
                         wheelByKeyAndMissionByClickScript(runFolder("wheel-mission"), "thu", "Mat-khau-9"));
    expectWheelByKeyAndMissionByClick(statusLines(run.out), run.log, run.folder, run.out);
}

// ---- A battle for a stake ----------------------------------------------------------------------

// On the wall clock, in a window: the stake is held at the start and settled with the result;
// against bots, who pay nothing, a win brings the bonus alone and a loss costs the stake. The item
// used came from the stock, and the fifth slot's slot item (kind 12) was taken by the start.
TEST_F(WholeGameInAWindowTest, AStakeAndAnItemInABattleOnTheWallClock) {
    const Run run = play("stake", stakeScript(runFolder("stake"), "son", "Mat-khau-9"));
    const std::map<std::string, Status> seen = statusLines(run.out);
    expectStages(seen,
                 {{"stake", "PrepareScr"},
                  {"battle", "GameScr"},
                  {"item-panel", "GameScr"},
                  {"item-used", "GameScr"},
                  {"result", "GameScr"}},
                 run.folder, run.out);
    if (HasFatalFailure()) return;
    EXPECT_NE(run.log.find("-> cmd 19 (4 bytes)"), std::string::npos);
    EXPECT_EQ(count(commandsOf(run.log), 26), 1);
    const std::string result = seen.at("result")["result"];
    ASSERT_TRUE(result == "win" || result == "lose") << result;
    const std::vector<std::vector<std::string>> lines =
        storedLines(work / "server" / localserver::AccountStore::kDatabaseFile, "son");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::stoll(lines[0][4]), result == "win" ? kStartXu + 100 : kStartXu - kStake);
    EXPECT_FALSE(holds(lines, {"+", "stake"})) << "no stake held after the result";
    const auto items = std::find_if(lines.begin(), lines.end(),
                                    [](const auto& l) { return l.size() > 1 && l[1] == "items"; });
    ASSERT_TRUE(items != lines.end());
    EXPECT_EQ((*items)[2 + 12], "0") << "the slot item of the fifth slot";
    EXPECT_EQ(std::stoi((*items)[2 + 2]) + std::stoi((*items)[2 + 3]), 1)
        << "one of the two starter items used";
}

}  // namespace
