// The data packs the resource generator wrote for the local server, read with the client's own
// format readers, and the answers the server builds from them.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "DataPackStore.h"
#include "model/DataPackFormat.h"
#include "model/FilePack.h"

namespace {

namespace fs = std::filesystem;
using localserver::DataPackStore;

bool isPng(const std::vector<uint8_t>& b) {
    return b.size() > 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
}

class DataPackStoreTest : public ::testing::Test {
protected:
    DataPackStore store{DataPackStore::defaultDir()};
};

TEST_F(DataPackStoreTest, ValuesPackListsPlayableMapsWithTheirPreviewsInTheIconPack) {
    codec::DataInputStream in(store.pack(2));
    const int32_t n = vk2data::readMapCount(in);
    ASSERT_GE(n, 3);
    FilePack icons(store.pack(1));
    ASSERT_TRUE(icons.isLoaded());
    for (int32_t i = 0; i < n; ++i) {
        const vk2data::MapEntry m = vk2data::readMapEntry(in);
        SCOPED_TRACE(m.name);
        EXPECT_FALSE(m.name.empty());
        EXPECT_TRUE(isPng(icons.loadFile(m.fileName + ".png")));
        // The map file: a size and at least one tile inside it.
        codec::DataInputStream file(m.file);
        const int w = file.readUnsignedShort(), h = file.readUnsignedShort();
        const int tiles = file.readByte();
        ASSERT_GT(tiles, 0);
        EXPECT_EQ(file.available(), size_t(tiles) * vk2data::kMapTileSize);
        file.readByte();
        EXPECT_LT(file.readUnsignedShort(), w);
        EXPECT_LT(file.readUnsignedShort(), h);
    }
    EXPECT_EQ(in.available(), 0u);
    EXPECT_EQ(store.mapIds().size(), size_t(n));
    EXPECT_TRUE(isPng(icons.loadFile("khungmap.png")));
}

TEST_F(DataPackStoreTest, EachMapGivesABattlefieldOfItsSizeWithGroundAtItsLowestTileTop) {
    const auto field = store.battlefield(0);
    EXPECT_EQ(field.width, 1000);
    EXPECT_EQ(field.height, 520);
    EXPECT_EQ(field.groundY, 340);
    EXPECT_EQ(store.battlefield(3).width, 1200);
    // An id the pack does not hold (the random map) plays on the first map's field.
    EXPECT_EQ(store.battlefield(100).width, 1000);
}

// The sets of the VIP index at the stream's position, read field by field: (set, CRC).
std::vector<std::pair<int16_t, int32_t>> vipEntries(codec::DataInputStream& in) {
    EXPECT_EQ(in.readByte(), 0x56);
    in.readByte();
    for (const char* what : {"base pack", "icon strip"}) {
        std::vector<uint8_t> bytes(size_t(in.readInt()));
        in.readFully(bytes);
        EXPECT_FALSE(bytes.empty()) << what;
    }
    std::vector<std::pair<int16_t, int32_t>> sets(size_t(in.readShort()));
    for (auto& [set, crc] : sets) {
        set = in.readShort();
        crc = in.readInt();
        in.readInt();
    }
    return sets;
}

// The equipment pack read up to its VIP index, checking the catalogue on the way.
void readCatalogue(codec::DataInputStream& in) {
    const int32_t classes = vk2data::readClassCount(in);
    EXPECT_EQ(classes, 10);
    for (int32_t c = 0; c < classes; ++c) {
        vk2data::EquipClass head;
        vk2data::readClassHead(in, head);
        EXPECT_EQ(head.id, c);
        const int32_t types = vk2data::readTypeCount(in);
        EXPECT_EQ(types, 5);
        for (int32_t t = 0; t < types; ++t) {
            const int8_t typeId = in.readByte();
            const int32_t pieces = vk2data::readPieceCount(in);
            std::vector<std::pair<int16_t, int16_t>> vip;  // (id, icon) of the VIP pieces
            for (int32_t p = 0; p < pieces; ++p) {
                const auto piece = vk2data::readPiece(in, typeId);
                // The login answer's starting outfit names the first piece of each type.
                if (p == 0) {
                    EXPECT_EQ(piece.id, c * 100 + typeId * 10);
                }
                if (piece.id >= 1000) vip.emplace_back(piece.id, piece.icon);
            }
            // Every class has the wings of the sample sets, with their VIP icons (the skin sets show
            // the plain VIP gem).
            using Pieces = std::vector<std::pair<int16_t, int16_t>>;
            const Pieces expected =
                typeId == 4 ? Pieces{{1001, 2001}, {1002, 2002}, {1020, 2000}, {1021, 2000}} : Pieces{};
            EXPECT_EQ(vip, expected) << c;
        }
    }
    vk2data::skipBlob(in);
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(isPng(vk2data::readBlock(in, "bullet"))) << k;
}

TEST_F(DataPackStoreTest, EquipmentPackHasTenClassesTenBulletsAndTheVipIndexOfThePacksServed) {
    codec::DataInputStream in(store.pack(4));
    readCatalogue(in);
    const auto sets = vipEntries(in);
    EXPECT_EQ(in.available(), 0u);
    EXPECT_EQ(store.bigImageCount(), 10u);
    // The sample sets 1 to 7 (wings, knight and one per explosion style), then the skins 20 and 21.
    ASSERT_EQ(sets.size(), 9u);
    for (size_t k = 0; k < 7; ++k) EXPECT_EQ(sets[k].first, int16_t(k + 1));
    EXPECT_EQ(sets[7].first, 20);
    EXPECT_EQ(sets[8].first, 21);
    for (const auto& [set, crc] : sets) {
        SCOPED_TRACE(set);
        // The answer to -67: [S set][I length][the pack], whose CRC-32 the index announces.
        const auto answer = store.vipPackAnswer(set);
        ASSERT_TRUE(answer);
        codec::DataInputStream a(*answer);
        EXPECT_EQ(a.readShort(), set);
        std::vector<uint8_t> pack(size_t(a.readInt()));
        a.readFully(pack);
        EXPECT_EQ(a.available(), 0u);
        EXPECT_EQ(int32_t(crc32(0, pack.data(), uInt(pack.size()))), crc);
        // Sets 20 and 21 are skin packs.
        EXPECT_EQ(std::string(pack.begin(), pack.begin() + 4),
                  set >= 20 ? "SKR3" : std::string("VPK") + char(pack[3]));
    }
    for (int32_t unknown : {0, -1, 999, 1001}) EXPECT_FALSE(store.vipPackAnswer(unknown)) << unknown;
}

// The version byte of every pack follows what is served: a folder read again gives the same
// versions, and a folder whose VIP set pack changed gives the equipment pack another one (today
// the generator's byte is the same for every content). No version is 0 (what a client without
// the pack reports) nor -1 (what reads back as no record).
TEST_F(DataPackStoreTest, APacksVersionFollowsItsContent) {
    const fs::path copy = fs::temp_directory_path() / ("vk2-packs-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(DataPackStore::defaultDir(), copy, fs::copy_options::recursive);
    const DataPackStore same(copy);
    for (int p = 1; p <= DataPackStore::kPacks; ++p) {
        EXPECT_EQ(same.version(p), store.version(p)) << p;
        EXPECT_NE(store.version(p), 0) << p;
        EXPECT_NE(store.version(p), -1) << p;
    }
    // Set 1's pack with one byte more at its end: another CRC in the index, another version.
    {
        std::ofstream grow(copy / "vip" / "set1.vpk", std::ios::binary | std::ios::app);
        grow.put('\0');
    }
    const DataPackStore changed(copy);
    EXPECT_NE(changed.version(4), store.version(4));
    for (int p : {1, 2, 3, 5}) EXPECT_EQ(changed.version(p), store.version(p)) << p;
    fs::remove_all(copy);
}

TEST_F(DataPackStoreTest, TheVipSettingServesSetTwosOtherPackUnderANewCrcAndVersion) {
    const DataPackStore alt(DataPackStore::defaultDir(), true);
    EXPECT_NE(alt.version(4), store.version(4));
    codec::DataInputStream a(alt.pack(4)), b(store.pack(4));
    readCatalogue(a);
    readCatalogue(b);
    const auto altSets = vipEntries(a), sets = vipEntries(b);
    ASSERT_EQ(altSets.size(), sets.size());
    ASSERT_GE(sets.size(), 2u);
    for (size_t k = 0; k < sets.size(); ++k) {
        if (sets[k].first == 2) continue;
        EXPECT_EQ(altSets[k], sets[k]) << "only set 2 has another pack";
    }
    EXPECT_EQ(altSets[1].first, 2);
    EXPECT_NE(altSets[1].second, sets[1].second);
    EXPECT_NE(alt.vipPackAnswer(2), store.vipPackAnswer(2));
}

TEST_F(DataPackStoreTest, RankCaptionsAndCharacterSprites) {
    const auto ranks = vk2data::readRanks(store.pack(5));
    ASSERT_TRUE(ranks);
    ASSERT_GT(ranks->size(), 3u);
    EXPECT_EQ(ranks->back().level, 0);
    FilePack sprites(store.pack(3));
    for (const char* name : {"yellowP.png", "cowg.png", "bossbig.png", "diamond.png", "mainGun.png"})
        EXPECT_TRUE(isPng(sprites.loadFile(name))) << name;
}

TEST_F(DataPackStoreTest, AnswersCarryPackNumberVersionAndLength) {
    for (int pack = 1; pack <= 5; ++pack) {
        SCOPED_TRACE(pack);
        const auto answer = store.packAnswer(pack);
        ASSERT_TRUE(answer);
        codec::DataInputStream in(*answer);
        EXPECT_EQ(in.readByte(), pack);
        EXPECT_EQ(in.readByte(), store.version(pack));
        const size_t len = pack == 4 ? size_t(in.readInt()) : size_t(in.readUnsignedShort());
        EXPECT_EQ(len, store.pack(pack).size());
        EXPECT_EQ(in.available(), len);
    }
    for (int other : {0, 6, -1}) EXPECT_FALSE(store.packAnswer(other));

    const auto image = store.bigImageAnswer(7, 3);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->clientId, 7);
    EXPECT_EQ(image->command, 120);
    codec::DataInputStream in(image->payload);
    EXPECT_EQ(in.readByte(), 3);
    std::vector<uint8_t> png(size_t(in.readUnsignedShort()));
    in.readFully(png);
    EXPECT_TRUE(isPng(png));
    EXPECT_FALSE(store.bigImageAnswer(7, 10));
    EXPECT_FALSE(store.bigImageAnswer(7, -1));
}

TEST(DataPackStoreFolderTest, AMissingOrCutPackIsRefusedByName) {
    const fs::path dir = fs::temp_directory_path() / ("vk2-packs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(DataPackStore::defaultDir(), dir);
    fs::remove(dir / "level.pack");
    try {
        DataPackStore store(dir);
        ADD_FAILURE() << "a missing pack was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("level.pack"), std::string::npos);
    }
    fs::copy_file(DataPackStore::defaultDir() / "level.pack", dir / "level.pack");
    std::ofstream(dir / "values.pack", std::ios::trunc) << '\x01' << '\x05';  // five maps, none there
    EXPECT_THROW(DataPackStore{dir}, std::runtime_error);
    fs::remove_all(dir);
}

TEST(DataPackStoreFolderTest, AnImageTooLargeForAnOrdinaryFrameGoesAsTheBulkCommand) {
    const fs::path dir = fs::temp_directory_path() / ("vk2-packs-hd-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(DataPackStore::defaultDir(), dir);
    for (const auto& [id, size] : {std::pair{1, 65532}, std::pair{2, 65533}})
        std::ofstream(dir / ("bigImage" + std::to_string(id) + ".png"), std::ios::binary | std::ios::trunc)
            << std::string(size_t(size), 'x');
    const DataPackStore store(dir);
    fs::remove_all(dir);

    const auto fits = store.bigImageAnswer(1, 1);
    EXPECT_EQ(fits->command, 120);
    EXPECT_EQ(fits->payload.size(), 65535u);
    const auto large = store.bigImageAnswer(1, 2);
    EXPECT_EQ(large->command, -120);
    codec::DataInputStream in(large->payload);
    EXPECT_EQ(in.readByte(), 2);
    EXPECT_EQ(in.readInt(), 65533);
    EXPECT_EQ(in.available(), 65533u);
}

}  // namespace
