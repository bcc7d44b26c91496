// The shop family through the dispatcher: equipment, misc and clan shops, slot items, top-up rows in
// both layouts, clans, friends, search, player information, rankings, missions, formulas, the lucky
// gift boxes and the wheel, and the counts and boxes that end a message.

#include <string>
#include <vector>

#include "CLib/mImage.h"
#include "HandlerFixture.h"
#include "coreLG/CCanvas.h"
#include "item/Item.h"
#include "model/CTime.h"
#include "model/Clan.h"
#include "model/ClanItem.h"
#include "model/Fomula.h"
#include "model/ImageIcon.h"
#include "model/Language.h"
#include "model/LuckyGift.h"
#include "model/Mission.h"
#include "model/MoneyInfo.h"
#include "model/MsgDlg.h"
#include "network/Command.h"
#include "network/MessageHandler.h"
#include "screen/ArchivementScr.h"
#include "screen/ClanScreen.h"
#include "screen/FomulaScreen.h"
#include "screen/GameScr.h"
#include "screen/Inventory.h"
#include "screen/LuckyGame.h"
#include "screen/LuckyGifrScreen.h"
#include "screen/MenuScr.h"
#include "screen/MissionScreen.h"
#include "screen/MoneyScr.h"
#include "shop/ShopBietDoi.h"
#include "shop/ShopEquipment.h"
#include "shop/ShopLinhTinh.h"
#include "support/PngBuilder.h"

namespace {

using handlertest::DispatchTest;
using handlertest::Out;

class ShopMessagesTest : public DispatchTest {
protected:
    static std::vector<uint8_t> tinyPng() {
        vk2test::PngSpec spec;
        spec.rows = {1, 2, 3, 255};
        return vk2test::buildPng(spec);
    }

    std::vector<std::string> iconRequests() const {
        std::vector<std::string> out;
        for (const auto& m : session.sent) {
            if (m->command != 126) continue;
            std::string s;
            for (uint8_t b : m->getData()) s += std::to_string(static_cast<int8_t>(b)) + ",";
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(ShopMessagesTest, EquipmentShopSkipsMissingPiecesButCountsThem) {
    makeCatalogue(0, 1, {5, 7});
    openDialog();
    feed(103, [](Out& o) {
        o.writeShort(3);
        for (int id : {5, 6, 7}) {
            o.writeByte(0), o.writeByte(1), o.writeShort(id), o.writeUTF("Nón " + std::to_string(id));
            o.writeInt(100 * id), o.writeInt(id), o.writeByte(30), o.writeByte(4);
        }
    });
    // The shop opens over the main menu with the pieces found in the catalogue.
    ASSERT_TRUE(CCanvas::shopEquipScr);
    EXPECT_EQ(CCanvas::curScr, CCanvas::shopEquipScr);
    const auto& shop = CCanvas::shopEquipScr->myShop;
    ASSERT_EQ(shop.size(), 2u);
    auto second = shop[1];
    EXPECT_EQ(second->id, 7);
    EXPECT_EQ(second->index, 2);
    EXPECT_EQ(second->xu, 700);
    EXPECT_EQ(second->name, "Nón 7");
    EXPECT_EQ(dialog(), "");  // the wait box closed
    // A negative count is refused.
    feed(103, [](Out& o) { o.writeShort(-1); });
    EXPECT_EQ(CCanvas::shopEquipScr->myShop.size(), 2u);
}

TEST_F(ShopMessagesTest, MiscShopAsksForMissingIconsAndQuantities) {
    feed(-3, [](Out& o) {
        for (int flag : {0, 1}) {
            o.writeByte(4 + flag), o.writeUTF("Đá"), o.writeUTF("mô tả"), o.writeInt(10), o.writeInt(1);
            o.writeByte(3), o.writeByte(flag);
        }
    });
    ASSERT_TRUE(CCanvas::shopLinhtinh);
    EXPECT_EQ(CCanvas::curScr, CCanvas::shopLinhtinh);
    const auto& goods = CCanvas::shopLinhtinh->myShop;
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_TRUE(goods[0]->isBuyNum);
    EXPECT_FALSE(goods[1]->isBuyNum);
    EXPECT_EQ(iconRequests(), (std::vector<std::string>{"1,4,", "1,5,"}));
    // The icon answer (126, kind 1) reaches the goods of that id only, decoded from its bytes.
    const auto png = tinyPng();
    feed(126, [&](Out& o) {
        o.writeByte(1), o.writeByte(5), o.writeShort(static_cast<int16_t>(png.size()));
        for (uint8_t b : png) o.writeByte(b);
    });
    EXPECT_FALSE(goods[0]->materialIcon);
    ASSERT_TRUE(goods[1]->materialIcon);
    EXPECT_TRUE(goods[1]->materialIcon->image);
}

TEST_F(ShopMessagesTest, ClanShopSlotItemsAndPurchases) {
    auto& me = makeMe();
    feed(-12, [](Out& o) {
        o.writeByte(1), o.writeByte(2), o.writeUTF("Cờ"), o.writeInt(5), o.writeInt(6), o.writeByte(7),
            o.writeByte(8);
    });
    ASSERT_TRUE(CCanvas::shopBietDoi);  // made by its first list
    EXPECT_EQ(CCanvas::curScr, CCanvas::shopBietDoi);
    ASSERT_EQ(CCanvas::shopBietDoi->items.size(), 1u);
    EXPECT_EQ(CCanvas::shopBietDoi->getCurrItem()->levelRequire, 8);
    std::vector<std::shared_ptr<Item>> stock;
    for (int8_t t = 0; t < Item::numItem; ++t) stock.push_back(std::make_shared<Item>(t, 0, 10, -1));
    ShopItem::setItemVector(stock);
    feed(112, [](Out& o) { o.writeByte(1), o.writeByte(2), o.writeByte(3), o.writeByte(4); });
    EXPECT_EQ(ShopItem::countOf(12), 1);
    EXPECT_EQ(ShopItem::countOf(15), 4);
    feed(72, [](Out& o) { o.writeByte(1), o.writeByte(3), o.writeByte(2), o.writeInt(90), o.writeInt(9); });
    EXPECT_EQ(me.xu, 90);
    EXPECT_EQ(me.luong, 9);
    EXPECT_EQ(ShopItem::countOf(3), 2);
    EXPECT_EQ(dialog(), "ok " + Language::thanks());
    // The limits and every stock (-70): the carry limit never below 99, a negative stock as 0.
    feed(-70, [](Out& o) { o.writeInt(5), o.writeInt(0), o.writeByte(2), o.writeInt(7), o.writeInt(-3); });
    EXPECT_EQ(ShopItem::maxCarry, 99);
    EXPECT_EQ(ShopItem::maxBuy, 1);
    EXPECT_EQ(ShopItem::countOf(0), 7);
    EXPECT_EQ(ShopItem::countOf(1), 0);
    EXPECT_EQ(ShopItem::countOf(3), 2);
}

TEST_F(ShopMessagesTest, TopUpLayoutFollowsTheVersionByte) {
    auto run = [this](int32_t version, const std::function<void(Out&)>& body) {
        auto bytes = bytesOf(body);
        codec::DataInputStream in(bytes);
        MessageHandler::onMoneyInfo(in, version, logic);
    };
    run(230, [](Out& o) {
        o.writeByte(0);
        o.writeUTF("a"), o.writeUTF("10k"), o.writeUTF("NAP A");
        o.writeUTF("b"), o.writeUTF("20k"), o.writeUTF("NAP B");
    });
    ASSERT_TRUE(CCanvas::moneyScr);
    ASSERT_TRUE(CCanvas::moneyScr->avs);
    const auto& rows = *CCanvas::moneyScr->avs;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->smsContent, "NAP B");
    // Kind 1 changes nothing.
    run(230, [](Out& o) { o.writeByte(1), o.writeUTF("x"); });
    EXPECT_EQ(rows.size(), 2u);
    // 240: the single web row whatever follows.
    run(240, [](Out& o) { o.writeUTF("Nạp qua web"), o.writeUTF("https://nap.example"), o.writeByte(0); });
    ASSERT_EQ(CCanvas::moneyScr->avs->size(), 1u);
    EXPECT_EQ(CCanvas::moneyScr->avs->front()->id, "napWeb");
    EXPECT_EQ(MoneyScr::url_Nap, "https://nap.example");
    run(230, [](Out& o) { o.writeByte(2), o.writeUTF("a"), o.writeUTF("b"), o.writeUTF("c"); });
    EXPECT_EQ(logic.calls, (std::vector<std::string>{"sms a|b|c"}));
}

TEST_F(ShopMessagesTest, ClansAndMembers) {
    auto clanHead = [](Out& o, int id) {
        // Member counts above 127 are unsigned bytes.
        o.writeShort(id), o.writeUTF("Rồng"), o.writeByte(200), o.writeByte(250), o.writeUTF("Chủ");
        o.writeInt(1), o.writeInt(2), o.writeInt(3);
    };
    feed(116, [](Out& o) { o.writeByte(0); });
    EXPECT_EQ(dialog(), "ok " + Language::clanSize());
    feed(116, [&](Out& o) {
        o.writeByte(2);
        clanHead(o, 9);
        o.writeByte(4), o.writeByte(50), o.writeUTF("khẩu hiệu");
    });
    // The ranking opens over the screen it was asked from, with its page.
    ASSERT_TRUE(CCanvas::topClanScreen);
    EXPECT_EQ(CCanvas::curScr, CCanvas::topClanScreen);
    EXPECT_EQ(CCanvas::topClanScreen->page, 2);
    ASSERT_EQ(CCanvas::topClanScreen->clans.size(), 1u);
    EXPECT_EQ(CCanvas::topClanScreen->findClan(9)->slogan, "khẩu hiệu");
    EXPECT_EQ(CCanvas::topClanScreen->findClan(9)->count, 200);
    EXPECT_EQ(CCanvas::topClanScreen->findClan(9)->max, 250);
    EXPECT_FALSE(CCanvas::topClanScreen->findClan(8));

    feed(117, [&](Out& o) {
        clanHead(o, 9);
        o.writeInt(40), o.writeInt(80), o.writeByte(4), o.writeByte(50), o.writeUTF("s"), o.writeUTF("d");
        o.writeByte(1), o.writeUTF("x2"), o.writeInt(60);
    });
    ASSERT_TRUE(CCanvas::clanScreen && CCanvas::clanScreen->clan);
    EXPECT_EQ(CCanvas::curScr, CCanvas::clanScreen);
    EXPECT_EQ(CCanvas::clanScreen->lastSCreen, CCanvas::topClanScreen);
    EXPECT_EQ(CCanvas::clanScreen->clan->time, std::vector<int32_t>{60});
    EXPECT_EQ(CCanvas::clanScreen->clan->count, 200);
    EXPECT_EQ(CCanvas::clanScreen->strEndTime, std::vector<std::string>{"0:01:00"});
    // Without items the page has no countdowns (it shows the shop hint instead).
    feed(117, [&](Out& o) {
        clanHead(o, 9);
        o.writeInt(40), o.writeInt(80), o.writeByte(4), o.writeByte(50), o.writeUTF("s"), o.writeUTF("d");
        o.writeByte(0);
    });
    EXPECT_TRUE(CCanvas::clanScreen->clan->item.empty());
    EXPECT_TRUE(CCanvas::clanScreen->strEndTime.empty());
    feed(-22, [](Out& o) { o.writeInt(500), o.writeInt(600); });
    EXPECT_EQ(CCanvas::clanScreen->clan->money2, 600);

    // 118 ignores the text after the page byte.
    feed(118, [](Out& o) {
        o.writeByte(1), o.writeUTF("bỏ qua");
        o.writeInt(3), o.writeUTF("Ba"), o.writeInt(-1), o.writeByte(2), o.writeByte(1);
        o.writeByte(5), o.writeByte(6), o.writeByte(7), o.writeInt(8);
        for (int i = 0; i < 5; ++i) o.writeShort(-1);
        o.writeUTF("c1"), o.writeUTF("c2");
    });
    ASSERT_EQ(logic.players.size(), 1u);
    EXPECT_EQ(logic.players[0]->xu, -1);
    EXPECT_EQ(logic.players[0]->STT, 7);
    EXPECT_EQ(logic.players[0]->clanContribute2, "c2");
    EXPECT_EQ(logic.calls.back(), "members 1");
}

TEST_F(ShopMessagesTest, FriendsSearchAndRankings) {
    feed(29, [](Out& o) {
        o.writeInt(4), o.writeUTF("Bốn"), o.writeInt(10), o.writeByte(1), o.writeShort(3), o.writeByte(0);
        o.writeByte(9), o.writeByte(1);
        for (int i = 0; i < 5; ++i) o.writeShort(-1);
    });
    ASSERT_EQ(logic.players.size(), 1u);
    EXPECT_EQ(logic.players[0]->clanID, 3);
    EXPECT_FALSE(logic.players[0]->isReady);
    feed(32, [](Out& o) { o.writeByte(1); });
    feed(33, [](Out& o) { o.writeByte(0); });
    feed(36, [](Out& o) { o.writeInt(1), o.writeUTF("a"), o.writeInt(2), o.writeUTF("b"); });
    EXPECT_EQ(logic.players.size(), 2u);
    feed(-14, [](Out& o) {
        o.writeByte(3), o.writeByte(1), o.writeUTF("Cao thủ");
        o.writeInt(1), o.writeUTF("a"), o.writeByte(0), o.writeShort(0), o.writeByte(2), o.writeByte(3);
        o.writeByte(1);
        for (int i = 0; i < 5; ++i) o.writeShort(-1);
        o.writeUTF("aa");
    });
    feed(-14, [](Out& o) {
        o.writeByte(-1), o.writeByte(3), o.writeUTF("xu"), o.writeUTF("cup"), o.writeUTF("đại gia");
    });
    EXPECT_EQ(MenuScr::subMenuString[MenuScr::MENU_XEPHANG], (std::vector<std::string>{"XU", "CUP", "ĐẠI GIA"}));
    // The page before the first (a left swipe on page 0) comes back as page -1, empty.
    feed(-14, [](Out& o) { o.writeByte(2), o.writeByte(-1), o.writeUTF("Xu"); });
    EXPECT_EQ(logic.calls, (std::vector<std::string>{"friends", "add 1", "del 0", "search", "ranking -3 1 Cao thủ",
                                                     "ranking -2 -1 Xu"}));
    // A gun outside the ten characters ends the list message.
    logic.calls.clear();
    feed(29, [](Out& o) {
        o.writeInt(4), o.writeUTF("x"), o.writeInt(0), o.writeByte(12), o.writeShort(0), o.writeByte(0);
        o.writeByte(0), o.writeByte(0), o.writeShort(1);
    });
    EXPECT_TRUE(logic.calls.empty());
}

TEST_F(ShopMessagesTest, PlayerInformation) {
    makeMe();
    feed(34, [](Out& o) { o.writeInt(-1); });
    EXPECT_EQ(dialog(), "ok " + Language::cantsee());
    CCanvas::endDlg();
    auto info = [](Out& o) {
        o.writeInt(8), o.writeUTF("Tám"), o.writeInt(100), o.writeByte(5), o.writeByte(20), o.writeInt(3);
        o.writeInt(1), o.writeInt(2), o.writeInt(3), o.writeUTF("Đại úy");
    };
    // Outside the room the achievements screen opens.
    feed(34, info);
    EXPECT_EQ(dialog(), "");
    ASSERT_TRUE(CCanvas::archScreen);
    EXPECT_EQ(CCanvas::curScr, CCanvas::archScreen);
    EXPECT_EQ(CCanvas::archScreen->name, "Tám");
    EXPECT_EQ(CCanvas::archScreen->luong, 3);
    EXPECT_EQ(CCanvas::archScreen->nextExp, 2);
    EXPECT_EQ(CCanvas::archScreen->rank, "Đại úy");
    // In the room the summary shows in an OK dialog.
    PrepareScr::instance = std::make_shared<PrepareScr>();
    CCanvas::curScr = PrepareScr::instance;
    feed(34, info);
    CCanvas::curScr.reset();
    EXPECT_EQ(dialog(), "ok " + Language::name() + ": Tám. " + Language::money() + ": 100" + Language::xu() +
                            "-3" + Language::luong() + ". Level:5+20%");
}

TEST_F(ShopMessagesTest, MissionsExtensionAndFormulas) {
    feed(-23, [](Out& o) {
        o.writeByte(1), o.writeByte(2), o.writeUTF("Thắng"), o.writeUTF("100 xu"), o.writeInt(5),
            o.writeInt(3);
        o.writeBoolean(true);
    });
    ASSERT_TRUE(CCanvas::missionScreen);
    EXPECT_EQ(CCanvas::curScr, CCanvas::missionScreen);
    ASSERT_EQ(CCanvas::missionScreen->mission.size(), 1u);
    EXPECT_TRUE(CCanvas::missionScreen->mission[0]->isComplete);

    feed(-25, [](Out& o) { o.writeInt(321), o.writeUTF("Gia hạn?"); });
    // The yes/no dialog shows the text; only its yes sends the extension request (1, the item).
    ASSERT_EQ(CCanvas::currentDialog, CCanvas::msgdlg);
    ASSERT_TRUE(CCanvas::msgdlg->info);
    EXPECT_EQ(CCanvas::msgdlg->info->front(), "Gia hạn?");
    EXPECT_EQ(CCanvas::msgdlg->left->caption, Language::yes());
    EXPECT_EQ(CCanvas::msgdlg->right->caption, Language::no());
    session.sent.clear();
    CCanvas::msgdlg->right->perform();
    EXPECT_TRUE(session.sent.empty());
    feed(-25, [](Out& o) { o.writeInt(321), o.writeUTF("Gia hạn?"); });
    CCanvas::msgdlg->left->perform();
    ASSERT_EQ(session.sent.size(), 1u);

    makeCatalogue(1, 0, {4, 6});
    MaterialIconMn::addIcon(std::make_shared<ImageIcon>(11, nullptr));
    session.sent.clear();
    feed(-18, [](Out& o) {
        o.writeByte(1), o.writeByte(9), o.writeByte(1);
        o.writeByte(6), o.writeUTF("Súng mới"), o.writeByte(10), o.writeByte(1), o.writeByte(0);
        o.writeByte(2);
        o.writeByte(11), o.writeUTF("Sắt"), o.writeByte(5), o.writeByte(2);
        o.writeByte(12), o.writeUTF("Gỗ"), o.writeByte(200), o.writeByte(1);
        o.writeByte(4), o.writeUTF("Súng cũ"), o.writeByte(2), o.writeBoolean(true), o.writeBoolean(false);
        o.writeByte(0);
    });
    ASSERT_TRUE(CCanvas::fomulaScreen);
    ASSERT_EQ(CCanvas::fomulaScreen->fomulas.size(), 1u);
    const auto& f = *CCanvas::fomulaScreen->fomulas[0];
    EXPECT_EQ(f.ID, 9);
    EXPECT_EQ(f.numMaterial, (std::vector<std::string>{"2/5", "1/200"}));
    EXPECT_EQ(f.h1, 0);
    ASSERT_TRUE(f.e && f.equipRequire);
    EXPECT_EQ(f.e->name, "Súng mới");
    EXPECT_EQ(f.equipRequire->name, "Súng cũ 2");
    EXPECT_EQ(iconRequests(), (std::vector<std::string>{"4,12,0,"}));
    // The cached icon 11 filled its slot at once; the icon of 12 (126, kind 4) fills the other.
    ASSERT_EQ(f.imgMaterial.size(), 2u);
    EXPECT_FALSE(f.imgMaterial[1]);
    feed(126, [](Out& o) { o.writeByte(4), o.writeByte(12), o.writeShort(0), o.writeByte(0); });
    EXPECT_TRUE(f.imgMaterial[1]);
    // Kind 0 is a message for the player.
    feed(-18, [](Out& o) { o.writeByte(0), o.writeUTF("Thiếu nguyên liệu"); });
    EXPECT_EQ(dialog(), "ok Thiếu nguyên liệu");
}

// "Có" on the extension question closes it and asks once: the question does not stay to be
// answered again, and what stands in its place sends nothing more.
TEST_F(ShopMessagesTest, TheExtensionQuestionSendsOneRequestPerQuestion) {
    feed(-25, [](Out& o) { o.writeInt(321), o.writeUTF("Gia hạn Mũ bạc 1 thêm 30 ngày với giá 2500 xu?"); });
    session.sent.clear();
    CCanvas::msgdlg->left->perform();
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0]->command, -25);
    EXPECT_EQ(session.sent[0]->getData(), (std::vector<uint8_t>{1, 0, 0, 1, 65}));
    EXPECT_EQ(dialog(), "ok " + Language::pleaseWait());
    for (const auto& c : {CCanvas::msgdlg->left, CCanvas::msgdlg->center, CCanvas::msgdlg->right})
        if (c) c->perform();
    EXPECT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(dialog(), "");
}

// The formula list that answers a craft while the formula screen is on show: the screen stays, its
// counts are the new ones and "Chế đồ" is offered only while the formula is still finished. A text
// of the formulas (kind 0) has an OK that goes back to the screen the formulas were opened over.
TEST_F(ShopMessagesTest, TheFormulaScreenFollowsTheListAfterACraftAndItsTextsOkGoesBack) {
    makeCatalogue(0, 0, {0, 1});
    auto formulas = [this](int have, bool finish) {
        feed(-18, [=](Out& o) {
            o.writeByte(1), o.writeByte(10), o.writeByte(1);
            o.writeByte(1), o.writeUTF("Súng bạc 1"), o.writeByte(1), o.writeByte(0), o.writeByte(0);
            o.writeByte(1);
            o.writeByte(1), o.writeUTF("Đá xanh"), o.writeByte(5), o.writeByte(have);
            o.writeByte(0), o.writeUTF("Súng đồng 1"), o.writeByte(0), o.writeBoolean(finish),
                o.writeBoolean(finish);
            o.writeByte(0);
        });
    };
    if (!CCanvas::inventory) CCanvas::inventory = std::make_shared<Inventory>();
    CCanvas::curScr = CCanvas::inventory;
    formulas(10, true);
    const auto screen = CCanvas::fomulaScreen;
    ASSERT_TRUE(screen);
    ASSERT_EQ(CCanvas::curScr, screen);
    ASSERT_TRUE(screen->center);
    EXPECT_EQ(screen->center->caption, Language::chedo());
    // The craft's answer.
    formulas(5, false);
    EXPECT_EQ(CCanvas::curScr, screen);
    ASSERT_EQ(screen->fomulas.size(), 1u);
    EXPECT_EQ(screen->fomulas[0]->numMaterial, std::vector<std::string>{"5/5"});
    EXPECT_FALSE(screen->center);
    // Finished again (more stones bought): offered again.
    formulas(12, true);
    ASSERT_TRUE(screen->center);

    feed(-18, [](Out& o) { o.writeByte(0), o.writeUTF("Bạn chưa đủ nguyên liệu để chế đồ."); });
    EXPECT_EQ(dialog(), "ok Bạn chưa đủ nguyên liệu để chế đồ.");
    CCanvas::msgdlg->center->perform();
    EXPECT_EQ(CCanvas::curScr, CCanvas::inventory);
    EXPECT_EQ(dialog(), "");
}

TEST_F(ShopMessagesTest, LuckyGiftsAndWheel) {
    feed(-17,
         [](Out& o) { o.writeByte(0), o.writeByte(3), o.writeByte(2), o.writeByte(40), o.writeUTF("Giáp"); });
    ASSERT_TRUE(CCanvas::luckyGifrScreen);
    const auto& boxes = *CCanvas::luckyGifrScreen;
    ASSERT_TRUE(boxes.getGiftByItemID(3));
    EXPECT_TRUE(boxes.getGiftByItemID(3)->isServerSend);
    EXPECT_EQ(iconRequests(), (std::vector<std::string>{"3,40,3,"}));
    // A box outside the twelve is refused.
    feed(-17,
         [](Out& o) { o.writeByte(0), o.writeByte(12), o.writeByte(0), o.writeByte(1), o.writeUTF("x"); });
    // All twelve revealed as -1: nothing changes, the screen still shows.
    feed(-17, [](Out& o) {
        o.writeByte(-2);
        for (int i = 0; i < 12; ++i) o.writeByte(-1);
    });
    EXPECT_TRUE(boxes.isShow);
    EXPECT_EQ(CCanvas::curScr, CCanvas::luckyGifrScreen);
    EXPECT_EQ(boxes.getGiftByItemID(3)->info, "Giáp");
    // Action -1 starts the offer over again, except during a battle, when it reads nothing more.
    feed(-17, [](Out& o) { o.writeByte(-1), o.writeByte(15), o.writeUTF("Chọn một hộp"); });
    EXPECT_FALSE(boxes.isShow);
    EXPECT_EQ(CTime::seconds, 15);
    EXPECT_EQ(LuckyGifrScreen::info, std::vector<std::string>{"Chọn một hộp"});
    CCanvas::gameScr = std::make_shared<GameScr>();
    CCanvas::curScr = CCanvas::gameScr;
    feed(-17, [](Out& o) { o.writeByte(-1); });
    EXPECT_EQ(CCanvas::curScr, CCanvas::gameScr);

    // The wheel reads exactly ten prizes and the sector. Answered while the player is elsewhere,
    // the prize is told at once and nothing holds later messages.
    auto draw = [this](int sector) {
        feed(110, [sector](Out& o) {
            for (int i = 0; i < 10; ++i) o.writeByte(i % 3), o.writeByte(i), o.writeInt(i * 10);
            o.writeByte(sector);
            o.writeByte(99);  // anything after the sector is left unread
        });
    };
    draw(7);
    ASSERT_TRUE(CCanvas::luckyGame);
    const auto& wheel = *CCanvas::luckyGame;
    ASSERT_EQ(wheel.gifts.size(), 10u);
    EXPECT_EQ(wheel.gifts[9].n, 90);
    EXPECT_EQ(wheel.point, 7);
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 0);
    EXPECT_EQ(dialog(), "ok " + wheel.gifts[7].info);
    // Each prize kind words its result; an item id outside the table names no item.
    EXPECT_EQ(wheel.gifts[0].info, Language::xinchucmung() + "0 item " + Item::ITEM_NAME[0] + ".");
    EXPECT_EQ(wheel.gifts[1].info, Language::xinchucmung() + "10" + Language::xu() + ".");
    EXPECT_EQ(wheel.gifts[2].info, Language::xinchucmung() + "20XP.");
    EXPECT_EQ(LuckyGame::Gift(0, 99, 1).info, Language::xinchucmung() + "1 item .");
    EXPECT_EQ(LuckyGame::Gift(3, 0, 0).info, Language::lansau());
    // On the wheel the draw spins and holds later messages until it stops; a sector outside the
    // ten is refused and holds nothing.
    CCanvas::luckyGame->show();
    for (int sector : {10, -1}) {
        draw(sector);
        EXPECT_EQ(Session_ME::receiveSynchronized.load(), 0) << sector;
        EXPECT_FALSE(wheel.isSpinning()) << sector;
    }
    draw(4);
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 1);
    EXPECT_TRUE(wheel.isSpinning());
    Session_ME::receiveSynchronized = 0;
}

}  // namespace
