// The VIP index, the fetch of a set's pack (record store first, then the server at most once per
// 15 s), the cache with its eviction, the set of an outfit and the VIP item icons.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "CLib/RMS.h"
#include "CLib/mGraphics.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "app/GameStatics.h"
#include "base/DeviceFacts.h"
#include "base/Log.h"
#include "codec/DataInputStream.h"
#include "gdx/Clock.h"
#include "gdx/SpriteBatch.h"
#include "gdx/Texture.h"
#include "gdx/VirtualClock.h"
#include "network/GameService.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingSession.h"
#include "vipfx/VipBytes.h"
#include "vipfx/VipFx.h"

namespace {

using namespace viptest;

// CRC-32 bit by bit (reflected polynomial 0xEDB88320), as a signed value.
int32_t crcOf(const Bytes& b) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t byte : b) {
        c ^= byte;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return int32_t(~c);
}

const Bytes kPack = vpk(kFourFrames, png(16, 4, 0x3366CC));

class VipFxTest : public testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        GameService::gI()->setSession(&session);
        gdx::Clock::setCurrent(clock);
    }
    void TearDown() override {
        GameService::gI()->setSession(nullptr);
        GameStatics::resetAll();
    }

    void read(const Bytes& b) {
        codec::DataInputStream in(b);
        VipFx::readIndex(in);
    }
    // Runs the tasks posted so far (texture work and completions).
    void settle() { screen.frame(); }
    // The VIP pack requests sent since the last call, by set.
    std::vector<int> requests() {
        std::vector<int> sets;
        for (const auto& m : session.sent) {
            if (m->command != -67) continue;
            const auto d = m->getData();
            sets.push_back(int16_t((d.at(0) << 8) | d.at(1)));
        }
        session.sent.clear();
        return sets;
    }

    vk2test::HeadlessFixture screen{64, 64};
    std::shared_ptr<gdx::VirtualClock> clock = std::make_shared<gdx::VirtualClock>(1'000'000);
    vk2test::RecordingSession session;
};

TEST_F(VipFxTest, CrcIsZlibsAsASignedValue) {
    const std::string nine = "123456789";
    EXPECT_EQ(VipFx::crc(Bytes(nine.begin(), nine.end())), int32_t(0xCBF43926u));
    EXPECT_EQ(VipFx::crc({}), 0);
    EXPECT_EQ(VipFx::crc(kPack), crcOf(kPack));
}

TEST_F(VipFxTest, ReadIndexTakesWhatItCanAndStopsAtTheFirstFault) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<int> announced;  // of the sets 0, 5 and 999
    };
    const Bytes good = index({}, {}, {{-1, 1}, {5, 2}, {1000, 3}, {999, 4}});
    Bytes negativeBase = {0x56, 0};
    be32(negativeBase, -1);
    Bytes hugeBase = {0x56, 0};
    be32(hugeBase, 0x7FFFFFFF);
    Bytes hugeCount = {0x56, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    be16(hugeCount, 32767);
    be16(hugeCount, 5);
    be32(hugeCount, 1);
    be32(hugeCount, 0);
    Bytes cut = index({}, {}, {{0, 1}, {5, 2}});
    cut.resize(cut.size() - 3);  // the second entry is short
    const std::vector<Case> cases = {
        {"one byte", {0x56}, {}},
        {"wrong magic", {0x55, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 0, 2, 0, 0, 0, 0}, {}},
        {"sets -1 and 1000 skipped", good, {5, 999}},
        {"negative base length", negativeBase, {}},
        {"base length past the end", hugeBase, {}},
        {"count past the end keeps the entries read", hugeCount, {5}},
        {"cut entry keeps the ones before", cut, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VipFx::reset();
        read(c.bytes);
        std::vector<int> announced;
        for (int s : {0, 5, 999})
            if (VipFx::has[size_t(s)]) announced.push_back(s);
        EXPECT_EQ(announced, c.announced);
    }
    EXPECT_EQ(VipFx::crcOf[0], 1);
}

TEST_F(VipFxTest, AChangedCrcDropsTheLoadedPackAndAsksAgainAtOnce) {
    read(index({}, {}, {{5, 11}}));
    auto atlas = std::make_shared<VipFx::Atlas>();
    atlas->tex = std::make_shared<gdx::Texture>(gdx::Pixmap(2, 2));
    VipFx::put(5, atlas);
    VipFx::askedAt[5] = clock->wallMillis();

    read(index({}, {}, {{5, 11}}));  // the same CRC keeps it
    EXPECT_EQ(VipFx::pack(5), atlas);
    EXPECT_FALSE(atlas->tex->isDisposed());

    read(index({}, {}, {{5, 12}}));  // another CRC empties the slot and frees its textures
    EXPECT_FALSE(VipFx::packs[5]);
    EXPECT_EQ(VipFx::askedAt[5], 0);
    EXPECT_TRUE(atlas->tex->isDisposed());
    EXPECT_EQ(VipFx::crcOf[5], 12);
    EXPECT_TRUE(VipFx::has[5]);
    EXPECT_EQ(VipFx::pack(5), nullptr);
    EXPECT_EQ(requests(), std::vector<int>{5}) << "no wait after the change";
}

TEST_F(VipFxTest, PackLooksInTheRecordStoreFirstAndAsksTheServerAtMostOncePer15Seconds) {
    struct Case {
        const char* name;
        std::optional<Bytes> record;
        bool requested;
    };
    const Bytes other = vpk(kFourFrames, png(16, 4, 0xCC3366));
    const std::vector<Case> cases = {
        {"no record", std::nullopt, true},
        {"empty record", Bytes{}, true},
        {"stale record", other, true},
        {"matching record", kPack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VipFx::reset();
        RMS::clearRMS("vip_7");
        if (c.record) RMS::saveRMS("vip_7", *c.record);
        read(index({}, {}, {{7, crcOf(kPack)}}));

        EXPECT_EQ(VipFx::pack(7), nullptr) << "the first call never has a pack";
        clock->advanceMillis(14999);
        EXPECT_EQ(VipFx::pack(7), nullptr);
        EXPECT_EQ(requests(), c.requested ? std::vector<int>{7} : std::vector<int>{});
        settle();
        if (c.requested) {
            EXPECT_EQ(VipFx::pack(7), nullptr);
            clock->advanceMillis(1);
            VipFx::pack(7);
            EXPECT_EQ(requests(), std::vector<int>{7}) << "asked again after 15 s";
        } else {
            const auto atlas = VipFx::pack(7);
            ASSERT_TRUE(atlas);
            EXPECT_EQ(atlas->el.at("e").fr.size(), 4u);
            EXPECT_EQ(VipFx::usedAt[7], clock->wallMillis());
        }
    }
    // Sets the index never announced, or out of range, are never asked for.
    for (int s : {8, -1, 1000}) EXPECT_EQ(VipFx::pack(s), nullptr);
    EXPECT_TRUE(requests().empty());
}

TEST_F(VipFxTest, OnPackStoresAndLoadsWhatTheServerSends) {
    struct Case {
        const char* name;
        int set;
        Bytes bytes;
        bool kept;
    };
    // Neither the index's CRC nor its entries decide: the server's answer is the set's pack.
    const std::vector<Case> cases = {
        {"announced, matching", 3, kPack, true},
        {"unannounced", 4, kPack, true},
        {"CRC mismatch", 3, vpk(kFourFrames, png(16, 4, 0x00FF00)), true},
        {"empty", 3, {}, false},
        {"too large", 3, Bytes(VipFx::MAX_PACK_BYTES + 1, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VipFx::reset();
        RMS::clearRMS("vip_3");
        RMS::clearRMS("vip_4");
        read(index({}, {}, {{3, crcOf(kPack)}}));
        VipFx::onPack(c.set, c.bytes);
        settle();
        EXPECT_EQ(RMS::loadRMS(VipFx::recordName(c.set)) == std::optional<Bytes>(c.bytes), c.kept);
        EXPECT_EQ(VipFx::packs[size_t(c.set)] != nullptr, c.kept);
    }
}

// A pack whose CRC is not the index's is held once it has come: the set is not asked for again
// while it is held, however long its avatar is drawn.
TEST_F(VipFxTest, ASetIsNotAskedForAgainWhileItsPackIsHeld) {
    read(index({}, {}, {{3, crcOf(kPack) ^ 1}}));
    EXPECT_EQ(VipFx::pack(3), nullptr);
    EXPECT_EQ(requests(), std::vector<int>{3});
    VipFx::onPack(3, kPack);
    settle();
    for (int minute = 0; minute < 4; ++minute) {
        clock->advanceMillis(15000);
        EXPECT_TRUE(VipFx::pack(3)) << minute;
    }
    EXPECT_EQ(requests(), std::vector<int>{});
}

// Packs of sets no index names are kept only as many as the cache keeps beyond the sets in use; a
// set that already has one may have it replaced.
TEST_F(VipFxTest, PacksOfUnannouncedSetsAreKeptUpToTheCachesBound) {
    read(index({}, {}, {{3, crcOf(kPack)}}));
    for (int set = 100; set < 100 + VipFx::KEEP; ++set) VipFx::onPack(set, kPack);
    VipFx::onPack(200, kPack);
    VipFx::onPack(100, vpk(kFourFrames, png(16, 4, 0x00FF00)));
    VipFx::onPack(3, kPack);  // an announced set is not counted
    settle();
    for (int set = 100; set < 100 + VipFx::KEEP; ++set) {
        EXPECT_TRUE(VipFx::packs[size_t(set)]) << set;
        EXPECT_TRUE(RMS::loadRMS(VipFx::recordName(set))) << set;
    }
    EXPECT_FALSE(VipFx::packs[200]);
    EXPECT_FALSE(RMS::loadRMS("vip_200"));
    EXPECT_NE(RMS::loadRMS("vip_100"), kPack) << "replaced";
    EXPECT_TRUE(VipFx::packs[3]);
}

// The records of sets an index no longer names go once a whole index has been read (a cut one
// removes nothing); other records, and names this class does not write, stay.
TEST_F(VipFxTest, RecordsOfSetsTheIndexNoLongerNamesAreRemoved) {
    const std::vector<std::string> records = {"vip_1",  "vip_2", "vip_5",    "vip_999",
                                              "vip_01", "vip_x", "vip_1000", "vipset"};
    for (const auto& name : records) RMS::saveRMS(name, kPack);
    Bytes cut = index({}, {}, {{1, 7}, {5, 8}});
    cut.resize(cut.size() - 3);
    read(cut);
    for (const auto& name : records) EXPECT_TRUE(RMS::loadRMS(name)) << name << " after a cut index";

    read(index({}, {}, {{1, 7}, {5, 8}, {-1, 9}}));
    std::vector<std::string> kept;
    for (const auto& name : records)
        if (RMS::loadRMS(name)) kept.push_back(name);
    EXPECT_EQ(kept, (std::vector<std::string>{"vip_1", "vip_5", "vip_01", "vip_x", "vip_1000", "vipset"}));

    // An unannounced set's pack, kept until the next index, which does not name it either.
    VipFx::onPack(7, kPack);
    EXPECT_TRUE(RMS::loadRMS("vip_7"));
    read(index({}, {}, {{1, 7}, {5, 8}}));
    EXPECT_FALSE(RMS::loadRMS("vip_7"));
}

// The decoded pixels of every pack held stay within their budget: a pack that does not fit is
// refused while the others are in use, and takes the place of an idle one.
TEST_F(VipFxTest, PacksHeldAtOnceStayWithinTheirPixelBudget) {
    std::vector<Entry> sets;
    for (int16_t s = 0; s <= 9; ++s) sets.push_back({s, crcOf(kPack)});
    read(index({}, {}, sets));
    const int64_t full = VipFx::MAX_HELD_PIXELS / 9;
    for (int s = 0; s < 9; ++s) {
        auto a = std::make_shared<VipFx::Atlas>();
        a->pixels = full;
        VipFx::put(s, a);
    }
    EXPECT_EQ(VipFx::heldPixels(), VipFx::MAX_HELD_PIXELS);
    RMS::saveRMS("vip_9", kPack);
    VipFx::pack(9);
    settle();
    EXPECT_FALSE(VipFx::packs[9]) << "no room while the nine are in use";

    clock->advanceMillis(VipFx::RETRY_MS + 1);
    for (int s = 1; s < 9; ++s) VipFx::pack(s);  // all but set 0 are used again
    VipFx::pack(9);
    settle();
    EXPECT_TRUE(VipFx::packs[9]);
    EXPECT_FALSE(VipFx::packs[0]) << "the idle one made room";
    EXPECT_EQ(VipFx::askedAt[0], 0);
    EXPECT_LE(VipFx::heldPixels(), VipFx::MAX_HELD_PIXELS);
}

// A pack beyond the bounds is refused with a line that names the set and says why, in the log file
// and on the terminal, in a release build too; the set stays without a pack.
TEST_F(VipFxTest, ARefusedPackIsLoggedInEveryBuild) {
    base::DeviceFacts::build = base::DeviceFacts::BUILD;
    const std::filesystem::path file = screen.dataDir() / "state" / "client.log";
    ASSERT_TRUE(base::Log::setFile(file));
    base::Log::setEcho(false);
    const Bytes hostile = vpk(R"({"p":{"orb":["FFFFFF"],"orbN":200000}})", png(4, 4, 0));
    read(index({}, {}, {{1, crcOf(hostile)}}));
    testing::internal::CaptureStderr();
    VipFx::onPack(1, hostile);
    settle();
    const std::string terminal = testing::internal::GetCapturedStderr();
    base::Log::setEcho(true);
    ASSERT_TRUE(base::Log::setFile({}));
    std::ifstream in(file);
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& text : {terminal, logged}) {
        EXPECT_NE(text.find("VIP pack of set 1 refused: 200000 orbs (\"orbN\")"), std::string::npos) << text;
    }
    EXPECT_FALSE(VipFx::packs[1]);
}

TEST_F(VipFxTest, ALoadStartedForAnOlderIndexIsDropped) {
    RMS::saveRMS("vip_2", kPack);
    read(index({}, {}, {{2, crcOf(kPack)}}));
    VipFx::pack(2);  // loads from the record store: the completion is posted
    read(index({}, {}, {{2, crcOf(kPack) ^ 1}}));
    settle();
    EXPECT_FALSE(VipFx::packs[2]) << "a stale pack would never be fetched again";
    EXPECT_EQ(VipFx::pack(2), nullptr);
    EXPECT_EQ(requests(), std::vector<int>{2});
}

TEST_F(VipFxTest, EvictionTakesOnlyPacksIdleForMoreThanTenSeconds) {
    const auto fresh = [] {
        auto a = std::make_shared<VipFx::Atlas>();
        a->tex = std::make_shared<gdx::Texture>(gdx::Pixmap(1, 1));
        return a;
    };
    std::vector<Entry> sets;
    for (int16_t s = 0; s < 18; ++s) sets.push_back({s, 1});
    read(index({}, {}, sets));
    std::vector<std::shared_ptr<VipFx::Atlas>> loaded;
    for (int s = 0; s < 17; ++s) {
        loaded.push_back(fresh());
        VipFx::put(s, loaded.back());
    }
    int count = 0;
    for (const auto& p : VipFx::packs) count += p != nullptr;
    EXPECT_EQ(count, 17) << "all fresh: the cache grows past 16";

    clock->advanceMillis(10001);
    for (int s = 1; s < 17; ++s) VipFx::pack(s);  // all but set 0 are used again
    VipFx::askedAt[0] = clock->wallMillis();
    VipFx::put(17, fresh());
    EXPECT_FALSE(VipFx::packs[0]);
    EXPECT_TRUE(loaded[0]->tex->isDisposed());
    EXPECT_EQ(VipFx::askedAt[0], 0) << "fetched again without waiting";
    for (int s = 1; s < 18; ++s) EXPECT_TRUE(VipFx::packs[size_t(s)]) << s;
}

TEST_F(VipFxTest, SetOfAnOutfitComesFromItsWingsPiece) {
    struct Case {
        int16_t id;
        int32_t set;
    };
    for (const Case& c : {Case{999, -1}, Case{1000, 0}, Case{1999, 999}, Case{2000, -1}}) {
        PlayerEquip outfit({});
        outfit.equips[4] = std::make_shared<Equip>();
        outfit.equips[4]->id = c.id;
        EXPECT_EQ(VipFx::setOf(&outfit), c.set) << c.id;
    }
    PlayerEquip bare({});
    EXPECT_EQ(VipFx::setOf(&bare), -1);
    EXPECT_EQ(VipFx::setOf(nullptr), -1);
}

TEST_F(VipFxTest, TheIndexBringsTheBasePackTheHeadHeightsAndTheIcons) {
    const std::string base =
        R"({"el":{"dot":{"f":[[0,0,4,4,2,2]]}},"p":{"hgt":[30,31,32,33,34,35,36,37,38,39,40]}})";
    // Two 8 x 8 icons stacked, and a row left over that makes no icon.
    read(index(vpk(base, png(4, 4, 0xFFFFFF)), png(8, 17, 0xFF0000), {}));
    EXPECT_FALSE(VipFx::base) << "made on the render thread";
    settle();
    ASSERT_TRUE(VipFx::base);
    EXPECT_TRUE(VipFx::base->el.count("dot"));
    EXPECT_EQ(VipFx::hgt[0], 30);
    EXPECT_EQ(VipFx::hgt[9], 39);
    ASSERT_EQ(VipFx::icons.size(), 2u);

    // A second index replaces both and frees what they replace.
    const auto oldBase = VipFx::base;
    const auto oldIcons = VipFx::icons[0].getTexture();
    read(index(vpk(base, png(4, 4, 0xFFFFFF)), png(8, 8, 0xFF0000), {}));
    settle();
    EXPECT_NE(VipFx::base, oldBase);
    EXPECT_TRUE(oldBase->tex->isDisposed());
    EXPECT_TRUE(oldIcons->isDisposed());
    EXPECT_EQ(VipFx::icons.size(), 1u);
}

class VipIconTest : public VipFxTest {
protected:
    // Draws on a white screen and answers the pixel at (x, y) as 0xRRGGBB.
    uint32_t drawn(const vk2test::CanvasShot::Scene& paint, int x, int y) {
        return shot.capture(paint, 0xFFFFFF).getPixel(x, y) >> 8;
    }
    vk2test::CanvasShot shot{screen, 64, 64, 1};
};

TEST_F(VipIconTest, IconsScaleByWholeStepsToFillTheirCell) {
    struct Case {
        int zoom;
        int side;
        int inside, outside;  // device pixels along the diagonal from the cell's corner at (2, 2)
    };
    // Zoom 3, 24-pixel icons: scale 2, 48 device pixels, no offset. Zoom 1, 16-pixel icons: 1x.
    // Zoom 2, 12-pixel icons: scale 2, 24 of the cell's 32 pixels, offset by 2 units.
    for (const Case& c : {Case{3, 24, 53, 55}, Case{1, 16, 17, 19}, Case{2, 12, 12, 39}}) {
        SCOPED_TRACE(c.zoom);
        VipFx::reset();
        mGraphics::zoomLevel = c.zoom;
        read(index({}, png(c.side, c.side * 3, 0xFF0000), {}));
        settle();
        const auto icon = [&](mGraphics& g) { EXPECT_TRUE(VipFx::drawIcon(g, 2002, 2, 2)); };
        EXPECT_EQ(drawn(icon, c.inside, c.inside), 0xFF0000u);
        EXPECT_EQ(drawn(icon, c.outside, c.outside), 0xFFFFFFu);
        if (c.zoom == 2) {
            EXPECT_EQ(drawn(icon, 7, 7), 0xFFFFFFu) << "centred";
        }
    }
    mGraphics::zoomLevel = 1;
    gdx::SpriteBatch batch;
    mGraphics g(batch);
    EXPECT_FALSE(VipFx::drawIcon(g, 1999, 0, 0));
    EXPECT_FALSE(VipFx::drawIcon(g, 2003, 0, 0)) << "past the strip";
    VipFx::reset();
    EXPECT_FALSE(VipFx::drawIcon(g, 2000, 0, 0)) << "before the strip is loaded";
}

}  // namespace
