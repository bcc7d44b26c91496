// The main menu: every row of every level, chosen as a player does (a tap highlights it, a second
// tap performs it once the box has closed), as a table of what it opens, sends and shows; the box
// animation that blocks input; stepping back; keypad wrap; the event and clan questions; the
// password change, whose confirmed answer (only) replaces a remembered password; the advert menu
// and the advert screen; the layout of a long list.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "app/GameMidlet.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Cloud.h"
#include "gdx/Credentials.h"
#include "model/Font.h"
#include "model/InputDlg.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "screen/ConfigScr.h"
#include "screen/GameScr.h"
#include "screen/MenuScr.h"
#include "screen/MsgScreen.h"
#include "screen/QuangCao.h"
#include "screen/UiTestCanvas.h"
#include "shop/ShopItem.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingSession.h"

namespace {

using vk2test::RecordingSession;
using vk2test::UiTestCanvas;

class MenuScrTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        TerrainMidlet::myInfo->IDDB = 1234;
        TerrainMidlet::myInfo->name = "alice";
        MenuScr::getIdMenu(0);
        MenuScr::menuString[2] = "SỰ KIỆN HÈ";
        MenuScr::linkWapStr = "http://127.0.0.1:9/Event?Id=aB";
        menu = CCanvas::menuScr = std::make_shared<MenuScr>();
        menu->show();
        settle();
    }
    void TearDown() override { GameService::gI()->setSession(nullptr); }

    // Frames until the box stops moving.
    void settle() {
        for (int i = 0; i < 40 && (menu->scrollDownFlag || menu->scrollUpFlag); ++i) menu->mainLoop();
    }
    // Taps the centre of row `row` of the open box (scrolled into view first).
    void tapRow(int32_t row) {
        menu->cmy = menu->cmtoY = std::max(0, (row - menu->nItemShow + 1) * menu->dis);
        const int32_t y = menu->yMenu + row * menu->dis - menu->cmy + menu->dis / 2;
        ui.tap(CCanvas::width / 2, y);
    }
    // Highlights and performs row `row`, then lets the box finish.
    void choose(int32_t row) {
        tapRow(row);
        if (menu->select != row) ADD_FAILURE() << "row " << row << " not highlighted";
        tapRow(row);
        settle();
    }
    // Types `text` into the open input dialog and presses its OK.
    static void answer(const std::string& text) {
        CCanvas::inputDlg->tfInput->setText(text);
        CCanvas::inputDlg->okAction->perform();
    }
    // From the open information list: "ĐỔI PASSWORD" and its three entries.
    void changePassword(const std::string& old, const std::string& now, const std::string& again) {
        CCanvas::endDlg();
        menu->show();
        settle();
        choose(MenuScr::MENU_DOIMATKHAU);
        answer(old);
        answer(now);
        answer(again);
    }

    // What is on show: the dialog's text, else the current screen's name.
    std::string shown() const {
        if (CCanvas::currentDialog) {
            if (CCanvas::currentDialog == CCanvas::inputDlg) {
                const auto& info = CCanvas::inputDlg->info;
                return "input:" + (info && !info->empty() ? info->front() : std::string());
            }
            std::string text;
            if (CCanvas::msgdlg->info)
                for (const auto& line : *CCanvas::msgdlg->info) text += (text.empty() ? "" : " ") + line;
            return "dialog:" + text;
        }
        const auto& s = CCanvas::curScr;
        if (!s) return "none";
        if (s == CCanvas::menuScr) return "menu";
        return "screen:" + s->nameCScreen;
    }
    // The requests sent since the last call, as "command:payload bytes".
    std::vector<std::string> sent() { return session.takeRequests(); }

    RecordingSession session;
    UiTestCanvas ui;
    std::shared_ptr<MenuScr> menu;
};

// The row of the top level that opens each list.
int32_t openerOf(int32_t list) {
    return list;
}

struct RowCase {
    int32_t level;  // 0 top, 1 a list, 2 the leaderboard kinds
    int32_t list;   // the open entry at levels 1 and 2
    int32_t row;
    std::vector<std::string> sends;
    std::string shows;  // prefix of shown()
    int32_t levelAfter;
};

TEST_F(MenuScrTest, EveryRowOfEveryLevelOpensOrSendsWhatItShould) {
    const std::string wait = "dialog:Xin chờ...";
    const std::vector<RowCase> table = {
        // Top level.
        {0, 0, 0, {}, "menu", 1},
        {0, 0, 1, {}, "menu", 1},
        {0, 0, 2, {}, "dialog:Bạn có muốn thoát game để vào xem tin tức không?", 0},
        {0, 0, 3, {"122:0,"}, "screen:", 0},
        {0, 0, 4, {}, "dialog:Bạn chưa có đội, bạn có muốn đăng kí vào đội không", 0},
        {0, 0, 5, {}, "menu", 1},
        {0, 0, 6, {}, "screen:", 0},
        // Play list.
        {1, 0, 0, {"6:0,"}, wait, 1},
        {1, 0, 1, {}, "screen:", 1},
        {1, 0, 2, {"99:"}, wait, 1},
        {1, 0, 3, {}, "screen:", 1},
        {1, 0, 4, {"-6:"}, wait, 1},
        {1, 0, 5, {}, "screen:", 1},
        // Shop list.
        {1, 1, 0, {}, "screen:", 1},
        {1, 1, 1, {"103:"}, wait, 1},
        {1, 1, 2, {"-3:0,"}, wait, 1},
        {1, 1, 3, {"-12:0,"}, wait, 1},
        // Information list.
        {1, 5, 0, {"30:0,"}, wait, 2},
        {1, 5, 1, {"29:"}, wait, 1},
        {1, 5, 2, {"116:0,"}, wait, 1},
        {1, 5, 3, {"34:0,0,4,-46,", "-23:0,"}, wait, 1},
        {1, 5, 4, {"34:0,0,4,-46,"}, wait, 1},
        {1, 5, 5, {}, "screen: MsgScreen screen!", 1},
        {1, 5, 6, {}, "input:Mật khẩu cũ:", 1},
        // Leaderboard kinds.
        {2, 5, 0, {"-14:0,0,"}, "menu", 2},
        {2, 5, 1, {"-14:1,0,"}, "menu", 2},
        {2, 5, 2, {"-14:2,0,"}, "menu", 2},
        {2, 5, 3, {"-14:3,0,"}, "menu", 2},
        {2, 5, 4, {"-14:4,0,"}, "menu", 2},
    };
    for (const RowCase& c : table) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " list " + std::to_string(c.list) + " row " +
                     std::to_string(c.row));
        CCanvas::endDlg();
        menu->show();
        MenuScr::curMenuSelect = 0;
        menu->activeCroll(0, 0);
        menu->getRectHeight();
        settle();
        if (c.level >= 1) choose(openerOf(c.list));
        if (c.level == 2) choose(0);
        CCanvas::endDlg();  // the leaderboard row's wait box
        sent();
        ASSERT_EQ(MenuScr::curMenuLevel, c.level);
        choose(c.row);
        EXPECT_EQ(sent(), c.sends);
        EXPECT_EQ(shown().rfind(c.shows, 0), 0u) << shown();
        EXPECT_EQ(MenuScr::curMenuLevel, c.levelAfter);
        if (c.shows == "screen:") {
            EXPECT_NE(CCanvas::curScr, CCanvas::menuScr);
        }
    }
    // The second-level lists are the ones the top rows opened.
    CCanvas::endDlg();
    menu->show();
    menu->activeCroll(0, 0);
    settle();
    choose(1);
    EXPECT_EQ(MenuScr::curMenuSelect, MenuScr::MENU_CUAHANG);
    EXPECT_EQ(MenuScr::rowCount(), 4);
}

TEST_F(MenuScrTest, TrainingAndTheUpgradeRowSetTheirFlags) {
    choose(0);
    choose(MenuScr::MENU_LUYENTAP);
    EXPECT_TRUE(MenuScr::isTraining);
    EXPECT_TRUE(GameScr::trainingMode);
    CCanvas::endDlg();
    menu->show();
    settle();
    choose(MenuScr::MENU_LEVEL);
    EXPECT_TRUE(MenuScr::viewInfo);
}

TEST_F(MenuScrTest, TheBoxIgnoresInputWhileItMovesAndStepsBackToTheEntryThatOpenedIt) {
    choose(MenuScr::MENU_TINTUC);
    ASSERT_EQ(MenuScr::curMenuLevel, 1);
    choose(MenuScr::MENU_BANXEPHANG);
    ASSERT_EQ(MenuScr::curMenuLevel, 2);
    sent();

    // A tap while the box opens does nothing.
    menu->startScrollDown();
    tapRow(3);
    tapRow(3);
    EXPECT_TRUE(sent().empty());
    EXPECT_NE(menu->select, 3);
    settle();

    // "Trở ra" twice: the information list with its first row, then the top level with the
    // information entry highlighted; the right key then asks about leaving.
    ASSERT_EQ(menu->right->caption, "Trở ra");
    menu->right->perform();
    settle();
    EXPECT_EQ(MenuScr::curMenuLevel, 1);
    menu->right->perform();
    settle();
    EXPECT_EQ(MenuScr::curMenuLevel, 0);
    EXPECT_EQ(menu->select, MenuScr::MENU_TINTUC);
    ASSERT_EQ(menu->right->caption, "Thoát");
    menu->right->perform();
    EXPECT_EQ(shown(), "dialog:Bạn có muốn thoát ra không ?");
    CCanvas::msgdlg->left->perform();
    EXPECT_EQ(sent(), (std::vector<std::string>{"-4:"}));
}

TEST_F(MenuScrTest, KeypadWrapsAroundTheRowsAndOkPerforms) {
    EXPECT_EQ(menu->select, 0);
    EXPECT_TRUE(menu->keypadNav(KeypadNav::UP));
    EXPECT_EQ(menu->select, MenuScr::rowCount() - 1);
    EXPECT_TRUE(menu->keypadNav(KeypadNav::DOWN));
    EXPECT_EQ(menu->select, 0);
    EXPECT_FALSE(menu->keypadNav(KeypadNav::LEFT));
    EXPECT_FALSE(menu->keypadNav(KeypadNav::RIGHT));
    EXPECT_TRUE(menu->keypadOk());
    settle();
    EXPECT_EQ(MenuScr::curMenuLevel, 1);
}

TEST_F(MenuScrTest, TheEventAndClanQuestionsOpenTheLinksAsGivenAndNoReopensTheBox) {
    choose(MenuScr::MENU_SUKIEN);
    ASSERT_TRUE(menu->hide);
    // "Không": the box closes and reopens on the top level.
    CCanvas::msgdlg->right->perform();
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    EXPECT_FALSE(menu->hide);
    settle();
    EXPECT_EQ(MenuScr::curMenuLevel, 0);

    // A player in a clan asks for its information and waits at most two seconds.
    TerrainMidlet::myInfo->clanID = 7;
    choose(MenuScr::MENU_BANGHOI);
    EXPECT_EQ(sent(), (std::vector<std::string>{"117:0,7,"}));
    ui.clock->advanceMillis(2001);
    ui.canvas->update();
    EXPECT_EQ(shown(), "dialog:Không có phản hồi từ Server");
}

TEST_F(MenuScrTest, ThePasswordChangeChecksEveryEntryAndSendsOnlyAMatchingPair) {
    choose(MenuScr::MENU_TINTUC);
    choose(MenuScr::MENU_DOIMATKHAU);
    answer("");
    EXPECT_EQ(shown(), "dialog:Bạn phải nhập mật khẩu cũ.");
    CCanvas::msgdlg->center->perform();
    EXPECT_EQ(shown(), "input:Mật khẩu cũ:");
    answer("Old1");
    EXPECT_EQ(shown(), "input:Mật khẩu mới:");
    answer("New1");
    EXPECT_EQ(shown(), "input:Nhập lại mật khẩu mới:");
    answer("New2");
    EXPECT_EQ(shown(), "dialog:Nhập sai mật khẩu mới");
    EXPECT_TRUE(sent().empty());

    changePassword("Old1", "New1", "New1");
    const auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].rfind("81:", 0), 0u);
    EXPECT_EQ(shown(), "dialog:Xin chờ...");
}

TEST_F(MenuScrTest, AConfirmedPasswordChangeBecomesTheRememberedPasswordAndARefusalKeepsTheOld) {
    // The server's answer to a change: a server message (45), [U text].
    auto serverSays = [](const std::string& text) {
        std::vector<uint8_t> payload{static_cast<uint8_t>(text.size() >> 8),
                                     static_cast<uint8_t>(text.size())};
        payload.insert(payload.end(), text.begin(), text.end());
        Message m(45, payload);
        MessageHandler::gI()->onMessage(m);
    };
    struct Case {
        const char* what;
        std::optional<std::string> remembered;
        std::string reply;
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {"confirmed", "Old1", "Đổi mật khẩu thành công.", "New1"},
        {"refused for its old password", "Old1", "Mật khẩu cũ không đúng.", "Old1"},
        {"refused in so many words", "Old1", "Đổi mật khẩu không thành công.", "Old1"},
        {"confirmed with nothing remembered", std::nullopt, "Đổi mật khẩu thành công.", std::nullopt},
    };
    gdx::Credentials& store = gdx::Credentials::instance();
    choose(MenuScr::MENU_TINTUC);
    for (const Case& c : cases) {
        if (c.remembered)
            store.set(GameLogicHandler::PASSWORD_ENTRY, *c.remembered);
        else
            store.remove(GameLogicHandler::PASSWORD_ENTRY);
        changePassword("Old1", "New1", "New1");
        ASSERT_EQ(sent().size(), 1u) << c.what;
        EXPECT_EQ(store.get(GameLogicHandler::PASSWORD_ENTRY), c.remembered)
            << c.what << ": not before the answer";
        serverSays(c.reply);
        EXPECT_EQ(shown(), "dialog:" + c.reply) << c.what;
        EXPECT_EQ(store.get(GameLogicHandler::PASSWORD_ENTRY), c.after) << c.what;
        // Only the change's own answer counts: a later text of success changes nothing.
        serverSays("Thêm bạn thành công");
        EXPECT_EQ(store.get(GameLogicHandler::PASSWORD_ENTRY), c.after) << c.what;
    }
}

TEST_F(MenuScrTest, TheAdvertMenuHasSevenRowsAndItsRowShowsTheAdvertScreen) {
    MenuScr::getIdMenu(1);
    MenuScr::menuString[static_cast<size_t>(MenuScr::MENU_QUANGCAO)] = "GAME KHÁC";
    QuangCao::content = "Một trò chơi mới, hãy thử ngay hôm nay!";
    menu->activeCroll(0, 0);
    menu->getRectHeight();
    ASSERT_EQ(MenuScr::rowCount(), 7);
    choose(MenuScr::MENU_QUANGCAO);
    ASSERT_NE(CCanvas::quangCaoScr, nullptr);
    EXPECT_EQ(CCanvas::curScr, CCanvas::quangCaoScr);
    ASSERT_TRUE(QuangCao::contents);
    EXPECT_FALSE(QuangCao::contents->empty());
    CCanvas::quangCaoScr->center->perform();  // "Tải game" does nothing
    EXPECT_EQ(CCanvas::curScr, CCanvas::quangCaoScr);
    CCanvas::quangCaoScr->right->perform();
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
    // A later type-0 build puts the event row back.
    MenuScr::getIdMenu(0);
    EXPECT_EQ(MenuScr::MENU_SUKIEN, 2);
    EXPECT_EQ(MenuScr::MENU_QUANGCAO, -1);
}

// Going back from a list, or coming back from a screen the menu opened, shows the top level with
// the entry highlighted and unscrolled while the highlighted row fits: "BẮT ĐẦU" stays in view.
TEST_F(MenuScrTest, BackFromAListOrAScreenTheTopLevelIsNotScrolled) {
    auto back = [&] {
        menu->right->action->perform();
        settle();
    };
    for (int32_t opener : {MenuScr::MENU_CHOINGAY, MenuScr::MENU_CUAHANG, MenuScr::MENU_TINTUC}) {
        choose(opener);
        ASSERT_EQ(MenuScr::curMenuLevel, 1);
        back();
        EXPECT_EQ(MenuScr::curMenuLevel, 0);
        EXPECT_EQ(menu->select, opener);
        EXPECT_EQ(menu->cmtoY, 0) << "back from list " << opener;
        EXPECT_EQ(menu->cmy, 0) << "back from list " << opener;
    }
    // The item shop, and back to the menu as its command does, then to the top level.
    choose(MenuScr::MENU_CUAHANG);
    choose(MenuScr::MENU_CUAHANG_ITEM);
    EXPECT_EQ(shown(), "screen:" + CCanvas::shopItemScr->nameCScreen);
    menu->show();
    settle();
    EXPECT_EQ(menu->cmy, 0);
    back();
    EXPECT_EQ(menu->cmy, 0);
    EXPECT_EQ(menu->select, MenuScr::MENU_CUAHANG);
}

// Of the seven top-level rows six show: the frame is sized for six, and nothing of the seventh is
// drawn until the list is scrolled.
TEST_F(MenuScrTest, TheBoxDrawsSixRowsOfSeven) {
    constexpr int kW = 360, kH = 640;
    vk2test::HeadlessFixture screen(kW, kH);
    // The strips and images load from the fixture's resources, internal as the launcher sets them.
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
    Font::reset();
    mGraphics::reset();
    mGraphics::zoomLevel = 1;
    vk2test::CanvasShot shot(screen, kW, kH, 1);
    ASSERT_EQ(MenuScr::rowCount(), 7);
    EXPECT_EQ(menu->nItemShow, 6);
    EXPECT_EQ(menu->hBMax, 6 * menu->dis + 35);
    auto take = [&] {
        Cloud::reset();
        return shot.take(*ui.canvas, 4);
    };
    const std::vector<std::string> captions = MenuScr::menuString;
    const gdx::Pixmap all = take();
    all.writePng(vk2test::CanvasShot::buildTreeFile("menu-screenshot.png"));
    auto rowBandDiffers = [&](const gdx::Pixmap& other, int32_t row) {
        const int32_t y0 = menu->yMenu + row * menu->dis + 5;
        for (int32_t y = y0; y < y0 + menu->dis && y < kH; ++y)
            for (int32_t x = kW / 2 - 70; x < kW / 2 + 70; ++x)
                if (all.getPixel(x, y) != other.getPixel(x, y)) return true;
        return false;
    };
    for (int32_t row : {5, 6}) {
        MenuScr::menuString = captions;
        MenuScr::menuString[static_cast<size_t>(row)] = "";
        const gdx::Pixmap without = take();
        EXPECT_EQ(rowBandDiffers(without, row), row < 6) << "row " << row;
    }
    MenuScr::menuString = captions;
}

TEST_F(MenuScrTest, AtMostSixRowsShowAndTheBoxFitsTheScreen) {
    choose(MenuScr::MENU_TINTUC);
    EXPECT_EQ(MenuScr::rowCount(), 7);
    EXPECT_LE(menu->nItemShow, 6);
    EXPECT_LE(menu->yMenu + menu->hB, CCanvas::hieght - CScreen::cmdH + 15);
    // The last row is reached by the keypad and brought into view.
    menu->keypadNav(KeypadNav::UP);
    EXPECT_EQ(menu->select, 6);
    EXPECT_GT(menu->cmtoY, 0);
}

}  // namespace
