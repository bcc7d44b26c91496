// The battle screen's input: the touch zones and what each sends, the pause menu's rows and their
// actions, the item panel's grid and the rules for using an item, the keypad hooks and their
// guards, free-camera panning, chat, the battle log dialog, and the training tutorial from the
// start message through every step.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "effect/Camera.h"
#include "gdx/Keys.h"
#include "gdx/SpriteBatch.h"
#include "model/CTime.h"
#include "model/GameSpeed.h"
#include "model/Keypad.h"
#include "model/Language.h"
#include "model/MsgPopup.h"
#include "model/PauseMenu.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/HandlerFixture.h"
#include "support/HeadlessFixture.h"

namespace {

using handlertest::DispatchTest;
using handlertest::Out;

class GameScrInputTest : public DispatchTest {
public:
    void SetUp() override {
        DispatchTest::SetUp();
        CCanvas::width = CScreen::w = 360;
        CCanvas::hieght = CScreen::h = 640;
        CCanvas::hw = 180;
        CCanvas::hh = 320;
        CCanvas::pausemenu = std::make_shared<PauseMenu>();
        PM::MAX_PLAYER = 8;
        makeMe(100).name = "Lan";
        CCanvas::prepareScr = std::make_shared<PrepareScr>();
        for (int i = 0; i < 2; ++i) {
            auto rec = std::make_shared<PlayerInfo>();
            rec->IDDB = 100 + i;
            rec->name = i == 0 ? "Lan" : "Hùng";
            CCanvas::prepareScr->playerInfos.push_back(rec);
        }
        feed(20, [](Out& o) {
            o.writeByte(1);
            o.writeByte(30);
            o.writeShort(0);
            for (int x : {100, 700}) {
                o.writeShort(x);
                o.writeShort(200);
                o.writeShort(1000);
            }
            for (int i = 2; i < 8; ++i) o.writeShort(-1);
        });
        ownTurn();
        me().item = {0, 3, -2, -1, 5, -2, -2, -2};
        Camera::mode = Camera::PLAYER_MODE;
        session.sent.clear();
        clock->advanceMillis(10'000);
    }

    GameScr& screen() { return *CCanvas::gameScr; }
    CPlayer& me() { return *PM::getMyPlayer(); }
    void ownTurn() {
        feed(24, [](Out& o) { o.writeByte(0); });
    }
    void otherTurn() {
        feed(24, [](Out& o) { o.writeByte(1); });
    }

    // A tap released at (x, y): pointer 0 pressed and released there.
    void tap(int x, int y) {
        CCanvas::pX[0] = CCanvas::pxFirst[0] = x;
        CCanvas::pY[0] = CCanvas::pyFirst[0] = y;
        CCanvas::isPointerClick[0] = true;
        screen().onPointerReleased(x, y, 0);
        CCanvas::isPointerClick[0] = false;
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const auto& c : CCanvas::pausemenu->menuItems) out.push_back(c->caption);
        return out;
    }
    void pick(const std::string& caption) {
        for (size_t i = 0; i < CCanvas::pausemenu->menuItems.size(); ++i)
            if (CCanvas::pausemenu->menuItems[i]->caption == caption) {
                CCanvas::pausemenu->menuSelectedItem = static_cast<int32_t>(i);
                screen().keypadPauseSelect();
                return;
            }
        FAIL() << "no row " << caption;
    }
    std::vector<uint8_t> payloadOf(size_t i) const { return session.sent[i]->getData(); }
    // The open dialog's text without its line breaks and blanks (the dialog wraps it).
    static std::string squeezed(const std::string& text) {
        std::string out;
        for (char ch : text)
            if (ch != ' ' && ch != '\n') out += ch;
        return out;
    }
};

// ---- Zones -----------------------------------------------------------------------------------------------

TEST_F(GameScrInputTest, TouchZonesOpenTheMenuTheChatAndTheCamera) {
    // The pause zone (0,0)-(50,50) opens the menu; edges count.
    tap(50, 50);
    EXPECT_TRUE(CCanvas::pausemenu->isShow);
    EXPECT_TRUE(screen().isShowPausemenu);
    screen().keypadCloseMenu();
    EXPECT_FALSE(CCanvas::pausemenu->isShow);
    tap(51, 20);
    EXPECT_FALSE(CCanvas::pausemenu->isShow);
    // The chat zone (60,0)-(120,60).
    tap(90, 60);
    EXPECT_TRUE(screen().isChat);
    // The camera zone (w-50,0)-(w,50): to free mode and back to the current player.
    tap(340, 10);
    EXPECT_EQ(Camera::mode, Camera::FREE_MODE);
    tap(340, 10);
    EXPECT_EQ(Camera::mode, Camera::PLAYER_MODE);
    EXPECT_EQ(GameScr::cam->player, 0);
}

TEST_F(GameScrInputTest, DragsPanTheFreeCameraByAQuarterOfTheDistance) {
    Camera::mode = Camera::FREE_MODE;
    struct Case {
        int dx, dy, panX, panY;
    };
    for (const Case c : {Case{1, 0, 0, 0}, Case{8, 0, -2, 0}, Case{-8, 12, 2, -3}, Case{0, -2, 0, 0}}) {
        Camera::dx2 = Camera::dy2 = 0;
        CCanvas::pxFirst[0] = 100;
        CCanvas::pyFirst[0] = 100;
        screen().onDragCamera(100 + c.dx, 100 + c.dy, 0);
        EXPECT_EQ(Camera::dx2, c.panX) << c.dx << "," << c.dy;
        EXPECT_EQ(Camera::dy2, c.panY) << c.dx << "," << c.dy;
    }
    // The keypad pans by whole steps, only in free mode.
    Camera::dx2 = Camera::dy2 = 0;
    screen().keypadPanCamera(5, -4);
    EXPECT_EQ(Camera::dx2, 5);
    Camera::mode = Camera::PLAYER_MODE;
    screen().keypadPanCamera(5, -4);
    EXPECT_EQ(Camera::dx2, 5);
}

// ---- Pause menu
// --------------------------------------------------------------------------------------------

TEST_F(GameScrInputTest, PauseMenuRowsFollowTheTurnAndTheBattle) {
    const std::string messages = "TIN NHẮN", chat = "CHAT", watch = "QUAN SÁT", speed = "TỐC ĐỘ TRẬN: X1";
    const std::string power = "LỰC MAX: 30";
    struct Case {
        const char* name;
        std::function<void(GameScrInputTest&)> arrange;
        std::vector<std::string> rows;
    };
    const std::string cont = Language::CONTINUE(), use = Language::USEITEM(), icons = Language::battaticon(),
                      skip = Language::SKIP(), leave = Language::LEAVEBATTLE(), special = Language::SPECIAL();
    auto rowsWith = [&](std::vector<std::string> head) {
        for (const auto& r : {messages, chat, watch}) head.push_back(r);
        return head;
    };
    const std::vector<Case> cases = {
        {"own turn", [](GameScrInputTest&) {}, rowsWith({cont, use, icons, skip})},
        {"other's turn", [](GameScrInputTest& t) { t.otherTurn(); }, rowsWith({cont, icons})},
        {"full rage", [](GameScrInputTest& t) { t.me().isAngry = true; },
         rowsWith({cont, use, special, icons, skip})},
        {"rage after an item", [](GameScrInputTest& t) { t.me().isAngry = t.me().isUsedItem = true; },
         rowsWith({cont, use, icons, skip})},
        {"shot playing", [](GameScrInputTest&) { BM::active = true; }, rowsWith({cont, use, icons})},
        {"skips spent", [](GameScrInputTest& t) { t.screen().nBoLuot = 0; }, rowsWith({cont, use, icons})},
        {"training", [](GameScrInputTest&) { GameScr::trainingMode = true; }, rowsWith({cont, use, icons})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ownTurn();
        me().isAngry = me().isUsedItem = false;
        BM::active = false;
        screen().nBoLuot = 3;
        GameScr::trainingMode = false;
        c.arrange(*this);
        screen().keypadOpenMenu();
        auto got = rows();
        ASSERT_GE(got.size(), 4u);
        // The aiming aid, speed, power and leave rows end every menu.
        EXPECT_EQ(got[got.size() - 3].rfind(speed, 0), 0u) << got[got.size() - 3];
        EXPECT_EQ(got[got.size() - 2], power);
        EXPECT_EQ(got.back(), leave);
        got.resize(got.size() - 4);
        EXPECT_EQ(got, c.rows);
        screen().keypadCloseMenu();
    }
}

TEST_F(GameScrInputTest, TheMessagesRowCountsUnreadEntriesAndLetters) {
    CCanvas::msgPopup = std::make_shared<MsgPopup>();
    struct Case {
        int log, pm, popup;
        std::string caption;
    };
    for (const Case& c :
         {Case{0, 0, 0, "TIN NHẮN"}, Case{3, 0, 0, "TIN NHẮN (3)"}, Case{1, 2, 2, "TIN NHẮN (1)"},
          Case{0, 0, 2, "TIN NHẮN (2)"}, Case{2, 1, 3, "TIN NHẮN (4)"}}) {
        GameScr::fightMsgUnread = c.log;
        GameScr::fightPmUnread = c.pm;
        CCanvas::msgPopup->nMessage = c.popup;
        screen().keypadOpenMenu();
        const auto got = rows();
        EXPECT_NE(std::find(got.begin(), got.end(), c.caption), got.end()) << c.caption;
        screen().keypadCloseMenu();
    }
}

TEST_F(GameScrInputTest, PauseMenuActions) {
    // Skipping a turn sends the skip and spends one of three.
    screen().keypadOpenMenu();
    pick(Language::SKIP());
    EXPECT_EQ(sentCommands(), std::vector<int>{49});
    EXPECT_EQ(screen().nBoLuot, 2);
    EXPECT_FALSE(screen().isShowPausemenu);
    // The rage skill: item 100 and the rage spent.
    session.sent.clear();
    ownTurn();
    me().isAngry = true;
    me().angryX = 100;
    screen().keypadOpenMenu();
    pick(Language::SPECIAL());
    ASSERT_EQ(sentCommands(), std::vector<int>{26});
    EXPECT_EQ(payloadOf(0), std::vector<uint8_t>{100});
    EXPECT_EQ(me().itemUsed, 100);
    EXPECT_TRUE(me().is2TurnItem);
    EXPECT_EQ(me().angryX, 0);
    // Team icons toggle; "Quan sát" frees the camera and the row then reads "Thôi quan sát".
    screen().keypadOpenMenu();
    pick(Language::battaticon());
    EXPECT_FALSE(GameScr::iconOnOf);
    screen().keypadOpenMenu();
    pick("QUAN SÁT");
    EXPECT_EQ(Camera::mode, Camera::FREE_MODE);
    screen().keypadOpenMenu();
    pick("THÔI QUAN SÁT");
    EXPECT_EQ(Camera::mode, Camera::PLAYER_MODE);
    // The speed row opens its submenu with the current speed selected.
    screen().keypadOpenMenu();
    pick(rows()[rows().size() - 3]);
    EXPECT_TRUE(CCanvas::pausemenu->isShow);
    EXPECT_TRUE(screen().isShowPausemenu);
    EXPECT_EQ(CCanvas::pausemenu->menuSelectedItem, GameSpeed::menuIndex());
    screen().keypadCloseMenu();
    // CHAT opens the chat field.
    screen().keypadOpenMenu();
    pick("CHAT");
    EXPECT_TRUE(screen().isChat);
    EXPECT_FALSE(CCanvas::pausemenu->isShow);
}

TEST_F(GameScrInputTest, LeavingAsksFirstAndTrainingEndsAtOnce) {
    struct Case {
        bool dead;
        std::string question;
    };
    for (const Case& c : {Case{false, Language::wantExit()}, Case{true, Language::youWillLose()}}) {
        if (c.dead) me().setState(CPlayer::PSTATE_DIE);
        screen().keypadOpenMenu();
        pick(Language::LEAVEBATTLE());
        EXPECT_EQ(squeezed(dialogText()), squeezed(c.question));
    }
    // Yes leaves: the leave request and the room list.
    session.sent.clear();
    ASSERT_TRUE(CCanvas::msgdlg->left);
    CCanvas::msgdlg->left->perform();
    EXPECT_FALSE(CCanvas::currentDialog);
    EXPECT_EQ(sentCommands(), (std::vector<int>{15, 6}));
    EXPECT_TRUE(CScreen::isSetClip);

    session.sent.clear();
    GameScr::trainingMode = true;
    CScreen::isSetClip = false;
    screen().keypadOpenMenu();
    pick(Language::LEAVEBATTLE());
    EXPECT_EQ(sentCommands(), std::vector<int>{83});
    EXPECT_EQ(payloadOf(0), std::vector<uint8_t>{1});
    EXPECT_FALSE(GameScr::trainingMode);
    EXPECT_TRUE(CScreen::isSetClip);
}

TEST_F(GameScrInputTest, LeavingFromThePauseMenuByEveryKeyOfTheDialog) {
    // The yes action opens the wait dialog in the same dialog object, replacing the commands that
    // carry it; the action still runs to its end (under the sanitizers a freed action fails here).
    Keypad::enabled = true;
    for (int key : {66, 131}) {  // Enter (the pad's OK), F1 (its left soft key)
        SCOPED_TRACE(key);
        screen().keypadOpenMenu();
        pick(Language::LEAVEBATTLE());
        ASSERT_TRUE(CCanvas::currentDialog);
        session.sent.clear();
        Keypad::physicalKey(key, true);
        Keypad::physicalKey(key, false);
        EXPECT_EQ(sentCommands(), (std::vector<int>{15, 6}));
        EXPECT_FALSE(CCanvas::currentDialog);
        EXPECT_FALSE(screen().isShowPausemenu);
    }
}

TEST_F(GameScrInputTest, TheLogDialogShowsTheLastTenEntries) {
    screen().showFightMsgs();
    EXPECT_EQ(squeezed(dialogText()), squeezed("Chưa có tin nhắn nào trong trận."));
    for (int i = 1; i <= 20; ++i) screen().addFightMsg("m" + std::to_string(i));
    GameScr::fightPmUnread = 2;
    screen().showFightMsgs();
    // The dialog may cut its last lines; it starts at the tenth newest entry.
    const std::string shown = squeezed(dialogText());
    EXPECT_EQ(shown.rfind("m11m12m13", 0), 0u) << shown;
    EXPECT_EQ(shown.find("m10"), std::string::npos);
    EXPECT_EQ(GameScr::fightMsgUnread, 0);
    EXPECT_EQ(GameScr::fightPmUnread, 0);
    ASSERT_TRUE(CCanvas::msgdlg->left && CCanvas::msgdlg->right);
    EXPECT_EQ(CCanvas::msgdlg->left->caption, "Hộp thư");
    EXPECT_EQ(CCanvas::msgdlg->right->caption, Language::close());
}

// ---- Item panel
// --------------------------------------------------------------------------------------------

TEST_F(GameScrInputTest, TheItemGridPicksSlotsByTheirCells) {
    screen().keypadOpenMenu();
    pick(Language::USEITEM());
    ASSERT_TRUE(screen().isSelectItem);
    EXPECT_EQ(GameScr::curItemSelec, 7);
    // Grid (hw-80, hh-33) = (100, 287), 170 × 90, cells of 40; the panel (hw-130, hh-83) =
    // (50, 237), 210 × 130, ends at x 260, so the grid's last 10 columns lie outside it.
    struct Case {
        int x, y;
        int selected;
        bool open;
    };
    const Case cases[] = {
        {105, 290, 0, true},  {145, 290, 1, true}, {225, 320, 3, true},
        {185, 335, 6, true},  {225, 335, 7, true}, {230, 367, 7, true},  // third row: slot 11, nothing
        {265, 300, 4, false},  // 160..170 right of the edge: slot 4, outside the panel
        {265, 335, 4, false},  // the same in the second row: slot 8, nothing
    };
    for (const Case& c : cases) {
        screen().isSelectItem = true;
        tap(c.x, c.y);
        EXPECT_EQ(screen().isSelectItem, c.open) << c.x << "," << c.y;
        EXPECT_EQ(GameScr::curItemSelec, c.selected) << c.x << "," << c.y;
    }
    screen().isSelectItem = true;
    // Outside the panel (hw-130, hh-83, 210 × 130) the panel closes and blocks touches 550 ms.
    tap(10, 600);
    EXPECT_FALSE(screen().isSelectItem);
    EXPECT_FALSE(screen().keypadReady());
    clock->advanceMillis(849);
    EXPECT_FALSE(screen().keypadReady());
    clock->advanceMillis(1);
    EXPECT_TRUE(screen().keypadReady());
    // Keypad moves wrap.
    GameScr::curItemSelec = 7;
    screen().keypadItemMove(1);
    EXPECT_EQ(GameScr::curItemSelec, 0);
    screen().keypadItemMove(-1);
    EXPECT_EQ(GameScr::curItemSelec, 7);
}

TEST_F(GameScrInputTest, UsingAnItemFollowsTheSlotAndTheTurn) {
    struct Case {
        const char* name;
        int slot;
        std::function<void(GameScrInputTest&)> arrange;
        bool sent, panelOpen;
    };
    const std::vector<Case> cases = {
        {"an item on the own turn", 1, [](GameScrInputTest&) {}, true, false},
        {"an empty slot", 2, [](GameScrInputTest&) {}, false, false},
        {"a locked or used slot", 3, [](GameScrInputTest&) {}, false, false},
        {"an item already used this turn", 1, [](GameScrInputTest& t) { t.me().itemUsed = 0; }, false, false},
        {"not the own turn", 1, [](GameScrInputTest& t) { t.otherTurn(); }, false, true},
        {"a limited slot with no uses left", 4,
         [](GameScrInputTest&) {
             PrepareScr::currLevel = 7;
             GameScr::num = {1, 1, 1, 1, 0, 1, 1, 1};
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ownTurn();
        PrepareScr::currLevel = 1;
        me().item = {0, 3, -2, -1, 5, -2, -2, -2};
        session.sent.clear();
        c.arrange(*this);
        screen().isSelectItem = true;
        GameScr::curItemSelec = c.slot;
        // A double tap on the selected slot uses it; the keypad's OK does the same.
        screen().keypadItemUse();
        EXPECT_EQ(!session.sent.empty(), c.sent);
        if (c.sent) {
            EXPECT_EQ(sentCommands(), std::vector<int>{26});
            EXPECT_EQ(payloadOf(0), std::vector<uint8_t>{3});
            EXPECT_EQ(me().item[1], -1);
        }
        EXPECT_EQ(screen().isSelectItem, c.panelOpen);
    }
    // A single tap on the selected slot does nothing; a double tap uses it.
    ownTurn();
    me().item = {0, 3, -2, -1, 5, -2, -2, -2};
    session.sent.clear();
    screen().isSelectItem = true;
    GameScr::curItemSelec = 0;
    CCanvas::isDoubleClick = false;
    tap(105, 290);
    EXPECT_TRUE(session.sent.empty());
    CCanvas::isDoubleClick = true;
    tap(105, 290);
    EXPECT_EQ(sentCommands(), std::vector<int>{26});
}

TEST_F(GameScrInputTest, ThePanelsSoftKeysUseTheSelectedItemAndClose) {
    // "Dùng" at the bottom left and "Đóng" at the bottom right, over the command bar's zones (y 605
    // to 640): by their keys (F1 and F2 on a keyboard reach the keypad's buttons) and by a tap on
    // their labels.
    const auto key = [](int code) {
        return [code](GameScrInputTest&) {
            Keypad::physicalKey(code, true);
            Keypad::physicalKey(code, false);
        };
    };
    struct Case {
        const char* what;
        std::function<void(GameScrInputTest&)> press;
        bool used;
    };
    const std::vector<Case> cases = {
        {"F1, \"Dùng\"", key(gdx::Keys::F1), true},
        {"a tap on \"Dùng\"", [](GameScrInputTest& t) { t.tap(10, 630); }, true},
        {"F2, \"Đóng\"", key(gdx::Keys::F2), false},
        {"a tap on \"Đóng\"", [](GameScrInputTest& t) { t.tap(350, 630); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ownTurn();
        me().item = {0, 3, -2, -1, 5, -2, -2, -2};
        me().itemUsed = -1;
        session.sent.clear();
        clock->advanceMillis(10'000);
        screen().isSelectItem = true;
        GameScr::curItemSelec = 1;
        c.press(*this);
        EXPECT_EQ(sentCommands(), c.used ? std::vector<int>{26} : std::vector<int>{});
        if (c.used && !session.sent.empty()) {
            EXPECT_EQ(payloadOf(0), std::vector<uint8_t>{3});
        }
        EXPECT_FALSE(screen().isSelectItem) << "the panel closes";
    }
}

TEST_F(GameScrInputTest, TrainingItemsHealAtOnce) {
    GameScr::trainingMode = true;
    me().item = {0, 0, 0, 0, 0, 0, 0, 0};
    me().hp = 40;
    screen().isSelectItem = true;
    GameScr::curItemSelec = 2;
    screen().keypadItemUse();
    EXPECT_EQ(me().hp, 70);
    EXPECT_TRUE(session.sent.empty());
    EXPECT_FALSE(screen().isSelectItem);
}

// ---- Guards
// --------------------------------------------------------------------------------------------------

TEST_F(GameScrInputTest, MenuActionsBlockTheKeypadForAWhile) {
    EXPECT_TRUE(screen().keypadReady());
    screen().keypadOpenMenu();
    EXPECT_FALSE(screen().keypadReady());
    pick(Language::CONTINUE());
    EXPECT_FALSE(screen().keypadReady());
    clock->advanceMillis(599);
    EXPECT_FALSE(screen().keypadReady());
    clock->advanceMillis(1);
    EXPECT_TRUE(screen().keypadReady());
    // Free camera mode is not ready either; the keypad toggles it.
    screen().keypadToggleCamera();
    EXPECT_TRUE(screen().keypadFreeCam());
    EXPECT_FALSE(screen().keypadReady());
    screen().keypadFollowMe();
    EXPECT_FALSE(screen().keypadFreeCam());
    // The pause menu moves wrap.
    screen().keypadOpenMenu();
    const int n = static_cast<int>(CCanvas::pausemenu->menuItems.size());
    screen().keypadPauseMove(-1);
    EXPECT_EQ(CCanvas::pausemenu->menuSelectedItem, n - 1);
    screen().keypadPauseMove(1);
    EXPECT_EQ(CCanvas::pausemenu->menuSelectedItem, 0);
}

TEST_F(GameScrInputTest, HeldButtonsMarkOnlyOnTheOwnTurn) {
    GameScr::trai = GameScr::phai = GameScr::crossHair2 = nullptr;  // zero-size images: boxes of 30
    GameScr::xL = 35;
    GameScr::yL = GameScr::yR = 600;
    GameScr::xR = 140;
    GameScr::xF = 300;
    GameScr::yF = 580;
    auto hold = [this](int x, int y) {
        CCanvas::pX[0] = x;
        CCanvas::pY[0] = y;
        CCanvas::isPointerDown[0] = true;
        screen().onPointerHold(x, y, 0);
        CCanvas::isPointerDown[0] = false;
    };
    hold(35 - 15, 600 + 15);
    EXPECT_TRUE(GameScr::isPressXL);
    hold(300 + 10, 580 + 5);
    EXPECT_TRUE(GameScr::isPressXF);
    tap(0, 639);
    EXPECT_FALSE(GameScr::isPressXL || GameScr::isPressXF);
    otherTurn();
    hold(140, 600);
    EXPECT_FALSE(GameScr::isPressXR);
}

// ---- Chat -------------------------------------------------------------------------------------------------

TEST_F(GameScrInputTest, ATypedChatIsSentOnceAndLogged) {
    screen().openChat();
    GameScr::tfChat->setText(std::string("xin chào"));
    // The frame sends a pending chat; the field empties and the own line is logged.
    vk2test::HeadlessFixture backend(360, 640);
    gdx::SpriteBatch batch;
    mGraphics g(batch);
    backend.frame([&] {
        g.begin();
        screen().paint(g);
        g.end();
    });
    ASSERT_EQ(sentCommands(), std::vector<int>{9});
    EXPECT_FALSE(screen().isChat);
    EXPECT_TRUE(GameScr::tfChat->getText().empty());
    EXPECT_EQ(GameScr::fightMsgs.back(), "Lan: xin chào");
    backend.frame([&] {
        g.begin();
        screen().paint(g);
        g.end();
    });
    EXPECT_EQ(sentCommands().size(), 1u);
}

// ---- Training tutorial
// ---------------------------------------------------------------------------------------

TEST_F(GameScrInputTest, TheTrainingTutorialFromTheMainMenuThroughEveryStep) {
    GameStatics::resetAll();
    clock = std::make_shared<gdx::VirtualClock>(1'000'000);
    gdx::Clock::setCurrent(clock);
    GameService::gI()->setSession(&session);
    MessageHandler::gI()->setGameLogicHandler(GameLogicHandler::gI());
    makeMe(100).name = "Lan";
    PM::MAX_PLAYER = 8;
    MM::mapHeight = 100000;
    CCanvas::menuScr = std::make_shared<MenuScr>();
    CCanvas::prepareScr = std::make_shared<PrepareScr>();
    // The main menu's training row asks for the training map; the server answers with the map
    // (-6), the training start (83 [0]) and the start message in training form (20).
    GameScr::trainingMode = true;
    MenuScr::isTraining = true;
    GameService::gI()->trainingMap();
    EXPECT_EQ(sentCommands().back(), -6);
    feed(20, [](Out& o) {
        for (int i = 0; i < 5; ++i) o.writeShort(0);
        o.writeByte(0);
        o.writeByte(60);
        o.writeShort(0);
        o.writeShort(200);
        o.writeShort(300);
        o.writeShort(100);
        o.writeShort(600);
        o.writeShort(300);
        o.writeShort(100);
        for (int i = 2; i < 8; ++i) o.writeShort(-1);
    });
    ASSERT_TRUE(CCanvas::gameScr);
    ASSERT_EQ(CCanvas::curScr, CCanvas::gameScr);
    auto& battle = *CCanvas::gameScr;
    auto& trainee = *PM::at(0);
    auto& enemy = *PM::at(1);
    // Each dialog of a step is answered with OK in turn; the texts are collected.
    std::vector<std::string> seen;
    auto answerAll = [&] {
        for (int i = 0; i < 5 && CCanvas::currentDialog; ++i) {
            seen.push_back(squeezed(dialogText()));
            ASSERT_TRUE(CCanvas::msgdlg->center);
            CCanvas::msgdlg->center->perform();
        }
    };
    // Each step waits while its condition is not met, then opens its dialogs; OK on the last one
    // moves on. The steps' conditions: the trainee stands, has walked 21 pixels, the enemy is shot
    // down to y 515, the trainee has healed to exactly 100.
    struct Step {
        std::function<void()> notYet, met;
    };
    const Step steps[] = {
        {[&] { trainee.falling = true; }, [&] { trainee.falling = false; }},
        {[&] { trainee.movePoint = 20; }, [&] { trainee.movePoint = 21; }},
        {[&] { enemy.y = 514; }, [&] { enemy.y = 515; }},
        {[&] { trainee.hp = 70; }, [&] { trainee.hp = 100; }},
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        steps[k].notYet();
        battle.update();
        EXPECT_EQ(GameScr::trainingStep, k);
        EXPECT_FALSE(CCanvas::currentDialog);
        steps[k].met();
        battle.update();
        EXPECT_EQ(GameScr::trainingStep, -1);
        session.sent.clear();
        answerAll();
        if (k < 3) {
            EXPECT_EQ(GameScr::trainingStep, k + 1);
        }
    }
    EXPECT_EQ(GameScr::trainingStep, 0);
    EXPECT_FALSE(GameScr::trainingMode);
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
    EXPECT_EQ(sentCommands(), std::vector<int>{83});
    std::vector<std::string> want;
    for (const std::string& t :
         {Language::training1(), Language::training2(), Language::trainin3(), Language::training4(),
          Language::training5(), Language::training6(), Language::training7()})
        want.push_back(squeezed(t));
    EXPECT_EQ(seen, want);
}

}  // namespace
