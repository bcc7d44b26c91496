// The player-data family through the dispatcher: the data-pack chain of the login, big images
// stored under "bigImage"+id and the step that completes the login, icons and clan icons, the own
// player's data (99's optional 64-bit block by the bytes left), outfit and inventory messages, and
// the lengths and ids that end a message.

#include <string>
#include <vector>

#include "CLib/RMS.h"
#include "HandlerFixture.h"
#include "Equipment/PlayerEquip.h"
#include "model/CRes.h"
#include "model/ImageIcon.h"
#include "model/Language.h"
#include "coreLG/CCanvas.h"
#include "network/Command.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/EquipScreen.h"
#include "screen/Inventory.h"
#include "screen/LevelScreen.h"
#include "screen/MenuScr.h"
#include "support/HeadlessFixture.h"
#include "support/PngBuilder.h"

namespace {

using handlertest::DispatchTest;
using handlertest::Out;
using Bytes = std::vector<uint8_t>;

Bytes png() {
    vk2test::PngSpec spec;
    spec.width = 1;
    spec.height = 1;
    spec.rows = {1, 2, 3, 255};
    return vk2test::buildPng(spec);
}

class PlayerMessagesTest : public DispatchTest {
protected:
    vk2test::HeadlessFixture headless;

    void pack(int number, int version, const std::function<void(Out&)>& body = {}) {
        feed(90, [&](Out& o) {
            o.writeByte(number);
            o.writeByte(version);
            if (body) body(o);
        });
    }
    void bigImage(int id, const Bytes& bytes, bool hd = false) {
        feed(hd ? -120 : 120, [&](Out& o) {
            o.writeByte(id);
            if (hd)
                o.writeInt(static_cast<int32_t>(bytes.size()));
            else
                o.writeShort(static_cast<int32_t>(bytes.size()));
            o.write(bytes);
        });
    }
    // The packs and versions the requests asked for, as "pack:version".
    std::vector<std::string> versionRequests() const {
        std::vector<std::string> out;
        for (const auto& m : session.sent) {
            if (m->command != 90) continue;
            const auto d = m->getData();
            out.push_back(std::to_string(static_cast<int8_t>(d[0])) + ":" +
                          std::to_string(static_cast<int8_t>(d[1])));
        }
        return out;
    }
    std::vector<int> bigImageRequests() const {
        std::vector<int> out;
        for (const auto& m : session.sent)
            if (m->command == 120) out.push_back(static_cast<int8_t>(m->getData()[0]));
        return out;
    }
};

TEST_F(PlayerMessagesTest, PackNumbersOutsideTheChainAreIgnored) {
    for (int n : {0, 6, -1}) pack(n, 1);
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(PlayerMessagesTest, ChainAsksForTheNextPackAtEachStep) {
    CCanvas::mapValuesVersion = 4;
    CCanvas::mapIconVersion = 2;
    CCanvas::playerVersion = 3;
    CCanvas::equipVersion = 5;
    pack(2, 4, [](Out& o) { o.writeShort(999); });  // held version: the bytes after it are not read
    EXPECT_EQ(dialog(), "wait " + Language::pleaseWait());
    EXPECT_FALSE(LoginScr::isWait);
    EXPECT_EQ(LoginScr::maxTime, 30);
    pack(1, 2);
    pack(3, 3);
    // Pack 4 with a new version reads a 32-bit length; a pack the parser refuses is not stored.
    pack(4, 6, [](Out& o) {
        o.writeInt(3);
        o.write(Bytes{1, 2, 3});
    });
    EXPECT_EQ(CCanvas::loadData(CCanvas::EQUIP_DATA), std::nullopt);
    EXPECT_EQ(LoginScr::maxTime, 90);
    EXPECT_EQ(versionRequests(), (std::vector<std::string>{"1:0", "3:2", "4:5", "5:5"}));
    // A pack 4 whose length runs past the payload ends the message: nothing is asked for.
    session.sent.clear();
    pack(4, 7, [](Out& o) { o.writeInt(1000); });
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(PlayerMessagesTest, RankCaptionPackShorterThanTwoBytesGoesToTheVersionCheck) {
    CCanvas::levelCVersion = 2;
    CCanvas::nBigImage = 0;
    pack(5, 2, [](Out& o) { o.writeByte(1); });
    EXPECT_EQ(CCanvas::loadData(CCanvas::LEVEL_DATA), std::nullopt);
    // No big images to fetch: the login completes at once.
    EXPECT_EQ(logic.loginSuccess, 1);
    EXPECT_EQ(versionRequests(), (std::vector<std::string>{"6:0"}));
}

TEST_F(PlayerMessagesTest, ChangedRankVersionFetchesEveryBigImageThenCompletes) {
    CCanvas::levelCVersion = 1;
    CCanvas::nBigImage = 3;
    for (int id = 0; id < 3; ++id) RMS::saveRMS("bigImage" + std::to_string(id), png());
    pack(5, 2);
    EXPECT_EQ(bigImageRequests(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(logic.loginSuccess, 0);

    session.sent.clear();
    bigImage(2, png());
    bigImage(0, Bytes{9, 9, 9});  // corrupt: asked for again, nothing stored
    EXPECT_EQ(bigImageRequests(), (std::vector<int>{0}));
    EXPECT_EQ(LoginScr::maxTime, 90);
    bigImage(1, png(), true);
    EXPECT_EQ(logic.loginSuccess, 0);
    bigImage(0, png());
    EXPECT_EQ(logic.loginSuccess, 1);
    EXPECT_EQ(RMS::loadRMS("bigImage0"), png());
    ASSERT_TRUE(PlayerEquip::imgData);
    EXPECT_EQ(PlayerEquip::imgData->size(), 3u);
    // A later image (a re-request) does not log in again.
    bigImage(1, png());
    EXPECT_EQ(logic.loginSuccess, 1);
}

TEST_F(PlayerMessagesTest, HeldRankVersionUsesTheBigImageCache) {
    CCanvas::levelCVersion = 2;
    CCanvas::nBigImage = 2;
    RMS::saveRMS("bigImage0", png());
    RMS::saveRMS("bigImage1", png());
    pack(5, 2);
    EXPECT_EQ(logic.loginSuccess, 1);
    EXPECT_TRUE(bigImageRequests().empty());

    // A cached image that does not decode drops the whole cache and asks for every image.
    RMS::saveRMS("bigImage1", Bytes{1, 2});
    session.sent.clear();
    pack(5, 2);
    EXPECT_EQ(logic.loginSuccess, 1);
    EXPECT_EQ(bigImageRequests(), (std::vector<int>{0, 1}));
    EXPECT_EQ(RMS::loadRMS("bigImage0"), std::nullopt);
}

TEST_F(PlayerMessagesTest, BigImageIdsAndLengthsAreChecked) {
    bigImage(-3, png());
    bigImage(100, png());
    EXPECT_FALSE(PlayerEquip::imgData);
    feed(120, [](Out& o) { o.writeByte(0), o.writeShort(50), o.writeByte(1); });  // cut short
    EXPECT_FALSE(PlayerEquip::imgData);
    feed(-120, [](Out& o) { o.writeByte(0), o.writeInt(-1); });
    EXPECT_FALSE(PlayerEquip::imgData);
}

TEST_F(PlayerMessagesTest, IconsTakeSignedOrUnsignedIds) {
    feed(126, [](Out& o) { o.writeByte(0), o.writeByte(200), o.writeShort(2), o.writeByte(1); });
    EXPECT_TRUE(MaterialIconMn::isExistIcon(-56));
    // Kind 2 (a map image) takes the unsigned id: 200 is cached, not -56.
    const Bytes image = png();
    feed(126, [&](Out& o) {
        o.writeByte(2), o.writeByte(200), o.writeShort(static_cast<int16_t>(image.size()));
        for (uint8_t b : image) o.writeByte(b);
    });
    EXPECT_FALSE(MaterialIconMn::isExistIcon(200));
    // A negative length is refused before anything is stored.
    const auto before = MaterialIconMn::icons.size();
    feed(126, [](Out& o) { o.writeByte(0), o.writeByte(1), o.writeShort(-5); });
    EXPECT_EQ(MaterialIconMn::icons.size(), before);
    // Kind 4 adds an icon only once.
    for (int i = 0; i < 2; ++i)
        feed(126, [](Out& o) { o.writeByte(4), o.writeByte(7), o.writeShort(0), o.writeByte(0); });
    EXPECT_EQ(MaterialIconMn::icons.size(), 2u);
}

TEST_F(PlayerMessagesTest, ClanIconOfOneByteIsThePlaceholder) {
    feed(115, [](Out& o) { o.writeShort(12), o.writeShort(1); });
    EXPECT_EQ(logic.calls,
              (std::vector<std::string>{std::string("image 12") + (CRes::empty ? " set" : " none")}));
    logic.calls.clear();
    const Bytes p = png();
    feed(115, [&](Out& o) { o.writeShort(13), o.writeShort(static_cast<int32_t>(p.size())), o.write(p); });
    EXPECT_EQ(logic.calls, (std::vector<std::string>{"image 13 set"}));
}

TEST_F(PlayerMessagesTest, CharacterInfoReadsTheSixtyFourBitBlockByBytesLeft) {
    auto head = [](Out& o) {
        o.writeByte(200), o.writeByte(40), o.writeShort(6);
        for (int i = 0; i < 5; ++i) o.writeShort(10 + i);
        o.writeInt(100), o.writeInt(200), o.writeInt(7);
    };
    struct Case {
        const char* name;
        std::function<void(Out&)> tail;
        int64_t pointBig;
        std::optional<int64_t> ability0;
        int64_t vstatMult;
        int dispSeq;
    };
    const std::vector<Case> cases = {
        {"fewer than 28", [](Out& o) { o.writeInt(1); }, -1, std::nullopt, 1, 0},
        {"exactly 28",
         [](Out& o) {
             o.writeLong(50);
             for (int i = 0; i < 5; ++i) o.writeInt(i + 1);
         },
         50, 1, 1, 0},
        {"all",
         [](Out& o) {
             o.writeLong(50);
             for (int i = 0; i < 5; ++i) o.writeInt(i + 1);
             for (int i = 0; i < 5; ++i) o.writeLong(5'000'000'000 + i);
             o.writeLong(0);
             for (int i = 0; i < 5; ++i) o.writeLong(9);
         },
         50, 5'000'000'000, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& me = makeMe();
        me.abilityBig = std::array<int64_t, 5>{};
        feed(99, [&](Out& o) {
            head(o);
            c.tail(o);
        });
        EXPECT_EQ(me.level2, 200);
        EXPECT_EQ(me.cup, 7);
        EXPECT_EQ(me.ability[4], 14);
        EXPECT_EQ(me.pointBig, c.pointBig);
        EXPECT_EQ(me.abilityBig ? std::optional<int64_t>((*me.abilityBig)[0]) : std::nullopt, c.ability0);
        EXPECT_EQ(me.vstatMult, c.vstatMult);
        EXPECT_EQ(me.dispSeq, c.dispSeq);
    }
}

TEST_F(PlayerMessagesTest, CharacterInfoOpensTheLevelScreenTheMenuAskedFor) {
    makeMe();
    auto info = [](int point, int strength) {
        return [point, strength](Out& o) {
            o.writeByte(12), o.writeByte(34), o.writeShort(point);
            for (int a : {10, strength, 12, 13, 14}) o.writeShort(a);
            o.writeInt(100), o.writeInt(200), o.writeInt(7);
        };
    };
    CCanvas::menuScr = std::make_shared<MenuScr>();
    MenuScr::viewInfo = true;
    openDialog();  // the menu's "Xin chờ..."
    feed(99, info(4, 11));
    EXPECT_FALSE(MenuScr::viewInfo);
    EXPECT_EQ(dialog(), "");
    ASSERT_TRUE(CCanvas::levelScreen);
    EXPECT_EQ(CCanvas::curScr, CCanvas::levelScreen);
    EXPECT_EQ(CScreen::lastSCreen, CCanvas::menuScr);
    EXPECT_EQ(CCanvas::levelScreen->title, "Lvl 12+34%");
    EXPECT_EQ(CCanvas::levelScreen->currAbility[1], 11);

    // While it shows, the next information replaces the pending points; no dialog is closed then.
    CCanvas::levelScreen->doUp();
    openDialog();
    feed(99, info(3, 12));
    EXPECT_EQ(CCanvas::levelScreen->deltaA, (std::array<int64_t, 5>{}));
    EXPECT_EQ(CCanvas::levelScreen->currAbility[1], 12);
    EXPECT_EQ(CCanvas::levelScreen->available(), 3);
    EXPECT_EQ(dialog(), "wait …");
}

TEST_F(PlayerMessagesTest, OwnMoneyLevelAuraAndCharacters) {
    auto& me = makeMe(5);
    feed(-74, [](Out& o) { o.writeByte(-4), o.writeByte(2), o.writeByte(9), o.writeByte(3); });
    EXPECT_EQ(me.aura, 0);
    EXPECT_EQ(me.auraNeed, 9);
    feed(-66, [](Out& o) { o.writeLong(6'000'000'000), o.writeLong(-1); });
    EXPECT_EQ(me.xu, 6'000'000'000);
    feed(105, [](Out& o) { o.writeInt(-7), o.writeInt(8); });
    EXPECT_EQ(me.xu, -7);
    EXPECT_EQ(me.luong, 8);
    feed(-61, [](Out& o) { o.writeUTF("Cấp 9"), o.writeByte(12); });
    EXPECT_EQ(me.levelText, "Cấp 9");
    feed(69, [](Out& o) { o.writeInt(5), o.writeByte(3); });
    EXPECT_EQ(me.gun, 3);
    // The character screen follows the change only while it shows: it dresses the replied class
    // and returns to the screen it was opened from.
    auto chars = CCanvas::changePScr = std::make_shared<ChangePlayerCSr>();
    auto before = std::make_shared<CScreen>();
    chars->show(std::static_pointer_cast<CScreen>(before));
    ASSERT_EQ(CCanvas::curScr, chars);
    openDialog();
    feed(69, [](Out& o) { o.writeInt(5), o.writeByte(4); });
    EXPECT_EQ(me.gun, 4);
    EXPECT_EQ(CCanvas::curScr, before);
    EXPECT_EQ(chars->equip[4], me.myEquip);
    ASSERT_TRUE(me.myEquip);
    EXPECT_EQ(dialog(), "");
    // Another player's change, with the screen not shown: only the dialog closes.
    openDialog();
    feed(69, [](Out& o) { o.writeInt(6), o.writeByte(7); });
    EXPECT_EQ(me.gun, 4);
    EXPECT_EQ(CCanvas::curScr, before);
    EXPECT_EQ(dialog(), "");

    // A bought class is named by its offset past the three free ones; the centre command of the
    // class under the cursor turns from buying to selecting.
    ChangePlayerCSr::curMenu = 5;
    ChangePlayerCSr::gunLuong[5] = -1;
    chars->doChangePlayer();
    ASSERT_TRUE(chars->center);
    EXPECT_EQ(chars->center->caption, Language::muaXu());
    openDialog();
    feed(74, [](Out& o) { o.writeByte(2); });
    EXPECT_EQ(ChangePlayerCSr::isUnlock[5], 1);
    EXPECT_EQ(ChangePlayerCSr::isUnlock[2], 0);
    EXPECT_EQ(chars->center->caption, Language::select());
    EXPECT_EQ(dialog(), "");
    for (int k : {7, -1, 40}) feed(74, [k](Out& o) { o.writeByte(k); });  // past the last class: refused
    EXPECT_EQ(ChangePlayerCSr::isUnlock, (std::array<int8_t, 10>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
    feed(97, [](Out& o) {
        o.writeInt(5), o.writeInt(60), o.writeInt(90), o.writeByte(1), o.writeByte(21), o.writeByte(3),
            o.writeShort(4);
    });
    EXPECT_EQ(me.level2, 21);
    EXPECT_EQ(me.point, 4);
    feed(-7, [](Out& o) {
        for (int i = 0; i < 5; ++i) o.writeInt(100 + i);
    });
    EXPECT_EQ(me.dbKey[4], 104);
}

TEST_F(PlayerMessagesTest, OutfitSavedResults) {
    // Armour 900 worn, armour 901 owned; the screen puts 901 on before each answer.
    auto& me = makeMe();
    me.gun = 1;
    me.level2 = 10;
    me.dbKey[2] = 900;
    me.equipID[1][2] = 30;
    makeCatalogue(1, 2, {30, 31});
    auto owned = [](int32_t key, int16_t id) {
        auto p = std::make_shared<Equip>();
        p->dbKey = key, p->id = id, p->glass = 1, p->type = 2, p->date = 5, p->name = "Giáp";
        return p;
    };
    CCanvas::menuScr = std::make_shared<MenuScr>();
    auto equip = CCanvas::equipScreen = std::make_shared<EquipScreen>();
    equip->getEquip(EquipScreen::List{owned(900, 30), owned(901, 31)});
    auto wearOther = [&] {
        equip->init();
        equip->select = 1;
        equip->doFire();
        ASSERT_EQ(me.myEquip->equips[2]->dbKey, 901);
    };
    // The main menu builds the own outfit again from the worn ids when it shows.
    wearOther();
    feed(102, [](Out& o) { o.writeByte(0); });
    EXPECT_EQ(dialog(),
              "ok Chưa lưu được trang bị (món đang mặc sẵn, hết hạn hoặc chưa đủ cấp). Mở lại Trang bị "
              "để chọn lại.");
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
    EXPECT_EQ(me.dbKey[2], 900);
    EXPECT_EQ(me.equipID[1][2], 30);

    wearOther();
    openDialog();
    feed(102, [](Out& o) { o.writeByte(1); });
    EXPECT_EQ(me.dbKey[2], 901);
    EXPECT_EQ(me.equipID[1][2], 31);
    EXPECT_EQ(me.myEquip->equips[2]->id, 31);
    EXPECT_FALSE(equip->equipPending());
    EXPECT_EQ(dialog(), "");

    auto newIds = [](Out& o) {
        o.writeByte(2);
        for (int i = 0; i < 50; ++i) o.writeShort(i);
    };
    // New worn ids: the equipment screen opens again from them, unless the bag is in use.
    CCanvas::inventory = std::make_shared<Inventory>();
    CCanvas::curScr = CCanvas::inventory;
    feed(102, newIds);
    EXPECT_EQ(me.equipID[9][4], 49);
    EXPECT_EQ(CCanvas::curScr, CCanvas::inventory);
    CCanvas::curScr.reset();
    feed(102, newIds);
    EXPECT_EQ(CCanvas::curScr, equip);
    EXPECT_EQ(me.equipID[1][3], 8);
    // The worn key still names armour 901: the screen dresses it over the new id.
    EXPECT_EQ(me.equipID[1][2], 31);
}

// The own class 1 wearing armour 900 (id 30, three more health points and one more of every other
// attribute than the catalogue's armour), owning armour 901 (id 31) and the class's VIP armour 920
// (id 32), with the equipment screen open.
class OwnedOutfitTest : public PlayerMessagesTest {
protected:
    void SetUp() override {
        PlayerMessagesTest::SetUp();
        auto& me = makeMe();
        me.gun = 1;
        me.level2 = 10;
        me.ability = {10, 20, 30, 40, 50};
        me.dbKey = {-1, -1, 900, -1, -1};
        me.equipID[1] = {-1, -1, 30, -1, -1};
        me.equipVipID[1] = {-1, 32, 32, -1, -1};
        makeCatalogue(1, 2, {30, 31, 32});
        auto owned = [](int32_t key, int16_t id, std::array<int32_t, 5> ability) {
            auto p = std::make_shared<Equip>();
            p->dbKey = key, p->id = id, p->glass = 1, p->type = 2, p->date = 5, p->name = "Giáp";
            for (size_t i = 0; i < 5; ++i) p->inv_ability[i] = ability[i];
            return p;
        };
        auto vip = owned(920, 32, {13, 2, 2, 2, 2});
        vip->vip = 1;
        CCanvas::menuScr = std::make_shared<MenuScr>();
        equip = CCanvas::equipScreen = std::make_shared<EquipScreen>();
        equip->getEquip(EquipScreen::List{owned(900, 30, {3, 1, 1, 1, 1}), owned(901, 31, {}), vip});
        equip->init();
        equip->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    }
    PlayerInfo& me() { return *TerrainMidlet::myInfo; }
    std::shared_ptr<Equip> armour() { return me().myEquip->equips[2]; }
    void vipOn() {
        feed(-2, [](Out& o) {
            o.writeByte(1);
            for (int id : {-1, 32, 32, -1, -1}) o.writeShort(id);
        });
    }
    void vipOff() {
        feed(-2, [](Out& o) { o.writeByte(0); });
    }
    void removal(int32_t key) {
        feed(27, [key](Out& o) { o.writeByte(1), o.writeByte(0), o.writeInt(key), o.writeByte(1); });
    }

    std::shared_ptr<EquipScreen> equip;
};

// Switching the VIP armour off rebuilds the own outfit from the catalogue ids; the owned armour
// worn (its key and bonuses) and a piece put on but not saved stay on, so off and on again show
// the values of the opening.
TEST_F(OwnedOutfitTest, VipPieceOffAndOnKeepsTheOwnedPiecesWorn) {
    using Values = std::array<int64_t, 5>;
    const Values plain = equip->atts;
    vipOn();
    const Values withVip = equip->atts;
    EXPECT_EQ(withVip[0], plain[0] + 130);
    vipOff();
    EXPECT_EQ(equip->atts, plain);
    EXPECT_EQ(armour()->dbKey, 900);
    vipOn();
    EXPECT_EQ(equip->atts, withVip);

    vipOff();
    equip->select = 1;
    equip->doFire();
    ASSERT_EQ(armour()->dbKey, 901);
    vipOn();
    vipOff();
    EXPECT_EQ(armour()->dbKey, 901);
    EXPECT_TRUE(equip->equipPending());
}

// A craft or a sale that uses up a worn piece: the server takes it off, and so does the client.
TEST_F(OwnedOutfitTest, APieceUsedUpIsTakenOffTheOutfit) {
    const auto before = equip->atts;
    removal(900);
    EXPECT_EQ(me().dbKey[2], -1);
    ASSERT_TRUE(armour());
    EXPECT_EQ(armour()->id, 30);  // drawn as the catalogue has it
    EXPECT_EQ(armour()->dbKey, -1);
    EXPECT_EQ(armour()->inv_ability[0], 0);
    EXPECT_EQ(equip->atts[0], before[0] - 30);
    // Nothing is pending, and closing after another piece is put on sends only that piece's key.
    EXPECT_FALSE(equip->equipPending());
    equip->select = 0;  // 901: the list lost 900
    equip->doFire();
    equip->doAgree();
    ASSERT_FALSE(session.sent.empty());
    EXPECT_EQ(session.sent.back()->command, 102);
    EXPECT_EQ(session.sent.back()->getData(), bytesOf([](Out& o) {
                  for (int key : {-1, -1, 901, -1, -1}) o.writeInt(key);
              }));
}

// A piece put on and then used up before the save: its slot goes back to the piece worn before.
TEST_F(OwnedOutfitTest, APendingPieceUsedUpGivesTheSlotBack) {
    equip->select = 1;
    equip->doFire();
    ASSERT_EQ(armour()->dbKey, 901);
    removal(901);
    EXPECT_EQ(armour()->dbKey, 900);
    EXPECT_EQ(armour()->inv_ability[0], 3);
    EXPECT_EQ(me().dbKey[2], 900);
    EXPECT_FALSE(equip->equipPending());
}

TEST_F(PlayerMessagesTest, InventoryPurchasesAndUpdates) {
    makeMe();
    makeCatalogue(1, 2, {30});
    auto record = [](Out& o, int key, int id, int level2) {
        o.writeInt(key), o.writeByte(1), o.writeByte(2), o.writeShort(id), o.writeUTF("Giáp");
        o.writeByte(2), o.writeByte(5), o.writeByte(10);
        o.writeByte(7), o.writeByte(0), o.writeByte(0), o.writeByte(level2);
    };
    feed(101, [&](Out& o) {
        o.writeByte(2);
        record(o, 900, 30, 3);
        record(o, 901, 31, 0);  // not in the catalogue: skipped
        for (int i = 0; i < 5; ++i) o.writeInt(-1);
    });
    ASSERT_EQ(EquipScreen::inventory.size(), 1u);
    auto piece = EquipScreen::inventory[0];
    EXPECT_EQ(piece->name, "Giáp 3");
    EXPECT_EQ(piece->dbKey, 900);
    EXPECT_EQ(piece->date, 7);
    EXPECT_EQ(piece->level, 3);

    feed(104, [](Out& o) {
        o.writeByte(0), o.writeInt(902), o.writeByte(1), o.writeByte(2), o.writeShort(30), o.writeUTF("Mới");
        o.writeByte(0), o.writeByte(5), o.writeByte(1), o.writeByte(0);
    });
    ASSERT_EQ(EquipScreen::inventory.size(), 2u);
    EXPECT_EQ(EquipScreen::inventory[0]->dbKey, 902);
    EXPECT_EQ(EquipScreen::inventory[0]->slot, 3);

    CCanvas::inventory = std::make_shared<Inventory>();
    for (const auto& e : EquipScreen::inventory) e->isSelect = true, e->numSelected = 1;
    const auto sold = EquipScreen::inventory[1];
    feed(27, [](Out& o) {
        o.writeByte(3);
        o.writeByte(3), o.writeByte(4), o.writeByte(2), o.writeUTF("Đá"), o.writeUTF("vật liệu");
        o.writeByte(0), o.writeInt(900), o.writeByte(1);
        o.writeByte(2), o.writeInt(902), o.writeByte(0), o.writeByte(1), o.writeByte(9);
    });
    // The material goes to the front and asks for its icon (126, kind 0, its id).
    ASSERT_EQ(EquipScreen::inventory.size(), 2u);
    EXPECT_TRUE(EquipScreen::inventory[0]->isMaterial);
    EXPECT_EQ(EquipScreen::inventory[0]->num, 2);
    EXPECT_EQ(EquipScreen::inventory[1]->dbKey, 902);
    EXPECT_EQ(EquipScreen::inventory[1]->date, 9);
    ASSERT_FALSE(session.sent.empty());
    EXPECT_EQ(session.sent.back()->command, 126);
    EXPECT_EQ(session.sent.back()->getData(), (std::vector<uint8_t>{0, 4}));
    // The removed piece's count went down once (to 0, not below); the marks are cleared.
    EXPECT_EQ(sold->dbKey, 900);
    EXPECT_EQ(sold->num, 0);
    for (const auto& e : EquipScreen::inventory) EXPECT_FALSE(e->isSelect) << e->name;
    // A second gain of the same material joins its entry and puts it first.
    feed(27, [](Out& o) {
        o.writeByte(1);
        o.writeByte(1), o.writeByte(4), o.writeUTF("Đá"), o.writeUTF("vật liệu");
    });
    ASSERT_EQ(EquipScreen::inventory.size(), 2u);
    EXPECT_EQ(EquipScreen::inventory[0]->num, 3);

    feed(125, [](Out& o) {
        o.writeByte(0), o.writeByte(1), o.writeByte(8), o.writeInt(12), o.writeUTF("Gỗ"), o.writeUTF("");
    });
    EXPECT_EQ(EquipScreen::inventory.back()->num, 12);
}

}  // namespace
