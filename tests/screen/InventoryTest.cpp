// The bag: the requests "Dùng" sends for the marked entries (against the bytes of commands 104 and
// 17), the gem ids, the count dialog's proposals and typed counts, the server's questions with
// their yes and no, the sale's wait box (closed by the inventory update or its time-out), taps,
// drags and keypad arrows on the grid, the detail and formula request, and the removals the
// inventory update makes.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Equipment/Equip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "screen/EquipScreen.h"
#include "screen/Inventory.h"
#include "screen/MenuScr.h"
#include "screen/UiTestCanvas.h"
#include "support/RecordingSession.h"

namespace {

using vk2test::RecordingSession;
using vk2test::UiTestCanvas;
using Bytes = std::vector<uint8_t>;

// Payload bytes as the server writes them: B, I and U (16-bit length, then the UTF-8 bytes).
struct Payload {
    Bytes bytes;
    Payload& b(int32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Payload& i(int32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
        return *this;
    }
    Payload& u(const std::string& text) {
        b(static_cast<int32_t>(text.size() >> 8)).b(static_cast<int32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
};

std::shared_ptr<Equip> piece(int32_t key, const std::string& name = "Giáp") {
    auto e = std::make_shared<Equip>();
    e->dbKey = key, e->id = 30, e->name = name, e->slot = 1, e->date = 7;
    return e;
}

std::shared_ptr<Equip> material(int16_t id, int32_t num, const std::string& detail = "Nguyên liệu") {
    auto e = std::make_shared<Equip>();
    e->isMaterial = true, e->id = id, e->num = num, e->name = "Đá " + std::to_string(id),
    e->strDetail = detail;
    return e;
}

class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        CCanvas::menuScr = std::make_shared<MenuScr>();
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        bag = CCanvas::inventory;
    }
    void TearDown() override { GameService::gI()->setSession(nullptr); }

    void open(EquipScreen::List list) {
        EquipScreen::inventory = std::move(list);
        bag->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
        bag->update();
    }
    void feed(int command, const Payload& p) {
        Message m(static_cast<int8_t>(command), p.bytes);
        MessageHandler::gI()->onMessage(m);
    }
    // The payloads sent, by command.
    std::vector<std::pair<int, Bytes>> sent() {
        std::vector<std::pair<int, Bytes>> out;
        for (const auto& m : session.sent) out.emplace_back(m->command, m->getData());
        session.sent.clear();
        return out;
    }
    // Selects entry `index` with the keypad from the first entry.
    void select(int32_t index) {
        for (int32_t k = bag->select2; k < index; ++k) bag->keypadNav(KeypadNav::RIGHT);
    }
    // Marks the listed entries, one count each (the counts of stacks are set on the entries).
    void mark(const std::vector<std::shared_ptr<Equip>>& entries, int32_t count = 1) {
        for (const auto& e : entries) e->isSelect = true, e->numSelected = count;
    }
    std::string dialogText() const { return UiTestCanvas::dialogText(); }

    UiTestCanvas ui;
    RecordingSession session;
    std::shared_ptr<Inventory> bag;
};

// ---- The requests of "Dùng" -------------------------------------------------------------------

TEST_F(InventoryTest, UseSendsOneRequestForTheMarkedEntries) {
    struct Case {
        const char* what;
        std::vector<int> marked;  // indices into the list below
        std::vector<std::pair<int, Bytes>> expected;
    };
    // Pieces 700, 701, 702, a stack of 12 gems (id 3) marked with 5, a formula item (id 10).
    const std::vector<Case> cases = {
        {"one piece", {1}, {{104, Payload().b(1).b(1).i(701).bytes}}},
        {"three pieces", {0, 1, 2}, {{104, Payload().b(1).b(3).i(700).i(701).i(702).bytes}}},
        {"a material and pieces",
         {0, 3, 2},
         {{17, Payload().b(0).b(3).i(700).b(1).i(702).b(1).i(3).b(5).i(1).i(1).i(5).bytes}}},
        {"nothing marked", {}, {}},
    };
    for (const auto& c : cases) {
        EquipScreen::List list{piece(700), piece(701), piece(702), material(3, 12), material(10, 1)};
        open(list);
        for (int k : c.marked) mark({list[size_t(k)]}, k == 3 ? 5 : 1);
        bag->doCombine();
        EXPECT_EQ(sent(), c.expected) << c.what;
        for (const auto& e : list) EXPECT_FALSE(e->isSelect) << c.what << ": " << e->name;
        EXPECT_EQ(bag->dem, 0) << c.what;
    }

    // "Dùng" is the menu's first row.
    EquipScreen::List list{piece(700)};
    open(list);
    mark(list);
    bag->left->perform();
    ASSERT_TRUE(CCanvas::menu->showMenu);
    EXPECT_EQ(CCanvas::menu->menuItems[0]->caption, Language::use());
    EXPECT_EQ(CCanvas::menu->menuItems[1]->caption, Language::detail());
    CCanvas::menu->menuItems[0]->perform();
    EXPECT_EQ(sent(), (std::vector<std::pair<int, Bytes>>{{104, Payload().b(1).b(1).i(700).bytes}}));
}

TEST_F(InventoryTest, MoreMarkedEntriesThanOneByteCountsAreRefusedUnsent) {
    EquipScreen::List list;
    for (int32_t k = 0; k < Inventory::MAX_MARKED + 1; ++k) list.push_back(piece(1000 + k));
    open(list);
    mark(list);
    bag->doCombine();
    EXPECT_TRUE(session.sent.empty());
    EXPECT_NE(dialogText().find("127"), std::string::npos) << dialogText();
    // The marks stay for the player to thin out; 127 go in one request.
    EXPECT_TRUE(list.back()->isSelect);
    list.back()->isSelect = false;
    CCanvas::endDlg();
    bag->doCombine();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].second.size(), 2u + 4u * 127u);
    EXPECT_EQ(requests[0].second[1], 127);
}

TEST_F(InventoryTest, AnEmptyBagDoesNothing) {
    open({});
    bag->doCombineSelect();
    bag->doCombine();
    EXPECT_FALSE(bag->keypadNav(KeypadNav::RIGHT));
    EXPECT_FALSE(bag->getEquipSelect());
    EXPECT_TRUE(session.sent.empty());
    EXPECT_FALSE(CCanvas::currentDialog);
}

// ---- Gems and counts --------------------------------------------------------------------------

TEST_F(InventoryTest, GemIds) {
    for (int32_t id : {0, 1, 49, -1, -2, -11, -12, -51, -52}) EXPECT_TRUE(Inventory::isGemId(id)) << id;
    for (int32_t id : {50, 60, -3, -10, -13, -60, -61, -62}) EXPECT_FALSE(Inventory::isGemId(id)) << id;
}

TEST_F(InventoryTest, CountDialogProposesAndTakesTheTypedCount) {
    struct Case {
        const char* what;
        std::shared_ptr<Equip> entry;
        std::string proposed;
        bool hint;
        std::string typed;
        int32_t marked;  // numSelected after OK; 0 unmarks
    };
    auto other = material(70, 12);
    const std::vector<Case> cases = {
        {"12 gems", material(3, 12), "5", true, "40", 12},
        {"3 gems", material(3, 3), "1", true, "2", 2},
        {"12 of no gem", other, "1", false, "0", 0},
        {"letters", material(-52, 30), "5", true, "1x5", 15},
        {"nothing typed", material(4, 8), "5", true, "", 0},
        {"ten digits", material(5, 9), "5", true, "12345678901", 9},
    };
    for (const auto& c : cases) {
        open({c.entry});
        bag->center->perform();
        ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg) << c.what;
        const auto& dlg = *CCanvas::inputDlg;
        EXPECT_EQ(dlg.tfInput->getText(), c.proposed) << c.what;
        ASSERT_TRUE(dlg.info && !dlg.info->empty()) << c.what;
        std::string title;
        for (const auto& line : *dlg.info) title += line + " ";
        EXPECT_NE(title.find("(1 - " + std::to_string(c.entry->num) + ")"), std::string::npos) << title;
        EXPECT_EQ(title.find("Ghép lên cấp: chọn 5, 10, 15... viên") != std::string::npos, c.hint) << title;
        dlg.tfInput->setText(c.typed);
        dlg.okAction->perform();
        EXPECT_FALSE(CCanvas::currentDialog) << c.what;
        EXPECT_EQ(c.entry->numSelected, c.marked) << c.what;
        EXPECT_EQ(c.entry->isSelect, c.marked > 0) << c.what;
        EXPECT_EQ(bag->numCombine, c.marked) << c.what;
    }
    // A marked stack proposes its marked count; "Đóng" changes nothing.
    auto stack = material(3, 12);
    open({stack});
    mark({stack}, 7);
    bag->center->perform();
    EXPECT_EQ(CCanvas::inputDlg->tfInput->getText(), "7");
    CCanvas::inputDlg->backAction->perform();
    EXPECT_FALSE(CCanvas::currentDialog);
    EXPECT_EQ(stack->numSelected, 7);
    // A single entry toggles without a dialog.
    auto one = piece(5);
    open({one});
    bag->center->perform();
    EXPECT_TRUE(one->isSelect);
    EXPECT_EQ(one->numSelected, 1);
    bag->center->perform();
    EXPECT_FALSE(one->isSelect);
    EXPECT_FALSE(CCanvas::currentDialog);
}

// ---- The server's questions -------------------------------------------------------------------

TEST_F(InventoryTest, SaleQuestionYesWaitsUntilTheUpdateAndTheMoney) {
    auto sold = piece(700);
    auto kept = piece(701);
    open({kept, sold});
    select(1);
    mark({sold});
    bag->doCombine();
    sent();
    feed(104, Payload().b(1).u("Bán 1 món với giá 1000 xu?"));
    EXPECT_EQ(dialogText(), "Bán 1 món với giá 1000 xu?");
    CCanvas::msgdlg->left->perform();
    EXPECT_EQ(sent(), (std::vector<std::pair<int, Bytes>>{{104, Payload().b(2).bytes}}));
    EXPECT_EQ(dialogText(), Language::pleaseWait());
    EXPECT_FALSE(CCanvas::msgdlg->left || CCanvas::msgdlg->center || CCanvas::msgdlg->right);
    EXPECT_EQ(bag->select2, 0);

    // The update takes the piece (its count once) and closes the box; the money follows.
    feed(27, Payload().b(1).b(0).i(700).b(1));
    EXPECT_FALSE(CCanvas::currentDialog);
    EXPECT_EQ(EquipScreen::inventory, (EquipScreen::List{kept}));
    EXPECT_EQ(sold->num, 0);
    EXPECT_EQ(bag->size, 1);
    EXPECT_EQ(bag->equipName, kept->name);

    // No: nothing sent, the dialog gone.
    feed(104, Payload().b(1).u("Bán?"));
    CCanvas::msgdlg->right->perform();
    EXPECT_FALSE(CCanvas::currentDialog);
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(InventoryTest, SaleWaitBoxGivesUpAfterItsTimeOutAndLeavesOtherDialogsToUpdates) {
    open({piece(700)});
    feed(104, Payload().b(1).u("Bán?"));
    CCanvas::msgdlg->left->perform();
    ASSERT_EQ(dialogText(), Language::pleaseWait());
    ui.clock->advanceMillis(Inventory::SALE_WAIT_MS - 1);
    ui.canvas->update();
    EXPECT_EQ(dialogText(), Language::pleaseWait());
    ui.clock->advanceMillis(1);
    ui.canvas->update();
    EXPECT_FALSE(CCanvas::currentDialog);

    // A message that replaced the box stays through an update.
    feed(104, Payload().b(1).u("Bán?"));
    CCanvas::msgdlg->left->perform();
    CCanvas::startOKDlg("Món đồ không còn bán được.");
    feed(27, Payload().b(0));
    EXPECT_EQ(dialogText(), "Món đồ không còn bán được.");
}

TEST_F(InventoryTest, CombineQuestionYesAndNoBothClearTheMarks) {
    auto gems = material(3, 12);
    open({gems});
    for (const bool yes : {true, false}) {
        mark({gems}, 5);
        feed(17, Payload().b(0).u("Ghép 5 Đá?"));
        EXPECT_EQ(dialogText(), "Ghép 5 Đá?");
        (yes ? CCanvas::msgdlg->left : CCanvas::msgdlg->right)->perform();
        EXPECT_FALSE(CCanvas::currentDialog) << yes;
        EXPECT_FALSE(gems->isSelect) << yes;
        EXPECT_EQ(gems->numSelected, 0) << yes;
        const auto requests = sent();
        ASSERT_EQ(requests.size(), yes ? 1u : 0u) << yes;
        if (yes) {
            EXPECT_EQ(requests[0], std::make_pair(17, Payload().b(1).bytes));
        }
    }
}

TEST_F(InventoryTest, InventoryUpdatesKeepTheBagInStep) {
    auto gems = material(3, 12);
    auto a = piece(700, "Áo");
    auto b = piece(701, "Mũ");
    open({gems, a, b});
    select(2);
    ASSERT_EQ(bag->equipName, "Mũ");
    // 5 gems go (the stack stays, lowered once), then the selected last piece: the selection moves
    // to the new last entry.
    feed(27, Payload().b(2).b(0).i(3).b(5).b(0).i(701).b(1));
    EXPECT_EQ(gems->num, 7);
    EXPECT_EQ(EquipScreen::inventory, (EquipScreen::List{gems, a}));
    EXPECT_EQ(bag->select2, 1);
    bag->update();
    EXPECT_EQ(bag->equipName, "Áo");
    // A gained material joins its stack and comes first.
    feed(27, Payload().b(1).b(3).b(3).b(2).u("Đá 3").u("Nguyên liệu"));
    EXPECT_EQ(EquipScreen::inventory, (EquipScreen::List{gems, a}));
    EXPECT_EQ(gems->num, 9);
    // A changed piece is looked up by its key while the bag shows: its expiry is refreshed.
    select(1);
    feed(27, Payload().b(1).b(2).i(700).b(0).b(2).b(-1));
    EXPECT_EQ(a->date, -1);
    EXPECT_EQ(bag->expiryText, "Hạn dùng: vĩnh viễn");
}

// ---- Input ------------------------------------------------------------------------------------

TEST_F(InventoryTest, TapsSelectAndASecondTapMarks) {
    EquipScreen::List list;
    for (int32_t k = 0; k < 30; ++k) list.push_back(piece(800 + k, "Món " + std::to_string(k)));
    open(list);
    const int32_t x0 = bag->gridX + 8 + bag->wTab / 2;
    const int32_t y0 = bag->gridY + bag->wTab / 2;
    // Second column, second row.
    ui.tap(x0 + bag->wTab, y0 + bag->wTab);
    const int32_t index = bag->nLine + 1;
    EXPECT_EQ(bag->select2, index);
    EXPECT_EQ(bag->equipName, "Món " + std::to_string(index));
    EXPECT_FALSE(list[size_t(index)]->isSelect);
    ui.tap(x0 + bag->wTab, y0 + bag->wTab);
    EXPECT_TRUE(list[size_t(index)]->isSelect);
    // Left of the first column and below the grid: nothing.
    ui.tap(bag->gridX + 2, y0);
    ui.tap(x0, bag->gridY + bag->viewH + 40);
    EXPECT_EQ(bag->select2, index);
    // A drag scrolls and selects nothing.
    ui.press(x0, y0 + 60);
    ui.drag(x0, y0 + 30);
    ui.release(x0, y0);
    EXPECT_EQ(bag->select2, index);
    EXPECT_EQ(Inventory::cmtoYI, std::min(30, std::max(0, Inventory::cmyILim)));
}

// Taps on one entry, by how they come: after a pause, quickly after the last (a double tap), or as
// a mouse's clicks the desktop counts (the second of a pair counted 2, however slow).
TEST_F(InventoryTest, ADoubleTapMarksOnceWhetherOrNotTheEntryWasSelected) {
    enum Tap { Slow, Quick, FirstClick, SecondClick };
    struct Case {
        const char* name;
        std::vector<Tap> taps;
        bool marked;
    };
    const std::vector<Case> cases = {
        {"a double tap on another entry selects and marks it", {Slow, Quick}, true},
        {"a double tap on the selected entry marks it", {Slow, Slow, Quick}, true},
        {"a double click on the selected entry marks it", {Slow, FirstClick, SecondClick}, true},
        {"a double tap on the selected marked entry unmarks it", {Slow, Slow, Slow, Quick}, false},
        {"single taps on the selected entry mark", {Slow, Slow}, true},
        {"single taps on the selected entry mark and unmark", {Slow, Slow, Slow}, false},
        {"two double taps on the selected entry mark and unmark", {Slow, Slow, Quick, Slow, Quick}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EquipScreen::List list;
        for (int32_t k = 0; k < 6; ++k) list.push_back(piece(800 + k));
        open(list);
        const int32_t x = bag->gridX + 8 + bag->wTab / 2 + 3 * bag->wTab;
        const int32_t y = bag->gridY + bag->wTab / 2;
        for (const Tap tap : c.taps) {
            ui.clock->advanceMillis(tap == Quick ? 30 : 1000);
            CCanvas::pressClicks = tap == FirstClick ? 1 : tap == SecondClick ? 2 : 0;
            ui.tap(x, y);
        }
        EXPECT_EQ(bag->select2, 3);
        EXPECT_EQ(list[3]->isSelect, c.marked);
    }
}

TEST_F(InventoryTest, KeypadArrowsStepWrapAndScroll) {
    EquipScreen::List list;
    constexpr int32_t kCount = 200;
    for (int32_t k = 0; k < kCount; ++k) list.push_back(piece(900 + k));
    open(list);
    const int32_t cols = bag->nLine;
    ASSERT_GT(cols, 1);
    ASSERT_GT(Inventory::cmyILim, 0);
    EXPECT_TRUE(bag->keypadNav(KeypadNav::LEFT));
    EXPECT_EQ(bag->select2, kCount - 1);
    EXPECT_TRUE(bag->keypadNav(KeypadNav::RIGHT));
    EXPECT_EQ(bag->select2, 0);
    EXPECT_TRUE(bag->keypadNav(KeypadNav::UP));
    EXPECT_EQ(bag->select2, 0);
    const int32_t lastRowStart = (kCount - 1) / cols * cols;
    for (int32_t k = 0; k < (kCount - 1) / cols; ++k) bag->keypadNav(KeypadNav::DOWN);
    EXPECT_EQ(bag->select2, lastRowStart);
    EXPECT_TRUE(bag->keypadNav(KeypadNav::DOWN));
    EXPECT_EQ(bag->select2, lastRowStart);
    // The last row is in view, the scroll at its end.
    EXPECT_EQ(Inventory::cmtoYI, Inventory::cmyILim);
}

TEST_F(InventoryTest, DetailShowsTextsOrAsksForTheFormulas) {
    auto formula = material(-116, 1, Language::fomula() + " chế Súng bạc");
    auto stone = material(3, 4, "Dùng để ghép.");
    auto gun = piece(700);
    gun->inv_ability = {5, 0, 0, 0, 0};
    open({formula, stone, gun});
    auto detail = [&] {
        bag->left->perform();
        CCanvas::menu->menuItems[1]->perform();
        const std::string text = dialogText();
        CCanvas::endDlg();
        return text;
    };
    EXPECT_EQ(detail(), Language::pleaseWait());
    EXPECT_EQ(sent(), (std::vector<std::pair<int, Bytes>>{{-18, Payload().b(-116).b(1).bytes}}));
    select(1);
    EXPECT_EQ(detail(), "Dùng để ghép.");
    select(2);
    EXPECT_EQ(detail(), "Sinh lực +5. Ngày hết hạn: 7. Slot trống 1.");
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(InventoryTest, BackShowsTheEquipmentScreenOverTheMenu) {
    open({piece(700)});
    CCanvas::equipScreen->isClose = true;
    bag->right->perform();
    EXPECT_EQ(CCanvas::curScr, CCanvas::equipScreen);
    EXPECT_FALSE(CCanvas::equipScreen->isClose);
    EXPECT_EQ(CScreen::lastSCreen, CCanvas::menuScr);
}

}  // namespace
