// The equipment catalogue and outfits: the five slots and the order the avatar draws its layers in
// (read back from pixels of small sheets whose every layer covers the same spot in its own colour),
// the icon strips and the icon numbers that choose none, upgrade levels and badges, the detail
// texts with 64-bit bonuses, and the owned pieces and the worn outfit that the player-data messages
// build from the catalogue.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "Equipment/EquipGlass.h"
#include "Equipment/PlayerEquip.h"
#include "Equipment/TypeEquip.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/SpriteBatch.h"
#include "model/PlayerInfo.h"
#include "network/HandlerFixture.h"
#include "player/CPlayer.h"
#include "screen/EquipScreen.h"
#include "support/HeadlessFixture.h"

namespace {

using handlertest::DispatchTest;
using handlertest::Out;

// An opaque image of one colour (0xRRGGBB).
std::shared_ptr<mImage> solid(int32_t w, int32_t h, uint32_t rgb) {
    return mImage::createImage(std::vector<int32_t>(size_t(w * h), int32_t(0xFF000000u | rgb)), w, h);
}

// A piece of class 0 and type `type` whose six frames are the 24 x 24 box at row `type` of the
// class sheet, placed over the body's box.
std::shared_ptr<Equip> piece(int8_t type) {
    auto e = std::make_shared<Equip>();
    e->glass = 0;
    e->type = type;
    e->id = type;
    for (int f = 0; f < 6; ++f) {
        e->x.push_back(int16_t(f * 24));
        e->y.push_back(int16_t(type * 24));
        e->w.push_back(24);
        e->h.push_back(24);
        e->dx.push_back(-18);
        e->dy.push_back(-40);
    }
    return e;
}

class EquipDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        mGraphics::zoomLevel = 1;
        camera.setToOrtho(true, 64.0f, 64.0f);
    }
    void TearDown() override { GameStatics::resetAll(); }

    // Draws with `paint` on a white screen and answers the pixel at (x, y) as 0xRRGGBB.
    uint32_t drawn(const std::function<void(mGraphics&)>& paint, int32_t x, int32_t y) {
        gdx::Pixmap shot;
        screen.frame([&] {
            gdx::gl::glClearColor(1, 1, 1, 1);
            gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
            batch.setProjectionMatrix(camera.combined);
            g.begin();
            paint(g);
            g.end();
            shot = screen.capture();
        });
        return shot.getPixel(x, y) >> 8;
    }

    vk2test::HeadlessFixture screen{64, 64};
    gdx::OrthographicCamera camera;
    gdx::SpriteBatch batch;
    mGraphics g{batch};
};

}  // namespace

TEST_F(EquipDrawTest, SlotsAndLayerOrder) {
    // The slots of the outfit, by equipment type.
    EXPECT_EQ(TypeEquip::SUNG, 0);
    EXPECT_EQ(TypeEquip::NON, 1);
    EXPECT_EQ(TypeEquip::GIAP, 2);
    EXPECT_EQ(TypeEquip::KINH, 3);
    EXPECT_EQ(TypeEquip::CANH, 4);

    // Class 0's equipment sheet: row t is the type's colour; the body sheet is one colour.
    constexpr uint32_t kType[5] = {0x102030, 0x406080, 0x80A0C0, 0xC0E000, 0xE0C0A0};
    constexpr uint32_t kBody = 0x20C040;
    std::vector<int32_t> sheet(size_t(144 * 120));
    for (int t = 0; t < 5; ++t)
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 144; ++x) sheet[size_t((t * 24 + y) * 144 + x)] = int32_t(0xFF000000u | kType[t]);
    PlayerEquip::imgData.emplace(10);
    (*PlayerEquip::imgData)[0] = mImage::createImage(sheet, 144, 120);
    CPlayer::pImg[0] = solid(24, 240, kBody);

    struct Row {
        const char* worn;       // slots worn, as type digits
        bool body;              // the class body is there
        uint32_t top;           // the colour on top
    };
    // Drawing order: gun, wings, body, hat, armour, glasses.
    const std::vector<Row> rows = {
        {"01234", true, kType[3]},  // glasses over everything
        {"0124", true, kType[2]},   // armour over the hat
        {"014", true, kType[1]},    // hat over the body
        {"04", true, kBody},        // the body over wings and gun
        {"04", false, kType[4]},    // wings over the gun
        {"0", false, kType[0]},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.worn) + (r.body ? " with body" : " without body"));
        PlayerEquip outfit(PlayerEquip::Triples{});
        for (const char* c = r.worn; *c != 0; ++c) outfit.equips[size_t(*c - '0')] = piece(int8_t(*c - '0'));
        CPlayer::pImg[0] = r.body ? solid(24, 240, kBody) : nullptr;
        screen.frame();
        // Feet at (32, 40): the box covers x 20..43, y 16..39.
        EXPECT_EQ(drawn([&](mGraphics& gr) { outfit.paint(gr, CPlayer::LEFT, 1, 32, 40); }, 32, 28), r.top);
        EXPECT_EQ(outfit.glassOf(), 0);
    }
    // Nothing worn: no class, nothing drawn; frames above 5 draw the body alone.
    PlayerEquip bare(PlayerEquip::Triples{});
    EXPECT_EQ(bare.glassOf(), -1);
    EXPECT_EQ(drawn([&](mGraphics& gr) { bare.paint(gr, CPlayer::LEFT, 1, 32, 40); }, 32, 28), 0xFFFFFFu);
    PlayerEquip dressed(PlayerEquip::Triples{});
    dressed.equips[3] = piece(3);
    CPlayer::pImg[0] = solid(24, 240, kBody);
    screen.frame();
    EXPECT_EQ(drawn([&](mGraphics& gr) { dressed.paint(gr, CPlayer::LEFT, 7, 32, 40); }, 32, 28), kBody);
}

TEST_F(EquipDrawTest, IconNumbersChooseAStripOnlyWhenItExists) {
    // Seven strips; icon n of strip s is coloured (s, n).
    for (int s = 0; s < 7; ++s) {
        std::vector<int32_t> px(size_t(16 * 1024));
        for (int n = 0; n < 64; ++n)
            for (int i = 0; i < 256; ++i) px[size_t(n * 256 + i)] = int32_t(0xFF000000u | uint32_t(s * 32) << 16 | uint32_t(n * 4));
        EquipScreen::imgIconEQ[size_t(s)] = mImage::createImage(px, 16, 1024);
    }
    screen.frame();
    struct Row {
        int16_t icon;
        uint32_t colour;
    };
    const std::vector<Row> rows = {
        {0, 0x000000},   {63, 252},        {64, 32u << 16},   {447, (192u << 16) | 252},
        {448, 0xFFFFFF}, {1999, 0xFFFFFF}, {2000, 0xFFFFFF},  {-1, 0xFFFFFF},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.icon);
        Equip e;
        e.icon = r.icon;
        EXPECT_EQ(drawn([&](mGraphics& gr) { e.drawIcon(gr, 10, 10, false); }, 18, 18), r.colour);
    }
    // A selected piece gets a black frame.
    Equip sel;
    sel.icon = 448;
    sel.isSelect = true;
    EXPECT_EQ(drawn([&](mGraphics& gr) { sel.drawIcon(gr, 10, 10, false); }, 10, 18), 0x000000u);
}

TEST(EquipTest, UpgradeLevelFromTheName) {
    struct Row {
        const char* name;
        int32_t level;
    };
    for (const Row r : {Row{"Súng +7", 7}, Row{"Súng+7", 0}, Row{"Súng +7a", 0}, Row{"Súng +0", 0},
                        Row{"Súng +100", 0}, Row{"Súng +99", 99}, Row{"Súng +", 0}, Row{"+5", 0},
                        Row{"", 0}, Row{"Súng +1 +16", 16}, Row{"Súng +123456789012", 0}}) {
        SCOPED_TRACE(r.name);
        Equip e;
        e.name = r.name;
        EXPECT_EQ(e.getUpgradeLevel(), r.level);
    }
    // The cached value follows a new name.
    Equip e;
    e.name = "Mũ +3";
    EXPECT_EQ(e.getUpgradeLevel(), 3);
    e.name = "Mũ +12";
    EXPECT_EQ(e.getUpgradeLevel(), 12);
}

TEST(EquipTest, DetailTextsKeep64BitValues) {
    GameStatics::resetAll();
    Equip e;
    e.inv_ability = {5'000'000'000LL, 0, 3, 0, 0};
    e.inv_percen = {0, 0, 0, 10, 0};
    e.date = 0;
    e.slot = 2;
    EXPECT_EQ(e.getStrInvDetail(),
              "Sinh lực +5.000.000.000. Phòng thủ +3. May mắn +10%. Hết hạn sử dụng . Slot trống 2.");
    e.date = 30;
    e.inv_ability = {0, 7, 0, 0, 0};
    e.inv_percen = {};
    EXPECT_EQ(e.getStrInvDetail(), " Sức mạnh +7. Ngày hết hạn: 30. Slot trống 2.");

    e.shop_ability = {1, 0, 0, 0, 9'000'000'000LL};
    e.shop_percen = {0, 5, 0, 0, 0};
    EXPECT_EQ(e.getStrShopDetail(), "Sinh lực +1  Đồng đội +9.000.000.000  Sức mạnh +5% ");
    EXPECT_EQ(e.shopDetailNunmLines, 3);
    EXPECT_EQ(e.shopDetailNunStrs.size(), 3u);
    EXPECT_EQ(e.getStrShopDetail(), "Sinh lực +1  Đồng đội +9.000.000.000  Sức mạnh +5% ") << "rebuilt, not appended";
    EXPECT_EQ(e.shopDetailNunmLines, 3);

    // Owned bonus bytes (5, 10) with an own vitality of 200 add 25 points.
    TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
    TerrainMidlet::myInfo->attribute[0] = 200;
    Equip owned;
    owned.getInvAtribute({5, 10, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(owned.inv_attAddPoint[0], 25);
    Equip copy;
    copy.addAbilityFromEquip(owned);
    EXPECT_EQ(copy.inv_percen[0], 10);
    copy.removeAbility();
    EXPECT_EQ(copy.inv_ability[0], 0);
    EXPECT_EQ(copy.inv_attAddPoint[0], 0);
    GameStatics::resetAll();
}

namespace {

class OwnedPiecesTest : public DispatchTest {
protected:
    // Class 3 with a hat (type 1) of ids 20 and 21 and a gun (type 0) of id 5.
    void SetUp() override {
        DispatchTest::SetUp();
        std::vector<std::shared_ptr<TypeEquip>> types;
        for (int8_t type : {int8_t(0), int8_t(1)}) {
            std::vector<std::shared_ptr<Equip>> pieces;
            for (int16_t id : type == 0 ? std::vector<int16_t>{5} : std::vector<int16_t>{20, 21}) {
                auto e = std::make_shared<Equip>();
                e->id = id;
                e->type = type;
                e->icon = int16_t(id + 100);
                e->name = "cat" + std::to_string(id);
                e->bullet = 2;
                e->x = {1, 2, 3, 4, 5, 6};
                pieces.push_back(e);
            }
            auto t = std::make_shared<TypeEquip>(type);
            t->addEquip(pieces);
            types.push_back(t);
        }
        auto g = std::make_shared<EquipGlass>(3);
        g->addType(types);
        PlayerEquip::addGlassEquip({g});
    }
};

}  // namespace

TEST_F(OwnedPiecesTest, TheInventoryMessageBuildsOwnedCopiesOfTheCatalogue) {
    auto& me = makeMe();
    me.gun = 3;
    me.attribute[1] = 50;
    feed(101, [](Out& o) {
        o.writeByte(3);
        // An owned hat of class 3, upgraded to level 4.
        o.writeInt(9001), o.writeByte(3), o.writeByte(1), o.writeShort(21), o.writeUTF("Mũ đỏ");
        o.writeByte(10);
        for (int8_t b : {0, 0, 4, 20, 0, 0, 0, 0, 0, 0}) o.writeByte(b);
        o.writeByte(12), o.writeByte(1), o.writeByte(0), o.writeByte(4);
        // A piece the catalogue does not hold: left out.
        o.writeInt(9002), o.writeByte(3), o.writeByte(1), o.writeShort(99), o.writeUTF("?");
        o.writeByte(0);
        o.writeByte(0), o.writeByte(0), o.writeByte(0), o.writeByte(0);
        // A gun with a slot type the outfit does not have: no table is indexed by it.
        o.writeInt(9003), o.writeByte(3), o.writeByte(9), o.writeShort(5), o.writeUTF("x");
        o.writeByte(0);
        o.writeByte(0), o.writeByte(0), o.writeByte(0), o.writeByte(0);
        for (int32_t key : {7000, 9001, -1, -1, -1}) o.writeInt(key);
    });
    ASSERT_EQ(EquipScreen::inventory.size(), 1u);
    const auto& hat = *EquipScreen::inventory[0];
    EXPECT_EQ(hat.glass, 3);
    EXPECT_EQ(hat.type, 1);
    EXPECT_EQ(hat.id, 21);
    EXPECT_EQ(hat.icon, 121);
    EXPECT_EQ(hat.dbKey, 9001);
    EXPECT_EQ(hat.name, "Mũ đỏ 4");
    EXPECT_EQ(hat.date, 12);
    EXPECT_EQ(hat.slot, 1);
    EXPECT_EQ(hat.inv_ability[1], 4);
    EXPECT_EQ(hat.inv_percen[1], 20);
    EXPECT_EQ(hat.inv_attAddPoint[1], 14) << "4 + 20% of 50";
    EXPECT_EQ(hat.x, (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));

    // The worn outfit from the record's rows: a slot whose id the catalogue lacks stays empty.
    me.equipID[3] = {5, 21, 7, -1, -1};
    me.getMyEquip(0);
    ASSERT_TRUE(me.myEquip);
    const auto& slots = me.myEquip->equips;
    ASSERT_TRUE(slots[0]);
    EXPECT_EQ(slots[0]->id, 5);
    EXPECT_EQ(slots[0]->bullet, 2);
    ASSERT_TRUE(slots[1]);
    EXPECT_EQ(slots[1]->name, "cat21");
    EXPECT_FALSE(slots[2]);
    EXPECT_FALSE(slots[3]);
    EXPECT_FALSE(slots[4]);
    EXPECT_EQ(me.myEquip->glassOf(), 3);
    // A copy, not the catalogue's own record.
    EXPECT_NE(slots[1].get(), PlayerEquip::getEquip(3, 1, 21).get());
    EXPECT_FALSE(PlayerEquip::getEquipGlass(4));
}
