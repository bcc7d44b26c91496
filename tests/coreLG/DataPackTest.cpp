/*
 * Checks how the client turns data packs into its static tables. A test writes a pack with the
 * vk2data writers, then either hands it to DataPack::readMess or stores it as the cached copy and
 * calls sendMapData, and looks at what arrived in MM, PlayerEquip, PlayerInfo, PrepareScr and
 * VipFx. Requests leave through GameService into a recording session, from which versionsSent
 * reads back pack numbers and versions. The tables are static and outlive a test, so the fixture
 * resets them after each one.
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
#include "coreLG/DataPack.h"
#include "coreLG/TerrainMidlet.h"
#include "map/MM.h"
#include "map/MapFile.h"
#include "model/DataPackFormat.h"
#include "model/PlayerInfo.h"
#include "network/GameService.h"
#include "network/ISession.h"
#include "network/Message.h"
#include "screen/PrepareScr.h"
#include "support/HeadlessFixture.h"
#include "support/PngBuilder.h"
#include "vipfx/VipFx.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Keeps every request the client sends.
class RecordingSession : public ISession {
public:
    bool isConnected() override { return true; }
    void setHandler(IMessageHandler*) override {}
    void connect(const std::string&, const std::string&) override {}
    void sendMessage(std::shared_ptr<Message> m) override { sent.push_back(std::move(m)); }
    std::vector<std::shared_ptr<Message>> sent;
};

// The values land in the map's fields in order: the id as backGroundID, 10 as yBackGround, the
// closing -1 as water_class. Tests expect these numbers, so change both together.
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
    // The ten attributes are five pairs of ability and percent: 5 and 10 come back as
    // inv_ability[0] and inv_percen[0], and -3 at index 8 as shop_ability[4]. The -1 that closes w
    // checks that widths are read as signed.
    vk2data::EquipPiece gun;
    gun.id = 7;
    gun.bullet = 3;
    gun.icon = 11;
    gun.level = 2;
    gun.x = {1, 2, 3, 4, 5, 6};
    gun.w = {10, 10, 10, 10, 10, -1};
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

vk2data::EquipTail tail(Bytes vip = {}) {
    vk2data::EquipTail t;
    t.blob = {1, 2, 3};
    vk2test::PngSpec png;
    png.rows = {0xFF, 0x00, 0x00, 0xFF};
    for (auto& b : t.bullets) b = vk2test::buildPng(png);
    t.vipIndex = std::move(vip);
    return t;
}

class DataPackTest : public testing::Test {
protected:
    void SetUp() override { GameService::gI()->setSession(&session_); }
    // The session is detached first, since GameService holds the address of a member that dies
    // with the fixture. Without the resets a later test would find these maps still loaded, and
    // counts such as mapFiles.size() would come out too high.
    void TearDown() override {
        GameService::gI()->setSession(nullptr);
        GameService::reset();
        DataPack::reset();
        MM::reset();
        PlayerEquip::reset();
        PlayerInfo::reset();
        PrepareScr::reset();
        TerrainMidlet::reset();
        VipFx::reset();
    }

    // The (pack, version) of every 90 request sent.
    std::vector<std::pair<int8_t, int8_t>> versionsSent() const {
        std::vector<std::pair<int8_t, int8_t>> out;
        for (const auto& m : session_.sent) {
            if (m->command != 90) continue;
            // at() throws on a request of fewer than two bytes, so a short message fails the test
            // instead of being read past its end.
            const auto d = m->getData();
            out.emplace_back(int8_t(d.at(0)), int8_t(d.at(1)));
        }
        return out;
    }

    vk2test::HeadlessFixture fixture_;
    RecordingSession session_;
};

TEST_F(DataPackTest, EmptyCacheStartsTheExchangeAtVersionZeroAndWaits) {
    bool waiting = false;
    DataPack::onWaitForValues = [&] { waiting = true; };
    // Two levels: the outer optional tells whether the callback ran, the inner one whether it was
    // given a pack. Here it has to run and bring none.
    std::optional<std::optional<Bytes>> playerPack;
    DataPack::onPlayerPack = [&](std::optional<Bytes> p) { playerPack = std::move(p); };

    DataPack::sendMapData();
    EXPECT_EQ(versionsSent(), (std::vector<std::pair<int8_t, int8_t>>{{2, 0}}));
    EXPECT_TRUE(waiting);
    EXPECT_EQ(MM::NUM_MAP, 0);
    EXPECT_FALSE(PrepareScr::fileData);
    EXPECT_FALSE(PlayerEquip::playerData);
    ASSERT_TRUE(playerPack);
    EXPECT_FALSE(*playerPack);
}

// A version is one signed byte. 0xFF reads as -1, the same number loadVersion gives for a missing
// record, so both count as 0. Other negative values pass unchanged: 0x80 stays -128.
TEST_F(DataPackTest, VersionRuleCountsMissingAndByte255AsZero) {
    struct Case {
        std::optional<Bytes> record;
        int8_t version;
    };
    const Case cases[] = {
        {std::nullopt, 0}, {Bytes{}, 0}, {Bytes{0xFF}, 0}, {Bytes{0x05}, 5}, {Bytes{0x80}, -128}};
    for (const auto& c : cases) {
        RMS::clearRMS(DataPack::VALUES_VERSION);
        if (c.record) RMS::saveRMS(DataPack::VALUES_VERSION, *c.record);
        session_.sent.clear();
        DataPack::sendMapData();
        EXPECT_EQ(DataPack::mapValuesVersion, c.version);
        EXPECT_EQ(versionsSent(), (std::vector<std::pair<int8_t, int8_t>>{{2, c.version}}));
    }
}

TEST_F(DataPackTest, CachedPacksAndVersionsRoundTripThroughTheRecordStore) {
    const Bytes values = vk2data::writeValuesPack({map(1, "Đồi"), map(4, "Biển")});
    const Bytes icons = {9, 8, 7};
    const Bytes sprites = {6, 5};
    DataPack::saveData(DataPack::VALUES_DATA, values);
    DataPack::saveData(DataPack::ICON_DATA, icons);
    DataPack::saveData(DataPack::PLAYER_DATA, sprites);
    DataPack::saveData(DataPack::EQUIP_DATA, vk2data::writeEquipPack(catalogue(), tail()));
    DataPack::saveData(DataPack::LEVEL_DATA, vk2data::writeRanks({{"Tướng", 10}, {"Lính", 0}}));
    DataPack::saveData(DataPack::TILE_DATA, {1});
    const std::pair<const char*, int8_t> versions[] = {{DataPack::ICON_VERSION, 3},
                                                       {DataPack::VALUES_VERSION, 4},
                                                       {DataPack::PLAYER_VERSION, 5},
                                                       {DataPack::EQUIP_VERSION, 6},
                                                       {DataPack::LEVEL_VERSION, -7}};
    for (const auto& [name, v] : versions) DataPack::saveVersion(name, v);
    EXPECT_EQ(DataPack::loadData(DataPack::VALUES_DATA), values);
    EXPECT_EQ(DataPack::loadVersion(DataPack::LEVEL_VERSION), -7);
    EXPECT_FALSE(DataPack::loadData("missing"));
    EXPECT_EQ(DataPack::loadVersion("missing"), -1);

    auto me = std::make_shared<PlayerInfo>();
    // Level 5 is below the 10 of the first rank but not below the 0 of the second, so nQuanHam2
    // becomes 1. The player has to be in place before sendMapData reads the rank table.
    me->level2 = 5;
    TerrainMidlet::myInfo = me;
    std::optional<Bytes> playerPack;
    DataPack::onPlayerPack = [&](std::optional<Bytes> p) { playerPack = std::move(p); };
    bool waiting = false;
    DataPack::onWaitForValues = [&] { waiting = true; };

    DataPack::sendMapData();
    fixture_.frame();
    // Even a full cache sends the request for the values pack; unlike with an empty one, the saved
    // version 4 goes out in place of 0 and nothing waits.
    EXPECT_EQ(versionsSent(), (std::vector<std::pair<int8_t, int8_t>>{{2, 4}}));
    EXPECT_EQ(DataPack::mapIconVersion, 3);
    EXPECT_EQ(DataPack::playerVersion, 5);
    EXPECT_EQ(DataPack::equipVersion, 6);
    EXPECT_EQ(DataPack::levelCVersion, -7);
    // No version was saved for the tiles, so theirs counts as 0 although the tile data itself is
    // cached.
    EXPECT_EQ(DataPack::tileMapVersion, 0);
    EXPECT_FALSE(waiting);
    EXPECT_EQ(MM::NUM_MAP, 2);
    EXPECT_EQ(MM::mapName, (std::vector<std::string>{"Đồi", "Biển"}));
    EXPECT_EQ(PrepareScr::fileData, icons);
    EXPECT_EQ(playerPack, sprites);
    EXPECT_EQ(MM::fullData, Bytes{1});
    EXPECT_EQ(DataPack::nBigImage, 1);
    EXPECT_TRUE(PlayerEquip::getEquip(0, 0, 7));
    EXPECT_EQ(PlayerInfo::levelCaptionName(0), "Tướng");
    EXPECT_EQ(me->nQuanHam2, 1);
    for (const auto& b : PlayerEquip::bullets) EXPECT_TRUE(b && b->image);
}

TEST_F(DataPackTest, ValuesPackFillsTheMapListAndASecondPackWins) {
    ASSERT_TRUE(
        DataPack::readMess(vk2data::writeValuesPack({map(1, "A"), map(2, "B")}), DataPack::TYPE_VALUES));
    ASSERT_EQ(MM::mapFiles.size(), 2u);
    const auto& first = *MM::mapFiles[0];
    EXPECT_EQ(first.mapID, 1);
    EXPECT_EQ(first.backGroundID, 1);
    EXPECT_EQ(first.yBackGround, 10);
    EXPECT_EQ(first.water_class, -1);
    EXPECT_EQ(MM::mapFileName, (std::vector<std::string>{"map1", "map2"}));

    auto changed = map(2, "B2");
    changed.file = {1, 2, 3};
    ASSERT_TRUE(DataPack::readMess(vk2data::writeValuesPack({changed}), DataPack::TYPE_VALUES));
    // The second pack is appended, 2 + 1 = 3 files, while NUM_MAP holds the count of the newest
    // pack, so it is no bound for mapFiles. getDataByID has to prefer the later entry for id 2 and
    // still find id 1 from the first pack.
    EXPECT_EQ(MM::mapFiles.size(), 3u);
    EXPECT_EQ(MM::NUM_MAP, 1);
    ASSERT_TRUE(MM::getDataByID(2));
    EXPECT_EQ(*MM::getDataByID(2), (Bytes{1, 2, 3}));
    EXPECT_TRUE(MM::getDataByID(1));
    EXPECT_FALSE(MM::getDataByID(3));
}

TEST_F(DataPackTest, EquipmentPackReadsTheBulletByteOnlyForGuns) {
    ASSERT_TRUE(DataPack::readMess(vk2data::writeEquipPack(catalogue(), tail()), DataPack::TYPE_EQUIP));
    ASSERT_TRUE(PlayerEquip::playerData);
    ASSERT_EQ(PlayerEquip::playerData->size(), 1u);
    // 250 is past the 127 of a signed byte, so a damage read too narrowly would come out as -6.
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
    // 0 and not the 99 set in catalogue(). A reader that took a bullet byte here would swallow
    // part of the next field, and the values after it would come out shifted.
    EXPECT_EQ(hat->bullet, 0);
    EXPECT_EQ(hat->icon, 12);
    EXPECT_EQ(hat->dy[5], 4);
    EXPECT_EQ(hat->type, 1);
    EXPECT_EQ(hat->glass, 0);
}

TEST_F(DataPackTest, EquipmentPackParsedTwiceRefillsTheBulletSlotsAndReadsAnIndexOnlyWhenPresent) {
    // The first pack ends right after the tenth bullet image (no VIP index), the second carries one.
    for (const Bytes& vip : {Bytes{}, Bytes{0x01, 0x02}}) {
        // Emptied in each round, so that the second parse has to fill the slots itself.
        PlayerEquip::bullets = {};
        VipFx::reset();
        ASSERT_TRUE(
            DataPack::readMess(vk2data::writeEquipPack(catalogue(), tail(vip)), DataPack::TYPE_EQUIP));
        fixture_.frame();
        for (const auto& b : PlayerEquip::bullets) EXPECT_TRUE(b && b->image && b->image->texture);
        EXPECT_EQ(VipFx::index.has_value(), !vip.empty());
        if (!vip.empty()) {
            EXPECT_EQ(VipFx::index, vip);
        }
    }
}

TEST_F(DataPackTest, BrokenPacksFailAndLeaveWhatTheyMust) {
    const Bytes values = vk2data::writeValuesPack({map(1, "A"), map(2, "B")});
    // Cut inside the second map: the first map stays, the parse reports failure.
    Bytes cut(values.begin(), values.end() - 3);
    EXPECT_FALSE(DataPack::readMess(cut, DataPack::TYPE_VALUES));
    EXPECT_EQ(MM::mapFiles.size(), 1u);

    const Bytes equip = vk2data::writeEquipPack(catalogue(), tail());
    EXPECT_FALSE(DataPack::readMess(Bytes(equip.begin(), equip.end() - 10), DataPack::TYPE_EQUIP));
    // The catalogue was installed before the bullet images; a cut in the classes leaves it empty.
    EXPECT_FALSE(DataPack::readMess(Bytes(equip.begin(), equip.begin() + 20), DataPack::TYPE_EQUIP));
    // An empty list has replaced the catalogue that the longer cut had installed, so the old
    // pieces cannot be counted on after a failed parse.
    ASSERT_TRUE(PlayerEquip::playerData);
    EXPECT_TRUE(PlayerEquip::playerData->empty());

    // Counts are signed bytes. 0x7F promises 127 maps with three bytes left to read. In the type
    // count case, one class with id 0 and damage 0x0010 is followed by 0xFF, a count of -1. 0x02
    // announces two ranks with a single byte behind it.
    const struct {
        Bytes data;
        int8_t type;
    } malformed[] = {
        {{0xFF}, DataPack::TYPE_VALUES},                    // negative map count
        {{0x7F, 0x01, 0x00, 0x00}, DataPack::TYPE_VALUES},  // more maps than bytes
        {{0x01, 0x01, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         DataPack::TYPE_VALUES},                                 // negative map-file length
        {{0xFE}, DataPack::TYPE_EQUIP},                          // negative class count
        {{0x01, 0x00, 0x00, 0x10, 0xFF}, DataPack::TYPE_EQUIP},  // negative type count
        {{0x02, 0x00}, DataPack::TYPE_LEVEL},                    // cut rank table
    };
    for (const auto& m : malformed) EXPECT_FALSE(DataPack::readMess(m.data, m.type)) << int(m.type);

    // A rank pack without a table is a valid pack; any other type is nothing to parse.
    EXPECT_TRUE(DataPack::readMess({0x00}, DataPack::TYPE_LEVEL));
    EXPECT_EQ(PlayerInfo::levelCaptionName(32), "Trứng gà");
    // 0xFF fails as a values pack but passes here, since type 3 is not parsed. True therefore
    // means that nothing went wrong, not that something was loaded.
    EXPECT_TRUE(DataPack::readMess({0xFF}, 3));
}

}  // namespace
