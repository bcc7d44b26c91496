/*
 * Checks how the canvas stores, announces and parses the data packs a client caches: maps, icons,
 * sprites, equipment, ranks and tiles. The vk2data writers build packs in memory, which then go
 * either straight into CCanvas::readMess or through saveData into the record store, from where
 * sendMapData loads them. The parsed results land in static fields of MM, PlayerEquip, PlayerInfo,
 * CPlayer and others, so the fixture resets that state after each test. Outgoing requests are
 * caught by a RecordingSession, which has to be attached to GameService before sendMapData runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "CLib/Image.h"
#include "CLib/RMS.h"
#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "Equipment/EquipGlass.h"
#include "Equipment/PlayerEquip.h"
#include "Equipment/TypeEquip.h"
#include "app/GameStatics.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "map/MM.h"
#include "map/MapFile.h"
#include "model/DataPackFormat.h"
#include "model/FilePackFormat.h"
#include "model/PlayerInfo.h"
#include "network/GameService.h"
#include "network/ISession.h"
#include "network/Message.h"
#include "player/CPlayer.h"
#include "screen/LoginScr.h"
#include "screen/PrepareScr.h"
#include "support/HeadlessFixture.h"
#include "support/PngBuilder.h"
#include "support/RecordingSession.h"
#include "vipfx/VipFx.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

using vk2test::RecordingSession;

// The id goes in twice: as the entry's own id and as the first of the five values, which is read
// back as backGroundID. The 10 comes back as yBackGround and the closing -1 as water_class.
vk2data::MapEntry map(int8_t id, const std::string& name) {
    vk2data::MapEntry m;
    m.id = id;
    m.file = vk2data::writeMapFile(400, 300, {{1, 0, 200}, {2, 100, 220}});
    m.values = {int16_t(id), 10, 20, 30, -1};
    m.name = name;
    m.fileName = "map" + std::to_string(id);
    return m;
}

// One gun class 0 with a gun (type 0, with its bullet byte) and a hat (type 1, without).
std::vector<vk2data::EquipClass> catalogue() {
    vk2data::EquipPiece gun;
    gun.id = 7;
    gun.bullet = 3;
    gun.icon = 11;
    gun.level = 2;
    gun.x = {1, 2, 3, 4, 5, 6};
    gun.w = {10, 10, 10, 10, 10, -1};
    // Attributes 0 and 1 are read back as inv_ability[0] and inv_percen[0], and attribute 8 as
    // shop_ability[4], so the ten numbers form five pairs of ability and percentage (8 / 2 = 4).
    // The -3 shows that the sign survives.
    gun.attributes = {5, 10, 0, 0, 0, 0, 0, 0, -3, 0};
    vk2data::EquipPiece hat;
    hat.id = 8;
    hat.bullet = 99;  // not written for a hat
    hat.icon = 12;
    hat.dy = {0, 0, 0, 0, 0, 4};
    vk2data::EquipClass c;
    c.id = 0;
    c.maxDamage = 250;
    c.types = {{0, {gun}}, {1, {hat}}};
    return {c};
}

// Builds what follows the classes in an equipment pack. Every bullet slot needs a complete image,
// since a pack cut inside one is refused. With the default empty vip, the pack ends right after
// the last image.
vk2data::EquipTail tail(Bytes vip = {}) {
    vk2data::EquipTail t;
    t.blob = {1, 2, 3};
    vk2test::PngSpec png;
    png.rows = {0xFF, 0x00, 0x00, 0xFF};
    for (auto& b : t.bullets) b = vk2test::buildPng(png);
    t.vipIndex = std::move(vip);
    return t;
}

// Members are built before SetUp and destroyed after TearDown, so the session outlives its
// registration with GameService, and the headless screen is still there while the statics are
// reset.
class CCanvasDataTest : public testing::Test {
protected:
    void SetUp() override { GameService::gI()->setSession(&session_); }
    void TearDown() override {
        // GameService keeps a pointer to a member of this fixture, so it is detached before that
        // member is destroyed.
        GameService::gI()->setSession(nullptr);
        GameStatics::resetAll();
    }

    // The (pack, version) of every 90 request sent.
    std::vector<std::pair<int8_t, int8_t>> versionsSent() const {
        std::vector<std::pair<int8_t, int8_t>> out;
        for (const auto& m : session_.sent) {
            // Requests with other commands are skipped. The payload of a 90 starts with the pack
            // number, then the version as a signed byte.
            if (m->command != 90) continue;
            const auto d = m->getData();
            out.emplace_back(int8_t(d.at(0)), int8_t(d.at(1)));
        }
        return out;
    }

    vk2test::HeadlessFixture fixture_;
    RecordingSession session_;
};

TEST_F(CCanvasDataTest, EmptyCacheStartsTheExchangeAtVersionZeroAndWaits) {
    CPlayer::fileData = Bytes{1};  // a pack left over is replaced by the cache's (none)

    CCanvas::sendMapData();
    // Only one request goes out at this point, for pack 2 (the values pack); the other packs are
    // not asked for in the same call.
    EXPECT_EQ(versionsSent(), (std::vector<std::pair<int8_t, int8_t>>{{2, 0}}));
    EXPECT_TRUE(LoginScr::isWait);
    EXPECT_EQ(MM::NUM_MAP, 0);
    EXPECT_FALSE(PrepareScr::fileData);
    EXPECT_FALSE(PlayerEquip::playerData);
    EXPECT_FALSE(CPlayer::fileData);
}

// loadVersion reports a missing record as -1, and a stored 0xFF reads as the same -1, so
// sendMapData cannot tell them apart and takes both as 0. Other negative bytes are real versions:
// 0x80 stays -128.
TEST_F(CCanvasDataTest, VersionRuleCountsMissingAndByte255AsZero) {
    struct Case {
        std::optional<Bytes> record;
        int8_t version;
    };
    const Case cases[] = {
        {std::nullopt, 0}, {Bytes{}, 0}, {Bytes{0xFF}, 0}, {Bytes{0x05}, 5}, {Bytes{0x80}, -128}};
    for (const auto& c : cases) {
        // The record of the previous case has to go first, or the missing-record case would depend
        // on its place in the list.
        RMS::clearRMS(CCanvas::VALUES_VERSION);
        if (c.record) RMS::saveRMS(CCanvas::VALUES_VERSION, *c.record);
        // Without this, the list would also hold the requests of earlier cases and never equal a
        // single pair.
        session_.sent.clear();
        CCanvas::sendMapData();
        EXPECT_EQ(CCanvas::mapValuesVersion, c.version);
        EXPECT_EQ(versionsSent(), (std::vector<std::pair<int8_t, int8_t>>{{2, c.version}}));
    }
}

// Fills the whole cache, checks the raw records, then lets sendMapData load everything as at a
// start with a full cache. Each version has its own number, so one stored or loaded under the
// wrong name would show.
TEST_F(CCanvasDataTest, CachedPacksAndVersionsRoundTripThroughTheRecordStore) {
    const Bytes values = vk2data::writeValuesPack({map(1, "Đồi"), map(4, "Biển")});
    const Bytes icons = {9, 8, 7};
    vk2pack::PackWriter spritePack;
    spritePack.add("gun0.png", {6, 5});
    const Bytes sprites = spritePack.bytes();
    CCanvas::saveData(CCanvas::VALUES_DATA, values);
    CCanvas::saveData(CCanvas::ICON_DATA, icons);
    CCanvas::saveData(CCanvas::PLAYER_DATA, sprites);
    CCanvas::saveData(CCanvas::EQUIP_DATA, vk2data::writeEquipPack(catalogue(), tail()));
    CCanvas::saveData(CCanvas::LEVEL_DATA, vk2data::writeRanks({{"Tướng", 10}, {"Lính", 0}}));
    // No tile version is saved beside this pack, which is why tileMapVersion is expected to be 0
    // below.
    CCanvas::saveData(CCanvas::TILE_DATA, {1});
    const std::pair<const char*, int8_t> versions[] = {{CCanvas::ICON_VERSION, 3},
                                                       {CCanvas::VALUES_VERSION, 4},
                                                       {CCanvas::PLAYER_VERSION, 5},
                                                       {CCanvas::EQUIP_VERSION, 6},
                                                       {CCanvas::LEVEL_VERSION, -7}};
    for (const auto& [name, v] : versions) CCanvas::saveVersion(name, v);
    EXPECT_EQ(CCanvas::loadData(CCanvas::VALUES_DATA), values);
    EXPECT_EQ(CCanvas::loadVersion(CCanvas::LEVEL_VERSION), -7);
    EXPECT_FALSE(CCanvas::loadData("missing"));
    EXPECT_EQ(CCanvas::loadVersion("missing"), -1);

    // The player has to be in place before the packs load, because loading the ranks also works
    // out this player's rank.
    auto me = std::make_shared<PlayerInfo>();
    me->level2 = 5;
    TerrainMidlet::myInfo = me;

    CCanvas::sendMapData();
    fixture_.frame();
    EXPECT_EQ(versionsSent(), (std::vector<std::pair<int8_t, int8_t>>{{2, 4}}));
    EXPECT_EQ(CCanvas::mapIconVersion, 3);
    EXPECT_EQ(CCanvas::playerVersion, 5);
    EXPECT_EQ(CCanvas::equipVersion, 6);
    EXPECT_EQ(CCanvas::levelCVersion, -7);
    EXPECT_EQ(CCanvas::tileMapVersion, 0);
    // The request still goes out with the cached version, but login does not have to wait as it
    // does with an empty cache.
    EXPECT_FALSE(LoginScr::isWait);
    EXPECT_EQ(MM::NUM_MAP, 2);
    EXPECT_EQ(MM::mapName, (std::vector<std::string>{"Đồi", "Biển"}));
    EXPECT_EQ(PrepareScr::fileData, icons);
    EXPECT_EQ(CPlayer::fileData, sprites);
    EXPECT_EQ(MM::fullData, Bytes{1});
    EXPECT_EQ(CCanvas::nBigImage, 1);
    EXPECT_TRUE(PlayerEquip::getEquip(0, 0, 7));
    EXPECT_EQ(PlayerInfo::levelCaptionName(0), "Tướng");
    // Level 5 is below the 10 that the first rank needs and reaches the 0 of the second, so the
    // rank index is 1.
    EXPECT_EQ(me->nQuanHam2, 1);
    for (const auto& b : PlayerEquip::bullets) EXPECT_TRUE(b && b->image);
}

// All versions are saved as 4, so a 0 afterwards can only come from the failed parse. Announcing 0
// puts a damaged pack on the same footing as one never received. The sprite pack differs: its
// bytes are dropped while its version stays 4.
TEST_F(CCanvasDataTest, CachedPacksThatDoNotParseAreHeldAsVersionZeroAndASpritePackThatDoesNotOpenIsDropped) {
    const Bytes values = vk2data::writeValuesPack({map(1, "A")});
    const Bytes equip = vk2data::writeEquipPack(catalogue(), tail());
    CCanvas::saveData(CCanvas::VALUES_DATA, Bytes(values.begin(), values.end() - 3));
    CCanvas::saveData(CCanvas::EQUIP_DATA, Bytes(equip.begin(), equip.begin() + 20));
    CCanvas::saveData(CCanvas::LEVEL_DATA, {0x02, 0x00});
    CCanvas::saveData(CCanvas::PLAYER_DATA, {6, 5});
    for (const char* name : {CCanvas::VALUES_VERSION, CCanvas::EQUIP_VERSION, CCanvas::LEVEL_VERSION,
                             CCanvas::PLAYER_VERSION, CCanvas::ICON_VERSION})
        CCanvas::saveVersion(name, 4);

    CCanvas::sendMapData();
    EXPECT_EQ(versionsSent(), (std::vector<std::pair<int8_t, int8_t>>{{2, 0}}));
    EXPECT_TRUE(LoginScr::isWait);
    EXPECT_EQ(CCanvas::mapValuesVersion, 0);
    EXPECT_EQ(CCanvas::equipVersion, 0);
    EXPECT_EQ(CCanvas::levelCVersion, 0);
    // The packs that parsed or that the client does not read keep their versions.
    EXPECT_EQ(CCanvas::playerVersion, 4);
    EXPECT_EQ(CCanvas::mapIconVersion, 4);
    EXPECT_FALSE(CPlayer::fileData);
}

TEST_F(CCanvasDataTest, ValuesPackFillsTheMapListAndASecondPackWins) {
    ASSERT_TRUE(
        CCanvas::readMess(vk2data::writeValuesPack({map(1, "A"), map(2, "B")}), CCanvas::TYPE_VALUES));
    ASSERT_EQ(MM::mapFiles.size(), 2u);
    const auto& first = *MM::mapFiles[0];
    EXPECT_EQ(first.mapID, 1);
    EXPECT_EQ(first.backGroundID, 1);
    EXPECT_EQ(first.yBackGround, 10);
    EXPECT_EQ(first.water_class, -1);
    EXPECT_EQ(MM::mapFileName, (std::vector<std::string>{"map1", "map2"}));

    // Map 2 comes again with other contents. The three bytes are no real map file, yet the pack is
    // accepted: readMess stores a map's bytes without parsing them.
    auto changed = map(2, "B2");
    changed.file = {1, 2, 3};
    // The second pack replaces the list: no stale copy of a map stays behind.
    ASSERT_TRUE(CCanvas::readMess(vk2data::writeValuesPack({changed}), CCanvas::TYPE_VALUES));
    EXPECT_EQ(MM::mapFiles.size(), 1u);
    EXPECT_EQ(MM::NUM_MAP, 1);
    ASSERT_TRUE(MM::getDataByID(2));
    EXPECT_EQ(*MM::getDataByID(2), (Bytes{1, 2, 3}));
    // Map 1 was only in the first pack and map 3 in neither; both lookups give an empty result,
    // not an error.
    EXPECT_FALSE(MM::getDataByID(1));
    EXPECT_FALSE(MM::getDataByID(3));
}

// The pack has no marker for the bullet byte, so reader and writer must agree that only type 0
// carries it. A reader that took one for the hat as well would shift every field after it, which
// the checks of icon 12 and dy[5] would reveal.
TEST_F(CCanvasDataTest, EquipmentPackReadsTheBulletByteOnlyForGuns) {
    ASSERT_TRUE(CCanvas::readMess(vk2data::writeEquipPack(catalogue(), tail()), CCanvas::TYPE_EQUIP));
    ASSERT_TRUE(PlayerEquip::playerData);
    ASSERT_EQ(PlayerEquip::playerData->size(), 1u);
    EXPECT_EQ((*PlayerEquip::playerData)[0]->maxDamage, 250);
    const auto gun = PlayerEquip::getEquip(0, 0, 7);
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->bullet, 3);
    EXPECT_EQ(gun->icon, 11);
    EXPECT_EQ(gun->level, 2);
    EXPECT_EQ(gun->x, (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(gun->w[5], -1);
    EXPECT_EQ(gun->inv_ability[0], 5);
    EXPECT_EQ(gun->inv_percen[0], 10);
    EXPECT_EQ(gun->shop_ability[4], -3);
    const auto hat = PlayerEquip::getEquip(0, 1, 8);
    ASSERT_TRUE(hat);
    // The 99 set in catalogue() never reached the pack, so the field keeps 0.
    EXPECT_EQ(hat->bullet, 0);
    EXPECT_EQ(hat->icon, 12);
    EXPECT_EQ(hat->dy[5], 4);
    EXPECT_EQ(hat->type, 1);
    EXPECT_EQ(hat->glass, 0);
}

TEST_F(CCanvasDataTest, EquipmentPackParsedTwiceRefillsTheBulletSlotsAndReadsAnIndexOnlyWhenPresent) {
    // The first pack ends right after the tenth bullet image (no VIP index), the second carries one
    // announcing set 7: [0x56][free][I 0 base][I 0 icons][S 1][S 7][I crc][I size].
    const Bytes index = {0x56, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 7, 0x12, 0x34, 0x56, 0x78, 0, 0, 0, 9};
    for (const Bytes& vip : {Bytes{}, index}) {
        // Slots and VIP state are emptied before each pack, so the second round cannot pass on
        // what the first one left.
        PlayerEquip::bullets = {};
        VipFx::reset();
        ASSERT_TRUE(CCanvas::readMess(vk2data::writeEquipPack(catalogue(), tail(vip)), CCanvas::TYPE_EQUIP));
        // Image work left for the next frame has to run before the textures can be checked.
        fixture_.frame();
        for (const auto& b : PlayerEquip::bullets) EXPECT_TRUE(b && b->image && b->image->texture);
        EXPECT_EQ(VipFx::has[7], !vip.empty());
        // The crc is read with its high byte first: 0x12, 0x34, 0x56, 0x78 gives 0x12345678.
        // Without an index it stays 0.
        EXPECT_EQ(VipFx::crcOf[7], vip.empty() ? 0 : 0x12345678);
    }
}

TEST_F(CCanvasDataTest, BrokenPacksFailAndLeaveWhatTheyMust) {
    const Bytes values = vk2data::writeValuesPack({map(1, "A"), map(2, "B")});
    // Cut inside the second map: the first map stays, the parse reports failure.
    Bytes cut(values.begin(), values.end() - 3);
    EXPECT_FALSE(CCanvas::readMess(cut, CCanvas::TYPE_VALUES));
    EXPECT_EQ(MM::mapFiles.size(), 1u);

    const Bytes equip = vk2data::writeEquipPack(catalogue(), tail());
    // This pack has no VIP index, so its last 10 bytes belong to the tenth bullet image; the
    // classes before it are whole.
    EXPECT_FALSE(CCanvas::readMess(Bytes(equip.begin(), equip.end() - 10), CCanvas::TYPE_EQUIP));
    // The catalogue was installed before the bullet images; a cut in the classes leaves it empty.
    EXPECT_FALSE(CCanvas::readMess(Bytes(equip.begin(), equip.begin() + 20), CCanvas::TYPE_EQUIP));
    ASSERT_TRUE(PlayerEquip::playerData);
    EXPECT_TRUE(PlayerEquip::playerData->empty());

    // Counts are signed bytes: 0xFF is -1 and 0xFE is -2, while 0x7F announces 127 maps with three
    // bytes left. Each must end in a false return, not in a huge allocation or an exception.
    const struct {
        Bytes data;
        int8_t type;
    } malformed[] = {
        {{0xFF}, CCanvas::TYPE_VALUES},                    // negative map count
        {{0x7F, 0x01, 0x00, 0x00}, CCanvas::TYPE_VALUES},  // more maps than bytes
        {{0x01, 0x01, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         CCanvas::TYPE_VALUES},                                 // negative map-file length
        {{0xFE}, CCanvas::TYPE_EQUIP},                          // negative class count
        {{0x01, 0x00, 0x00, 0x10, 0xFF}, CCanvas::TYPE_EQUIP},  // negative type count
        {{0x02, 0x00}, CCanvas::TYPE_LEVEL},                    // cut rank table
    };
    for (const auto& m : malformed) EXPECT_FALSE(CCanvas::readMess(m.data, m.type)) << int(m.type);

    // A rank pack without a table is a valid pack; any other type is nothing to parse.
    EXPECT_TRUE(CCanvas::readMess({0x00}, CCanvas::TYPE_LEVEL));
    // The one-byte pack carries no names, so this caption comes from those the client already has.
    EXPECT_EQ(PlayerInfo::levelCaptionName(32), "Trứng gà");
    // The same 0xFF is a failure for the values pack; type 3 has no parser here, so its bytes are
    // not looked at.
    EXPECT_TRUE(CCanvas::readMess({0xFF}, 3));
}

}  // namespace
