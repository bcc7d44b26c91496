// The equipment screen: rarity tiers by name, the five attribute values (formula, multiplier,
// saturation, negatives, the server's display base), wearing, closing and saving against the bytes
// of the 102 request, VIP pieces, rentals and the level rule, the grid's taps, scroll and keypad,
// the menu and the bag, and the inventory upkeep (removals past the fifth piece, materials and
// their icons, the full ids and keys).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "Equipment/EquipGlass.h"
#include "Equipment/PlayerEquip.h"
#include "Equipment/TypeEquip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/ImageIcon.h"
#include "model/Language.h"
#include "model/MaterialIconMn.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/EquipScreen.h"
#include "screen/Inventory.h"
#include "screen/MenuScr.h"
#include "screen/UiTestCanvas.h"
#include "support/RecordingSession.h"

namespace {

using vk2test::RecordingSession;
using vk2test::UiTestCanvas;
using Values = std::array<int64_t, 5>;

constexpr int64_t LONG_MAX_ = std::numeric_limits<int64_t>::max();
constexpr int8_t GUN = 1;

// The 102 request as its table gives it: five big-endian 32-bit keys, no count.
std::vector<uint8_t> changeEquipPayload(const std::array<int32_t, 5>& keys) {
    std::vector<uint8_t> out;
    for (int32_t k : keys)
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(k) >> shift));
    return out;
}
// [B action][I key] of the -2 and -25 requests.
std::vector<uint8_t> actionKey(int8_t action, int32_t key) {
    std::vector<uint8_t> out{static_cast<uint8_t>(action)};
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(key) >> shift));
    return out;
}

// A catalogue for class 1: every type holds the ids type × 10 .. type × 10 + 3; the gun type also
// holds 300 (an id past a signed byte).
void makeCatalogue() {
    std::vector<std::shared_ptr<TypeEquip>> types;
    for (int8_t t = 0; t < 5; ++t) {
        std::vector<std::shared_ptr<Equip>> pieces;
        std::vector<int16_t> ids{static_cast<int16_t>(t * 10), static_cast<int16_t>(t * 10 + 1),
                                 static_cast<int16_t>(t * 10 + 2), static_cast<int16_t>(t * 10 + 3)};
        if (t == 0) ids.push_back(300);
        for (int16_t id : ids) {
            auto e = std::make_shared<Equip>();
            e->id = id, e->type = t, e->glass = GUN, e->icon = id,
            e->name = "catalogue " + std::to_string(id);
            pieces.push_back(e);
        }
        auto type = std::make_shared<TypeEquip>(t);
        type->addEquip(pieces);
        types.push_back(type);
    }
    auto glass = std::make_shared<EquipGlass>(GUN);
    glass->maxDamage = 100;
    glass->addType(types);
    PlayerEquip::addGlassEquip({std::make_shared<EquipGlass>(0), glass});
}

std::shared_ptr<Equip> owned(int32_t key, int8_t type, int16_t id, Values ability = {}, Values percent = {}) {
    auto e = std::make_shared<Equip>();
    e->dbKey = key, e->type = type, e->id = id, e->glass = GUN, e->icon = id, e->date = 30, e->slot = 1;
    e->name = "Giáp " + std::to_string(key);
    e->inv_ability = ability;
    e->inv_percen = percent;
    return e;
}

class EquipScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        makeCatalogue();
        auto& me = TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        me->gun = GUN;
        me->level2 = 10;
        me->ability = {10, 20, 30, 40, 50};
        me->xu = 12500;
        me->luong = 30;
        me->equipID[GUN] = {0, 10, 20, -1, 40};  // no glasses
        me->equipVipID[GUN] = {0, 99, 0, 0, 0};
        menu = CCanvas::menuScr = std::make_shared<MenuScr>();
        screen = CCanvas::equipScreen;
        ASSERT_TRUE(screen);
    }
    void TearDown() override { GameService::gI()->setSession(nullptr); }

    PlayerInfo& me() { return *TerrainMidlet::myInfo; }
    // The inventory `list`, slot 2 wearing key `worn` (-1: nothing), and the screen opened.
    void open(EquipScreen::List list, int32_t worn = -1) {
        me().dbKey = {-1, -1, worn, -1, -1};
        EquipScreen::inventory = std::move(list);
        screen->init();
        screen->show(std::static_pointer_cast<CScreen>(menu));
    }
    std::shared_ptr<Equip> slot(int i) { return me().myEquip->equips[static_cast<size_t>(i)]; }
    std::string dialogText() const {
        if (CCanvas::currentDialog != CCanvas::msgdlg || !CCanvas::msgdlg->info) return "";
        std::string text;
        for (const auto& line : *CCanvas::msgdlg->info) text += (text.empty() ? "" : " ") + line;
        return text;
    }
    // The screen position of the grid cell of piece `i`.
    std::pair<int32_t, int32_t> cell(int32_t i) const {
        return {screen->W / 2 - 78 + (i % 2) * 30 + 5 + 8, screen->yPaint + 102 + (i / 2) * 30 + 5 + 8};
    }

    UiTestCanvas ui{360, 640};
    RecordingSession session;
    std::shared_ptr<MenuScr> menu;
    std::shared_ptr<EquipScreen> screen;
};

// ---- Rarity -----------------------------------------------------------------------------------

TEST_F(EquipScreenTest, RarityTiersByName) {
    const struct {
        const char* name;
        bool material;
        int32_t tier;
    } cases[] = {
        {"Nón hoàng kim", false, 5},  {"Áo Vàng", false, 2},
        {"Vàngx", false, 0},          {"Giáp +12", false, 6},
        {"Giáp +9", false, 0},        {"Giáp 12", false, 0},
        {"Giáp +1234", false, 6},     {"12", false, 0},
        {"Kiếm Kim Cương", false, 4}, {"Mũ bạch kim +15", false, 3},
        {"  Áo bạc  ", false, 1},     {"ÁO VÀNG", false, 2},
        {"Đá cường hóa 7", true, 4},  {"Đá cường hóa 1", true, 1},
        {"Đá cường hóa 10", true, 5}, {"Đá cường hóa 12345", true, 0},
        {"đá cường hóa 7", true, 0},  {"Gỗ 3", true, 0},
        {"Nón hoàng kim", true, 0},   {"", false, 0},
    };
    for (const auto& c : cases) {
        Equip e;
        e.name = c.name;
        e.isMaterial = c.material;
        EXPECT_EQ(EquipScreen::rarity(&e), c.tier) << c.name;
    }
    EXPECT_EQ(EquipScreen::rarity(nullptr), 0);

    EXPECT_EQ(EquipScreen::trailingNumber("abc"), -1);
    EXPECT_EQ(EquipScreen::trailingNumber("a0012"), 12);
    EXPECT_EQ(EquipScreen::trailingNumber("x12345"), -1);
    EXPECT_EQ(EquipScreen::trailingNumber("7"), 7);
    EXPECT_EQ(EquipScreen::trailingNumber(""), -1);

    const struct {
        const char* text;
        bool found;
    } words[] = {{"áo vàng", true},      {"vàng", true},      {"vàngx", false}, {"xvàng vàng", true},
                 {"áo vàng ròng", true}, {"vàngvàng", false}, {"a-vàng", false}};
    for (const auto& w : words) EXPECT_EQ(EquipScreen::hasWord(w.text, "vàng"), w.found) << w.text;
}

// ---- Attribute values -------------------------------------------------------------------------

TEST_F(EquipScreenTest, AttributeValuesFromBaseBonusesAndMultiplier) {
    struct Case {
        const char* name;
        Values ability;
        std::optional<Values> abilityBig;
        Values bonus, percent;
        int64_t mult;
        Values expected;
    };
    const std::vector<Case> cases = {
        {"base only", {10, 20, 30, 40, 50}, std::nullopt, {}, {}, 1, {1100, 120, 300, 400, 500}},
        // D0 = 10 × 1010 / 100 + 1100 + 50; D1 = 6 + 20 + 100 × 120 / 100; D4 with -100 % is 0.
        {"worn bonuses",
         {10, 20, 30, 40, 50},
         std::nullopt,
         {5, 6, 7, 8, 9},
         {10, 20, 0, 50, -100},
         1,
         {1251, 146, 370, 720, 0}},
        {"multiplier", {10, 20, 30, 40, 50}, std::nullopt, {}, {}, 3, {3300, 360, 900, 1200, 1500}},
        {"multiplier below one counts as one",
         {10, 20, 30, 40, 50},
         std::nullopt,
         {},
         {},
         0,
         {1100, 120, 300, 400, 500}},
        {"negatives show 0", {-200, -500, -1, 0, 0}, std::nullopt, {}, {}, 1, {0, 0, 0, 0, 0}},
        // 1 × 1001 / 100 + 1010 = 1020.01, shown whole.
        {"fractions are dropped",
         {1, 0, 0, 0, 0},
         std::nullopt,
         {},
         {1, 0, 0, 0, 0},
         1,
         {1020, 100, 0, 0, 0}},
        {"64-bit base wins",
         {1, 1, 1, 1, 1},
         Values{100, 200, 300, 400, 500},
         {},
         {},
         1,
         {2000, 300, 3000, 4000, 5000}},
        {"saturation",
         {0, 0, 0, 0, 0},
         Values{LONG_MAX_ / 4, LONG_MAX_ / 4, LONG_MAX_ / 4, 1, 1},
         {},
         {},
         1'000'000,
         {LONG_MAX_, LONG_MAX_, LONG_MAX_, 10'000'000, 10'000'000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        me().ability = {int16_t(c.ability[0]), int16_t(c.ability[1]), int16_t(c.ability[2]),
                        int16_t(c.ability[3]), int16_t(c.ability[4])};
        me().abilityBig = c.abilityBig;
        me().vstatMult = c.mult;
        me().myEquip = std::make_shared<PlayerEquip>(PlayerEquip::Triples{});
        me().myEquip->equips[2] = owned(1, 2, 20, c.bonus, c.percent);
        screen->getBaseAttribute();
        EXPECT_EQ(screen->atts, c.expected);
    }
}

TEST_F(EquipScreenTest, OpeningShowsTheServerValuesAndEachPieceMovesThemByItsDifference) {
    me().vstatMult = 4;
    me().dispStats = Values{9000, 8000, 7000, 6000, 5000};
    me().dispSeq = 3;
    open({owned(900, 2, 20, {0, 1, 0, 0, 0}), owned(901, 2, 21, {0, 6, 0, 0, 0})}, 900);
    EXPECT_EQ(screen->atts, (Values{9000, 8000, 7000, 6000, 5000}));
    // 901 brings 5 more strength points than 900, the same percents.
    screen->select = 1;
    screen->doFire();
    EXPECT_EQ(screen->atts, (Values{9000, 8000 + 5 * 4, 7000, 6000, 5000}));
    // Another character information (a new sequence) while the change is pending keeps the base.
    me().dispSeq = 4;
    screen->getBaseAttribute();
    EXPECT_EQ(me().dispBaseSeq, 3);
}

// ---- Wearing, closing and saving --------------------------------------------------------------

TEST_F(EquipScreenTest, WearingThenSavingSendsTheChangedSlotOnly) {
    open({owned(900, 2, 20, {0, 0, 5, 0, 0}), owned(70001, 2, 21, {0, 0, 9, 0, 0})}, 900);
    ASSERT_TRUE(slot(2));
    EXPECT_EQ(slot(2)->dbKey, 900);
    const Values before = screen->atts;
    // The comparison: 70001 has 4 more defence points than the armour worn.
    screen->select = 1;
    screen->seeNextAttribute();
    EXPECT_EQ(me().attAddPoint1[2], 4);
    EXPECT_EQ(me().UpOrDown1[2], PlayerInfo::GREEN);
    screen->doFire();
    EXPECT_EQ(slot(2)->dbKey, 70001);
    EXPECT_EQ(slot(2)->id, 21);
    EXPECT_EQ(screen->currEq[2]->id, 21);
    EXPECT_EQ(screen->atts[2], before[2] + 40);
    EXPECT_EQ(me().attAddPoint1[2], 0);  // the panel's differences are cleared on wearing
    EXPECT_TRUE(screen->equipPending());

    screen->right->perform();
    EXPECT_EQ(dialogText(), Language::saveEquip());
    CCanvas::msgdlg->left->perform();  // yes
    EXPECT_EQ(dialogText(), Language::pleaseWait());
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0]->command, 102);
    EXPECT_EQ(session.sent[0]->getData(), changeEquipPayload({-1, -1, 70001, -1, -1}));
}

TEST_F(EquipScreenTest, ClosingWithoutSavingPutsTheOpeningOutfitBack) {
    open({owned(900, 2, 20, {0, 0, 5, 0, 0}), owned(901, 2, 21, {0, 0, 9, 0, 0}),
          owned(902, 3, 31, {1, 0, 0, 0, 0})},
         900);
    const Values before = screen->atts;
    screen->select = 1;
    screen->doFire();
    screen->select = 2;
    screen->doFire();  // glasses in a slot that was empty at the opening
    ASSERT_TRUE(slot(3));
    screen->right->perform();
    CCanvas::msgdlg->right->perform();  // no
    EXPECT_TRUE(screen->isClose);
    EXPECT_EQ(slot(2)->dbKey, 900);
    EXPECT_EQ(slot(2)->id, 20);
    EXPECT_EQ(slot(3), nullptr);
    EXPECT_EQ(screen->atts, before);
    EXPECT_TRUE(session.sent.empty());
    for (int i = 0; i < EquipScreen::CLOSE_STEPS; ++i) screen->update();
    EXPECT_EQ(CCanvas::curScr, menu);
}

TEST_F(EquipScreenTest, WearingTheWornKeyChangesNothingAndClosingAsksNothing) {
    open({owned(900, 2, 20), owned(901, 2, 21)}, 900);
    screen->select = 0;
    screen->doFire();
    EXPECT_FALSE(screen->equipPending());
    // Putting another piece on and the first back on again is no change either.
    screen->select = 1;
    screen->doFire();
    screen->select = 0;
    screen->doFire();
    EXPECT_FALSE(screen->equipPending());
    screen->right->perform();
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    EXPECT_TRUE(screen->isClose);
}

TEST_F(EquipScreenTest, PiecesThatCannotBeWornSayWhy) {
    auto expired = owned(910, 1, 11);
    expired->date = 0;
    auto tooHigh = owned(911, 1, 12);
    tooHigh->level = 20;
    open({expired, tooHigh});

    screen->select = 0;
    screen->doFire();
    EXPECT_EQ(dialogText(), Language::noticGiahanTrangBi());
    CCanvas::msgdlg->left->perform();
    EXPECT_EQ(dialogText(), Language::pleaseWait());
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0]->command, -25);
    EXPECT_EQ(session.sent[0]->getData(), actionKey(0, 910));

    CCanvas::endDlg();
    screen->select = 1;
    screen->doFire();
    EXPECT_EQ(dialogText(), "Bạn phải trên level 20 mới có thể sử dụng trạng bị này");
    EXPECT_FALSE(screen->equipPending());
}

TEST_F(EquipScreenTest, VipPiecesSwitchTheVipOutfitAtOnce) {
    auto vip = owned(920, 2, 99);
    vip->vip = 1;
    auto otherVip = owned(921, 2, 98);
    otherVip->vip = 1;
    open({vip, otherVip});
    struct Case {
        int32_t select;
        bool vipOn;
        std::vector<uint8_t> payload;
        bool mark;
    };
    const std::vector<Case> cases = {
        {0, true, actionKey(0, 920), true},    // the class's VIP piece, worn: taken off
        {0, false, actionKey(1, 920), false},  // the class's VIP piece, not worn: put on
        {1, false, actionKey(1, 921), false},  // another VIP piece: put on
    };
    for (const Case& c : cases) {
        session.sent.clear();
        TerrainMidlet::isVip[GUN] = c.vipOn;
        screen->select = c.select;
        screen->doFire();
        ASSERT_EQ(session.sent.size(), 1u);
        EXPECT_EQ(session.sent[0]->command, -2);
        EXPECT_EQ(session.sent[0]->getData(), c.payload);
        EXPECT_EQ(screen->myEquips[static_cast<size_t>(c.select)]->isVip, c.mark);
    }
    EXPECT_FALSE(screen->equipPending());
}

// A VIP set's wings are the VIP piece of the VIP outfit's slot 4: worn, a double tap takes them off.
TEST_F(EquipScreenTest, VipSetWingsAreTheClassVipPiece) {
    auto wings = owned(930, 4, 1002);
    wings->vip = 1;
    TerrainMidlet::myInfo->equipVipID[GUN] = {0, 11, 0, 0, 1002};
    open({wings});
    EXPECT_EQ(PlayerInfo::vipID, 1002);
    TerrainMidlet::isVip[GUN] = true;
    session.sent.clear();
    screen->select = 0;
    screen->doFire();
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0]->getData(), actionKey(0, 930));
}

// ---- The grid, its taps and the keypad --------------------------------------------------------

TEST_F(EquipScreenTest, SingleTapSelectsDoubleTapWears) {
    open({owned(900, 2, 20), owned(901, 2, 21), owned(902, 2, 22)}, 900);
    const auto [x, y] = cell(1);
    ui.clock->advanceMillis(1000);
    ui.tap(x, y);
    EXPECT_EQ(screen->select, 1);
    ui.clock->advanceMillis(1000);
    ui.tap(x, y);
    EXPECT_EQ(slot(2)->dbKey, 900);  // a second tap, but slow: still only selected
    ui.tap(x, y);
    EXPECT_EQ(slot(2)->dbKey, 901);
    EXPECT_EQ(screen->name, "Giáp 901");

    // The right margin of the last column belongs to no cell: it does not reach the next row.
    ui.clock->advanceMillis(1000);
    ui.tap(screen->W / 2 - 78 + 68, cell(0).second);
    EXPECT_EQ(screen->select, 1);
}

TEST_F(EquipScreenTest, GridScrollsWithinItsRowsAndFollowsTheKeypad) {
    EquipScreen::List list;
    for (int i = 0; i < 7; ++i) list.push_back(owned(900 + i, 2, static_cast<int16_t>(20 + i % 4)));
    open(list);
    // Four rows of 30 under a 60-pixel view: the scroll stops at 60.
    EquipScreen::cmtoYI = 500;
    for (int i = 0; i < 40; ++i) screen->update();
    EXPECT_EQ(EquipScreen::cmyI, 60);

    EquipScreen::cmtoYI = EquipScreen::cmyI = 0;
    screen->select = 0;
    EXPECT_TRUE(screen->keypadNav(KeypadNav::LEFT));
    EXPECT_EQ(screen->select, 6);  // left and right wrap around the list
    EXPECT_EQ(EquipScreen::cmtoYI, 60);
    EXPECT_TRUE(screen->keypadNav(KeypadNav::DOWN));
    EXPECT_EQ(screen->select, 6);  // up and down stay at the ends
    EXPECT_TRUE(screen->keypadNav(KeypadNav::RIGHT));
    EXPECT_EQ(screen->select, 0);
    EXPECT_EQ(EquipScreen::cmtoYI, 0);
    screen->keypadNav(KeypadNav::DOWN);
    EXPECT_EQ(screen->select, 2);
    EXPECT_FALSE(screen->keypadOk());

    open({});
    EXPECT_FALSE(screen->keypadNav(KeypadNav::DOWN));
}

// ---- Menu and bag -----------------------------------------------------------------------------

TEST_F(EquipScreenTest, MenuRowsDependOnTheSelectionAndTheBagKeepsThePendingOutfit) {
    auto captions = [] {
        std::vector<std::string> out;
        for (const auto& c : CCanvas::menu->menuItems) out.push_back(c->caption);
        return out;
    };
    open({});
    screen->left->perform();
    EXPECT_EQ(captions(), (std::vector<std::string>{Language::ruongdo()}));
    CCanvas::menu->menuItems[0]->perform();
    EXPECT_EQ(dialogText(), Language::beNotInventory());
    CCanvas::endDlg();
    screen->doFire();  // nothing to wear
    EXPECT_TRUE(session.sent.empty());

    auto expired = owned(910, 3, 31);
    expired->date = 0;
    open({owned(900, 2, 20), owned(901, 2, 21), expired}, 900);
    screen->select = 2;
    screen->left->perform();
    EXPECT_EQ(captions(), (std::vector<std::string>{"Gia hạn", Language::detail(), Language::ruongdo()}));
    CCanvas::menu->menuItems[0]->perform();
    EXPECT_EQ(session.sent.back()->getData(), actionKey(0, 910));
    CCanvas::endDlg();
    screen->select = 1;
    screen->getDetail();
    screen->left->perform();
    EXPECT_EQ(captions(), (std::vector<std::string>{Language::detail(), Language::ruongdo()}));

    // The bag opens over the main menu; back from it the panel keeps its pending outfit and does
    // not slide away again.
    screen->doFire();
    CCanvas::menu->menuItems[1]->perform();
    EXPECT_EQ(CCanvas::curScr, CCanvas::inventory);
    screen->show(std::static_pointer_cast<CScreen>(menu));
    EXPECT_TRUE(screen->equipPending());
    for (int i = 0; i < EquipScreen::CLOSE_STEPS + 1; ++i) screen->update();
    EXPECT_EQ(CCanvas::curScr, screen);
    EXPECT_EQ(slot(2)->dbKey, 901);
}

// ---- Inventory upkeep -------------------------------------------------------------------------

TEST_F(EquipScreenTest, RemovingAPiecePastTheFifthRebuildsTheSlotIcons) {
    EquipScreen::List list;
    for (int i = 0; i < 8; ++i) list.push_back(owned(900 + i, 2, static_cast<int16_t>(20 + i % 4)));
    open(list, 900);
    ASSERT_EQ(screen->myEquips.size(), 8u);
    const auto icons = screen->currEq;
    // The inventory update took piece 907 out of the shared inventory and lowered its count.
    EquipScreen::inventory.back()->num = 0;
    EquipScreen::inventory.pop_back();
    screen->removeEquip(907, 1);
    EXPECT_EQ(screen->myEquips.size(), 7u);
    EXPECT_EQ(screen->currEq, icons);
    EXPECT_EQ(screen->currEq[2]->id, 20);
    // An entry still in the inventory with a count left stays, its count lowered only once (by
    // the update, not again here).
    screen->myEquips[6]->num = 1;
    screen->removeEquip(906, 2);
    EXPECT_EQ(screen->myEquips.size(), 7u);
    EXPECT_EQ(screen->myEquips[6]->num, 1);
    screen->removeEquip(12345, 1);
    EXPECT_EQ(screen->myEquips.size(), 7u);
}

TEST_F(EquipScreenTest, SlotIconsTakeTheFullIdAndOtherClassesStayOut) {
    auto big = owned(930, 0, 300);
    auto foreign = owned(931, 2, 20);
    foreign->glass = 4;
    me().dbKey = {930, -1, -1, -1, -1};
    EquipScreen::inventory = {big, foreign};
    screen->init();
    ASSERT_TRUE(screen->currEq[0]);
    EXPECT_EQ(screen->currEq[0]->id, 300);
    EXPECT_EQ(screen->myEquips, (EquipScreen::List{big}));
    // A bought piece joins the list only for the own class.
    auto bought = owned(932, 1, 11);
    screen->addEquip(bought);
    screen->addEquip(foreign);
    EXPECT_EQ(screen->myEquips.front(), bought);
    EXPECT_EQ(screen->myEquips.size(), 2u);
    EXPECT_EQ(EquipScreen::inventory.size(), 4u);
}

TEST_F(EquipScreenTest, MaterialIconsAreLookedUpByIdAndAskedForEachOpening) {
    // A material of the inventory update carries no icon number: its id finds the cached icon.
    MaterialIconMn::addIcon(std::make_shared<ImageIcon>(9, std::make_shared<mImage>()));
    auto cached = std::make_shared<Equip>();
    cached->isMaterial = true, cached->id = 9, cached->num = 2;
    auto unknown = std::make_shared<Equip>();
    unknown->isMaterial = true, unknown->id = 200 - 256, unknown->num = 1;
    open({cached, unknown});
    EXPECT_TRUE(cached->materialIcon);
    EXPECT_FALSE(unknown->materialIcon);
    // One 126 request per material without a picture, carrying the id's low byte.
    std::vector<std::vector<uint8_t>> asked;
    for (const auto& m : session.sent)
        if (m->command == 126) asked.push_back(m->getData());
    EXPECT_EQ(asked, (std::vector<std::vector<uint8_t>>{{0, 9}, {0, 200}}));

    // Merging: a known id grows its count (by one, or by the new count); a new one goes first.
    session.sent.clear();
    auto more = std::make_shared<Equip>();
    more->isMaterial = true, more->id = 9, more->num = 5;
    EquipScreen::addEquip(more, false);
    EXPECT_EQ(cached->num, 3);
    EquipScreen::addEquip(more, true);
    EXPECT_EQ(cached->num, 8);
    // The material gained comes first, not a second entry of it.
    EXPECT_EQ(EquipScreen::inventory, (EquipScreen::List{cached, unknown}));
    unknown->num = 1;
    EquipScreen::addEquip(std::make_shared<Equip>(*unknown), false);
    EXPECT_EQ(EquipScreen::inventory, (EquipScreen::List{unknown, cached}));
    EXPECT_EQ(unknown->num, 2);
    EXPECT_TRUE(session.sent.empty());
    auto fresh = std::make_shared<Equip>();
    fresh->isMaterial = true, fresh->id = 7;
    EquipScreen::addEquip(fresh, false);
    EXPECT_EQ(EquipScreen::inventory.front(), fresh);
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0]->getData(), (std::vector<uint8_t>{0, 7}));
}

}  // namespace
