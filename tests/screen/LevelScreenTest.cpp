// The level screen: the title and the synchronisation with the own record, sequences of arrows,
// resets and confirmations against the bytes of the 98 request, typed amounts, the touch rows at
// the pitch they are painted with, the commands by the own points, and the short number text.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/InputDlg.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/LevelScreen.h"
#include "screen/MenuScr.h"
#include "screen/UiTestCanvas.h"
#include "support/RecordingSession.h"

namespace {

using vk2test::RecordingSession;
using vk2test::UiTestCanvas;
using Points = std::array<int64_t, 5>;

constexpr int64_t LONG_MAX_ = std::numeric_limits<int64_t>::max();
constexpr int64_t LONG_MIN_ = std::numeric_limits<int64_t>::min();

// The 98 request as its table gives it: the five amounts as 16-bit values clamped to 0..32767,
// then as 32-bit values clamped to 0..2147483647, then as 64-bit values of at least 0, big-endian.
std::vector<uint8_t> addPointPayload(const Points& p) {
    std::vector<uint8_t> out;
    auto put = [&](uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    for (int64_t v : p) put(static_cast<uint64_t>(std::clamp<int64_t>(v, 0, 32767)), 2);
    for (int64_t v : p) put(static_cast<uint64_t>(std::clamp<int64_t>(v, 0, 2147483647)), 4);
    for (int64_t v : p) put(static_cast<uint64_t>(std::max<int64_t>(v, 0)), 8);
    return out;
}

class LevelScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        auto& me = TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        me->point = 5;
        me->ability = {10, 20, 30, 40, 50};
        me->level2 = 12;
        me->level2Percen = 34;
        menu = CCanvas::menuScr = std::make_shared<MenuScr>();
        screen = CCanvas::levelScreen = std::make_shared<LevelScreen>();
        screen->show(std::static_pointer_cast<CScreen>(menu));
    }
    void TearDown() override { GameService::gI()->setSession(nullptr); }

    PlayerInfo& me() { return *TerrainMidlet::myInfo; }
    // Runs a script: a digit selects that ability, u and d step it, r resets, c and n answer the
    // confirmation yes and no.
    void run(const std::string& ops) {
        for (char op : ops) {
            if (op >= '0' && op <= '4') screen->select = op - '0';
            if (op == 'u') screen->doUp();
            if (op == 'd') screen->doDown();
            if (op == 'r') screen->restartPoint();
            if (op == 'c' || op == 'n') {
                screen->doFire();
                ASSERT_EQ(dialogText(), "Bạn có chắc không ?");
                (op == 'c' ? CCanvas::msgdlg->left : CCanvas::msgdlg->right)->perform();
            }
        }
    }
    // The payloads of the 98 requests sent.
    std::vector<std::vector<uint8_t>> sent98() const {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& m : session.sent)
            if (m->command == 98) out.push_back(m->getData());
        return out;
    }
    std::string dialogText() const {
        if (CCanvas::currentDialog == CCanvas::inputDlg && CCanvas::inputDlg->info)
            return CCanvas::inputDlg->info->front();
        if (CCanvas::currentDialog != CCanvas::msgdlg || !CCanvas::msgdlg->info) return "";
        std::string text;
        for (const auto& line : *CCanvas::msgdlg->info) text += (text.empty() ? "" : " ") + line;
        return text;
    }
    // Types `text` into the open input dialog and presses its OK.
    void typeAndOk(const std::string& text) {
        ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
        CCanvas::inputDlg->tfInput->setText(text);
        CCanvas::inputDlg->center->perform();
    }

    UiTestCanvas ui{360, 640};
    RecordingSession session;
    std::shared_ptr<MenuScr> menu;
    std::shared_ptr<LevelScreen> screen;
};

TEST_F(LevelScreenTest, ShowTakesTheOwnRecordAndTitlesTheLevel) {
    EXPECT_EQ(screen->title, "Lvl 12+34%");
    EXPECT_EQ(screen->currAbility, (Points{10, 20, 30, 40, 50}));
    EXPECT_EQ(screen->canUp, (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_EQ(screen->canDown, (std::array<bool, 5>{}));
    EXPECT_EQ(screen->available(), 5);
    // Pending points do not survive another showing; the 64-bit values win when the server sent
    // them; a negative percent has no "+".
    run("0uu");
    me().abilityBig = Points{5'000'000'000, 1, 2, 3, 4};
    me().pointBig = 0;
    me().level2Percen = -3;
    screen->show(std::static_pointer_cast<CScreen>(menu));
    EXPECT_EQ(screen->title, "Lvl 12-3%");
    EXPECT_EQ(screen->deltaA, Points{});
    EXPECT_EQ(screen->currAbility, (Points{5'000'000'000, 1, 2, 3, 4}));
    EXPECT_EQ(screen->canUp, (std::array<bool, 5>{}));
}

TEST_F(LevelScreenTest, ArrowsResetsAndConfirmationsAgainstTheRequestBytes) {
    struct Case {
        const char* name;
        std::string ops;
        std::vector<Points> sent;
        int16_t point;
        Points shown;
        std::array<bool, 5> canUp;
    };
    const std::array<bool, 5> all{true, true, true, true, true};
    const std::array<bool, 5> none{};
    const std::vector<Case> cases = {
        {"two abilities confirmed", "0uu3uc", {{2, 0, 0, 1, 0}}, 2, {12, 20, 30, 41, 50}, all},
        {"a sixth point is refused", "0uuuuuu", {}, 0, {15, 20, 30, 40, 50}, none},
        {"down after the last point", "0uuuuud4u4uc", {{4, 0, 0, 0, 1}}, 0, {14, 20, 30, 40, 51}, none},
        {"nothing to take back", "2dd", {}, 5, {10, 20, 30, 40, 50}, all},
        {"reset", "1uur", {}, 5, {10, 20, 30, 40, 50}, all},
        {"confirmation refused", "2uun", {}, 5, {10, 20, 30, 40, 50}, all},
        {"confirmed twice", "0uc1uc", {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, 3, {11, 21, 30, 40, 50}, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.sent.clear();
        me().point = 5;
        screen->show(std::static_pointer_cast<CScreen>(menu));
        run(c.ops);
        std::vector<std::vector<uint8_t>> expected;
        for (const Points& p : c.sent) expected.push_back(addPointPayload(p));
        EXPECT_EQ(sent98(), expected);
        EXPECT_EQ(me().point, c.point);
        EXPECT_EQ(screen->currAbility, c.shown);
        EXPECT_EQ(screen->canUp, c.canUp);
        if (!c.sent.empty()) {
            // Sent points are spent: nothing is pending and no down arrow is left.
            EXPECT_EQ(screen->deltaA, Points{});
            EXPECT_EQ(screen->canDown, (std::array<bool, 5>{}));
        }
    }
}

TEST_F(LevelScreenTest, SixtyFourBitPointsAreClampedPerFieldAndSpentOnConfirm) {
    me().pointBig = 10'000'000'000;
    me().point = 32767;
    screen->show(std::static_pointer_cast<CScreen>(menu));
    screen->select = 1;
    screen->openInput();
    EXPECT_EQ(dialogText(), "Cộng bao nhiêu điểm vào Sức mạnh? (còn 10.000.000.000)");
    typeAndOk("7000000000");
    EXPECT_EQ(screen->currAbility[1], 7'000'000'020);
    EXPECT_EQ(screen->available(), 3'000'000'000);
    // The 16-bit points shown: the snapshot less what is pending, within 0..32767.
    EXPECT_EQ(me().point, 0);
    run("c");
    EXPECT_EQ(sent98(), (std::vector<std::vector<uint8_t>>{addPointPayload({0, 7'000'000'000, 0, 0, 0})}));
    EXPECT_EQ(screen->available(), 3'000'000'000);

    // Without the server's 64-bit count the free points are the 16-bit snapshot.
    me().pointBig = -1;
    me().point = 4;
    screen->show(std::static_pointer_cast<CScreen>(menu));
    EXPECT_EQ(screen->available(), 4);
}

TEST_F(LevelScreenTest, TypedAmountsKeepTheirDigitsAndStayWithinWhatIsLeft) {
    const struct {
        const char* text;
        int64_t value;
    } parsed[] = {{"007", 7},
                  {"abc", 0},
                  {"", 0},
                  {"1a2", 12},
                  {"000", 0},
                  {"1234567890123456789", LONG_MAX_},
                  {"123456789012345678", 123456789012345678}};
    for (const auto& p : parsed) EXPECT_EQ(LevelScreen::typedAmount(p.text), p.value) << p.text;

    const struct {
        const char* text;
        int64_t delta;
        bool canDown;
    } typed[] = {{"007", 5, true}, {"3", 3, true}, {"abc", 0, false}, {"1234567890123456789", 5, true}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.text);
        me().point = 5;
        screen->show(std::static_pointer_cast<CScreen>(menu));
        run("2u");
        screen->openInput();
        // The field starts with the amount already pending.
        EXPECT_EQ(CCanvas::inputDlg->tfInput->getText(), "1");
        typeAndOk(t.text);
        EXPECT_EQ(CCanvas::currentDialog, nullptr);
        EXPECT_EQ(screen->deltaA[2], t.delta);
        EXPECT_EQ(screen->currAbility[2], 30 + t.delta);
        EXPECT_EQ(screen->canDown[2], t.canDown);
        EXPECT_EQ(screen->canUp[0], t.delta < 5);
        EXPECT_EQ(me().point, 5 - t.delta);
    }
    // Nothing left to add: an OK dialog instead of the input.
    me().point = 0;
    screen->show(std::static_pointer_cast<CScreen>(menu));
    screen->openInput();
    EXPECT_EQ(dialogText(), "Bạn không còn điểm để cộng.");
}

TEST_F(LevelScreenTest, TouchRowsAreHitAtThePitchTheyArePaintedWith) {
    // Rows are painted at yPaint + 24 + 30 i (16 high) once the panel's 33-pixel shift is applied;
    // the up arrow at xPaint + 140, the down arrow ending at xPaint + 86, the value box from
    // xPaint + 98.
    const int32_t x0 = screen->xPaint;
    const int32_t y0 = screen->yPaint;
    for (int32_t row = 0; row < 5; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        for (int32_t dy : {1, 8, 15}) {
            me().point = 5;
            screen->show(std::static_pointer_cast<CScreen>(menu));
            const int32_t y = y0 + 24 + 30 * row + dy;
            ui.tap(x0 + 142, y);
            Points expected{};
            expected[static_cast<size_t>(row)] = 1;
            EXPECT_EQ(screen->deltaA, expected) << "up, " << dy << " below the row's top";
            ui.tap(x0 + 84, y);
            EXPECT_EQ(screen->deltaA, Points{}) << "down";
        }
    }
    // The value box opens the input for its row.
    ui.tap(x0 + 113, y0 + 24 + 30 * 3 + 8);
    EXPECT_EQ(screen->select, 3);
    EXPECT_EQ(dialogText(), "Cộng bao nhiêu điểm vào May mắn? (còn 5)");
    CCanvas::endDlg();
    // Outside the rows nothing changes.
    ui.tap(x0 + 142, y0 + 24 + 30 * 5 + 10);
    EXPECT_EQ(screen->deltaA, Points{});
}

TEST_F(LevelScreenTest, CommandsFollowTheOwnPointsAndCloseGoesBack) {
    screen->update();
    ASSERT_TRUE(screen->center && screen->left && screen->right);
    EXPECT_EQ(screen->center->caption, "Xác nhận");
    EXPECT_EQ(screen->left->caption, "Menu");
    EXPECT_EQ(screen->right->caption, "Đóng");
    // "Menu" offers the typed amount and the reset.
    screen->left->perform();
    ASSERT_TRUE(CCanvas::menu->showMenu);
    ASSERT_EQ(CCanvas::menu->menuItems.size(), 2u);
    EXPECT_EQ(CCanvas::menu->menuItems[0]->caption, "Nhập số điểm");
    EXPECT_EQ(CCanvas::menu->menuItems[1]->caption, "Làm lại");
    run("0uu");
    CCanvas::menu->menuItems[1]->perform();
    EXPECT_FALSE(CCanvas::menu->showMenu);
    EXPECT_EQ(screen->deltaA, Points{});

    me().point = -1;
    screen->update();
    EXPECT_FALSE(screen->center);
    EXPECT_FALSE(screen->left);
    ASSERT_TRUE(screen->right);

    // "Đóng" drops what is pending and slides the panel away to the screen below.
    me().point = 5;
    screen->show(std::static_pointer_cast<CScreen>(menu));
    run("1uu");
    screen->right->perform();
    EXPECT_EQ(me().point, 5);
    for (int i = 0; i < LevelScreen::CLOSE_STEPS; ++i) screen->update();
    EXPECT_EQ(CCanvas::curScr, menu);
}

TEST_F(LevelScreenTest, ShortNumbersAndSaturatingSums) {
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {{99999, "99999"},    {100000, "100k"},    {123456, "123k"},     {1234567, "1,2m"},
                 {12345678, "12m"},   {999999999, "999m"}, {1000000000, "1,0b"}, {1234567890, "1,2b"},
                 {LONG_MAX_, "9,2Q"}, {-5, "-5"}};
    for (const auto& c : cases) EXPECT_EQ(LevelScreen::shortNum(c.value), c.text) << c.value;

    EXPECT_EQ(LevelScreen::satAdd(LONG_MAX_, 1), LONG_MAX_);
    EXPECT_EQ(LevelScreen::satAdd(LONG_MIN_, -1), LONG_MIN_);
    EXPECT_EQ(LevelScreen::satAdd(-1, LONG_MIN_), LONG_MIN_);
    EXPECT_EQ(LevelScreen::satAdd(40, -2), 38);
    EXPECT_EQ(LevelScreen::fmt(1234567), "1.234.567");
    EXPECT_EQ(LevelScreen::fmt(-1000), "-1.000");
}

}  // namespace
