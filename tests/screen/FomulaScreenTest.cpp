// The formula screen: the server's list (command -18) opens it over the bag on the formula shown
// last (or the first), its menu names one row per formula, "Chế đồ" is offered only for a
// finished formula and sends the craft request (against its bytes), "Trở ra" returns to the bag,
// and an empty list shows nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/Fomula.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "screen/EquipScreen.h"
#include "screen/FomulaScreen.h"
#include "screen/Inventory.h"
#include "screen/MenuScr.h"
#include "screen/UiTestCanvas.h"
#include "support/RecordingSession.h"

namespace {

using vk2test::RecordingSession;
using vk2test::UiTestCanvas;

// One formula of a -18 list as the server sends it, with no catalogue piece behind its ids.
struct Formula {
    int8_t item;
    bool finish;
};

// The -18 answer of kind 1 for formula group `group`: per formula the made piece, level, class and
// type, one material (id, name, needed, held), the piece used up, the two flags and no ability line.
std::vector<uint8_t> formulaList(int8_t group, const std::vector<Formula>& list) {
    std::vector<uint8_t> p{1, static_cast<uint8_t>(group), static_cast<uint8_t>(list.size())};
    auto text = [&p](const std::string& t) {
        p.push_back(static_cast<uint8_t>(t.size() >> 8));
        p.push_back(static_cast<uint8_t>(t.size()));
        p.insert(p.end(), t.begin(), t.end());
    };
    for (const Formula& f : list) {
        p.push_back(static_cast<uint8_t>(f.item));
        text("Súng bạc");
        p.insert(p.end(), {3, 0, 0});
        p.push_back(1);
        p.push_back(1);
        text("Đá xanh");
        p.insert(p.end(), {5, 7});
        p.push_back(static_cast<uint8_t>(f.item - 1));
        text("Súng đồng");
        p.insert(p.end(), {0, 1, static_cast<uint8_t>(f.finish ? 1 : 0), 0});
    }
    return p;
}

class FomulaScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        CCanvas::menuScr = std::make_shared<MenuScr>();
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        EquipScreen::inventory = {};
        CCanvas::inventory->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
        screen = CCanvas::fomulaScreen;
    }
    void TearDown() override { GameService::gI()->setSession(nullptr); }

    void feed(const std::vector<uint8_t>& payload) {
        Message m(-18, payload);
        MessageHandler::gI()->onMessage(m);
    }
    std::vector<std::string> menuCaptions() {
        screen->left->perform();
        std::vector<std::string> out;
        for (const auto& row : CCanvas::menu->menuItems) out.push_back(row->caption);
        return out;
    }

    UiTestCanvas ui;
    RecordingSession session;
    std::shared_ptr<FomulaScreen> screen;
};

TEST_F(FomulaScreenTest, ThreeFormulasOpenOverTheBagAndCraftOnlyWhenFinished) {
    CCanvas::startOKDlg(Language::pleaseWait());
    feed(formulaList(12, {{21, false}, {22, true}, {23, false}}));
    ASSERT_EQ(CCanvas::curScr, screen);
    EXPECT_FALSE(CCanvas::currentDialog);
    EXPECT_EQ(screen->select, 0);
    EXPECT_EQ(screen->nameCScreen, "FomulaScreen screen!");
    // Formulas without a catalogue piece are named by their place in the list.
    const std::string row = Language::congthuccap() + " ";
    EXPECT_EQ(menuCaptions(), (std::vector<std::string>{row + "1", row + "2", row + "3"}));
    EXPECT_FALSE(screen->center);

    // The second row: finished, so "Chế đồ" crafts it: [B formula id][B 2][B index].
    CCanvas::menu->menuItems[1]->perform();
    EXPECT_EQ(screen->select, 1);
    ASSERT_TRUE(screen->center);
    EXPECT_EQ(screen->center->caption, Language::chedo());
    session.sent.clear();
    screen->center->perform();
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0]->command, -18);
    EXPECT_EQ(session.sent[0]->getData(), (std::vector<uint8_t>{12, 2, 1}));
    screen->left->perform();
    CCanvas::menu->menuItems[2]->perform();
    EXPECT_FALSE(screen->center);

    // A new list of the same length keeps the formula shown; a shorter one shows the first.
    screen->right->perform();
    ASSERT_EQ(CCanvas::curScr, CCanvas::inventory);
    feed(formulaList(12, {{21, false}, {22, true}, {23, true}}));
    EXPECT_EQ(screen->select, 2);
    EXPECT_TRUE(screen->center);
    screen->right->perform();
    feed(formulaList(12, {{21, false}}));
    EXPECT_EQ(screen->select, 0);
    EXPECT_EQ(menuCaptions().size(), 1u);
    EXPECT_EQ(screen->shown(), screen->fomulas[0]);
}

TEST_F(FomulaScreenTest, AnEmptyListShowsNothingAndTheScreenNeedsABackScreen) {
    feed(formulaList(12, {}));
    EXPECT_EQ(CCanvas::curScr, CCanvas::inventory);
    EXPECT_TRUE(screen->fomulas.empty());
    EXPECT_FALSE(screen->shown());
    // Elsewhere than over the bag or the special shop the list is kept, not shown.
    CCanvas::menuScr->show();
    feed(formulaList(12, {{21, true}}));
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
    EXPECT_EQ(screen->fomulas.size(), 1u);
    screen->show();
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
    // The refusal (kind 0) is a message.
    const std::string why = "Chưa có công thức cho món này.";
    std::vector<uint8_t> refusal{0, 0, static_cast<uint8_t>(why.size())};
    refusal.insert(refusal.end(), why.begin(), why.end());
    feed(refusal);
    EXPECT_EQ(UiTestCanvas::dialogText(), why);
}

}  // namespace
