// The reward and social screens drawn through the canvas at zoom 2 on the headless backend and saved
// in the build tree for a look by eye: the lucky wheel mid-spin with its labels (wheel-spin.png),
// the gift boxes revealed (gift-boxes.png), the clan ranking with a long name scrolling on the
// selected row (clan-ranking.png), a clan's page with items and the own clan's page without
// (clan-page.png, clan-page-empty.png), the mission list with a done and an undone mission
// (missions.png), the achievements page (achievements.png), and the top-up list and its card form
// (topup.png, topup-card.png). A few pixels are checked: selection bars and progress fills.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameMidlet.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Pixmap.h"
#include "model/Clan.h"
#include "model/Font.h"
#include "model/LuckyGift.h"
#include "model/Mission.h"
#include "model/MoneyInfo.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/ArchivementScr.h"
#include "screen/ClanScreen.h"
#include "screen/LuckyGame.h"
#include "screen/LuckyGifrScreen.h"
#include "screen/MenuScr.h"
#include "screen/MissionScreen.h"
#include "screen/MoneyScr.h"
#include "screen/ProgressBar.h"
#include "screen/ScreenCamera.h"
#include "screen/UiTestCanvas.h"
#include "support/CanvasShot.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFixture.h"
#include "support/PngBuilder.h"
#include "support/RecordingSession.h"

namespace fs = std::filesystem;

namespace {

constexpr int kZoom = 2;
constexpr int kWidth = 360;
constexpr int kHeight = 640;

// The colour the drawing object gives 0xRRGGBB (components scaled by 1/256), opaque.
uint32_t drawn(uint32_t rgb) {
    auto c = [](uint32_t v) { return static_cast<uint32_t>(static_cast<float>(v) / 256.0f * 255.0f + 0.5f); };
    return c((rgb >> 16) & 0xFF) << 24 | c((rgb >> 8) & 0xFF) << 16 | c(rgb & 0xFF) << 8 | 0xFF;
}

std::shared_ptr<Clan> clan(int16_t id, const std::string& name, int level, int percen, int cup) {
    auto c = std::make_shared<Clan>();
    c->id = id;
    c->name = name;
    c->master = "truong_" + std::to_string(id);
    c->level = static_cast<int8_t>(level);
    c->percen = static_cast<int8_t>(percen);
    c->cup = cup;
    c->count = 18;
    c->max = 30;
    c->money = 125000;
    c->money2 = 340;
    c->exp = 620;
    c->nextExp = 1000;
    c->slogan = "Cùng nhau bắn trúng";
    c->date = "12/03/2026";
    return c;
}

// One prize per gift box: its kind, item id and text.
struct BoxContent {
    int type, item;
    const char* info;
};

// The twelve boxes hold their prizes, sent by the server and waiting to open; an image prize has
// a plain red 16×16 picture.
void fillBoxes(LuckyGifrScreen& boxes, const BoxContent (&contents)[12]) {
    vk2test::PngSpec red;
    red.width = red.height = 16;
    red.rows.assign(16 * 16 * 4, 0);
    for (size_t i = 0; i < red.rows.size(); i += 4) red.rows[i] = red.rows[i + 3] = 255;
    const auto png = vk2test::buildPng(red);
    for (int box = 0; box < 12; ++box) {
        const BoxContent& c = contents[box];
        auto g = std::make_shared<LuckyGift>();
        g->id = box;
        g->type = c.type;
        g->itemID = c.item;
        g->info = c.info;
        if (g->type == LuckyGift::TYPE_IMAGE) g->setIcon(png, static_cast<int32_t>(png.size()));
        g->isWait = g->isServerSend = true;
        boxes.setGiftByItemID(g);
    }
}

class RewardScreensScreenshotTest : public ::testing::Test {
protected:
    RewardScreensScreenshotTest() : screen(kWidth * kZoom, kHeight * kZoom), ui(kWidth, kHeight) {
        Font::reset();
        mGraphics::reset();
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;  // resources are internal, as the launcher sets it
        mGraphics::zoomLevel = kZoom;
        GameService::gI()->setSession(&session);
        auto me = std::make_shared<PlayerInfo>();
        me->IDDB = 1001;
        me->name = "lan";
        me->xu = 125000;
        me->luong = 340;
        me->cup = 57;
        me->clanID = 7;
        me->level2 = 12;
        me->level2Percen = 62;
        me->exp = 620;
        me->nextExp = 1000;
        TerrainMidlet::myInfo = me;
        MenuScr::getIdMenu(0);
        CCanvas::menuScr = std::make_shared<MenuScr>();
        CCanvas::menuScr->show();
    }
    ~RewardScreensScreenshotTest() override { GameService::gI()->setSession(nullptr); }

    gdx::Pixmap shoot(const std::string& name) { return camera.shoot(*ui.canvas, name, 12); }
    int at(int logical) const { return camera.at(logical); }
    static std::string where(const std::string& name) {
        return vk2test::CanvasShot::buildTreeFile(name).string();
    }

    vk2test::HeadlessFixture screen;
    vk2test::ScreenCamera camera{screen, kWidth, kHeight, kZoom};
    vk2test::UiTestCanvas ui;
    vk2test::RecordingSession session;
};

TEST_F(RewardScreensScreenshotTest, WheelMidSpinAndGiftBoxesRevealed) {
    auto wheel = CCanvas::luckyGame;
    wheel->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    std::vector<LuckyGame::Gift> prizes;
    const int types[10] = {1, 0, 2, 3, 1, 0, 2, 1, 3, 1};
    for (int i = 0; i < 10; ++i)
        prizes.emplace_back(static_cast<int8_t>(types[i]), static_cast<int8_t>(i % 5), (i + 1) * 500);
    wheel->power = 160;
    ASSERT_TRUE(wheel->getGifts(prizes, 3));
    for (int i = 0; i < 47; ++i) {
        ++CCanvas::gameTick;
        wheel->update();
    }
    ASSERT_TRUE(wheel->start);
    const auto spin = shoot("wheel-spin.png");
    // The power bar's fill has started to drain; the ring of labels lies on the light band.
    EXPECT_GT(wheel->power, 0);
    const vk2test::Legend band{{'b', 0xFFF3C4FF}};
    EXPECT_TRUE(vk2test::matchesPixels(spin, at(wheel->x + 85), at(wheel->y + 85 - 75), {"b"}, band, 8))
        << where("wheel-spin.png");

    auto boxes = CCanvas::luckyGifrScreen;
    boxes->start(30, "Chọn một hộp quà để nhận thưởng. Mỗi trận một hộp!");
    boxes->select = 5;
    const BoxContent contents[12] = {{1, 0, "500 xu"}, {0, 0, "30 XP"},  {3, 2, "x2"},     {1, 0, "1000 xu"},
                                     {3, 5, "x1"},     {0, 0, "10 XP"},  {1, 0, "200 xu"}, {3, 0, "x3"},
                                     {0, 0, "50 XP"},  {1, 0, "100 xu"}, {3, 7, "x1"},     {0, 0, "5 XP"}};
    fillBoxes(*boxes, contents);
    boxes->showAll();
    for (auto& g : boxes->gifts) g->isWait = true, g->isServerSend = true;
    for (int i = 0; i < LuckyGift::OPEN_TICKS + 2; ++i) boxes->update();
    for (const auto& g : boxes->gifts) EXPECT_TRUE(g->isShow);
    shoot("gift-boxes.png");
}

// The local server's twelve prizes, some wider than a box's 50-pixel cell: every text keeps inside
// its cell, so the column on each border between neighbouring boxes looks as it did with the boxes
// closed (gift-boxes-long.png).
TEST_F(RewardScreensScreenshotTest, LongPrizeTextsStayInsideTheirCells) {
    auto boxes = CCanvas::luckyGifrScreen;
    boxes->start(30, "Chọn một hộp quà để nhận thưởng.");
    boxes->select = 0;
    const auto closed = shoot("gift-boxes-closed.png");
    const BoxContent contents[12] = {{0, 0, "500 xu"},  {1, 1, "2 Đá xanh"},     {0, 0, "1000 xu"},
                                     {2, 2, "1 Đá đỏ"}, {1, 3, "1 Bùa may mắn"}, {0, 0, "200 xu"},
                                     {3, 0, "50 xp"},   {0, 0, "5000 xu"},       {1, 1, "5 Đá xanh"},
                                     {3, 0, "100 xp"},  {0, 0, "300 xu"},        {2, 2, "2 Đá đỏ"}};
    fillBoxes(*boxes, contents);
    // Opened, and long enough after for the opening sparks to have gone.
    for (int i = 0; i < 80; ++i) boxes->update();
    for (const auto& g : boxes->gifts) ASSERT_TRUE(g->isShow);
    const auto open = shoot("gift-boxes-long.png");
    for (int box = 0; box < 12; ++box) {
        if (box % 4 == 3) continue;
        const int border = boxes->x + box % 4 * boxes->disW + boxes->disW / 2;
        const int top = boxes->y + box / 4 * boxes->disW;
        for (int y = top - 8; y < top + 36; ++y)
            ASSERT_EQ(open.getPixel(at(border), at(y)), closed.getPixel(at(border), at(y)))
                << "box " << box << " at (" << border << ", " << y << ") " << where("gift-boxes-long.png");
    }
}

TEST_F(RewardScreensScreenshotTest, ClanRankingAndClanPages) {
    auto top = CCanvas::topClanScreen;
    top->show(CCanvas::curScr);
    top->getClanList(
        0, {clan(3, "Rồng Lửa", 9, 40, 1820),
            clan(7, "Những Xạ Thủ Bắn Gió Giỏi Nhất Của Toàn Khu Vực Phía Nam Và Các Đảo Xa", 7, 85, 1411),
            clan(11, "Mèo Con", 4, 10, 560), clan(12, "Bão Tố", 3, 99, 402)});
    top->selected = 1;
    // Some frames for the long name to drift.
    for (int i = 0; i < 40; ++i) {
        vk2test::CanvasShot(screen, kWidth, kHeight, kZoom).take(*ui.canvas, 0);
    }
    EXPECT_LT(top->transText2.x, 0) << "the selected row's long name drifts";
    const auto ranking = shoot("clan-ranking.png");
    const vk2test::Legend sel{{'y', drawn(ClanScreen::SELECT_COLOR)}};
    const int rowTop = CScreen::ITEM_HEIGHT + 5 + ClanScreen::ROW_H;
    EXPECT_TRUE(vk2test::matchesPixels(ranking, at(kWidth / 2 + 20), at(rowTop + 46), {"yy"}, sel, 2))
        << where("clan-ranking.png");

    auto page = CCanvas::clanScreen;
    auto c = clan(7, "Những Xạ Thủ", 7, 62, 1411);
    c->item = {"Bùa nhân đôi kinh nghiệm", "Khiên đội"};
    c->time = {3 * 3600 + 125, 86400 * 2 + 60};
    page->clan = c;
    page->show(CCanvas::curScr);
    const auto info = shoot("clan-page.png");
    const vk2test::Legend bar{{'f', drawn(ProgressBar::FILL)}, {'t', drawn(ProgressBar::TRACK)}};
    // The fill ends at 62% of 108 pixels, the track goes on.
    EXPECT_TRUE(vk2test::matchesPixels(info, at(kWidth / 2 - 53 + 2), at(133), {"f"}, bar, 2))
        << where("clan-page.png");
    EXPECT_TRUE(vk2test::matchesPixels(info, at(kWidth / 2 - 53 + 100), at(133), {"t"}, bar, 2));

    page->clan = clan(7, "Mèo Con", 1, 5, 12);
    page->show(CCanvas::curScr);
    shoot("clan-page-empty.png");
}

TEST_F(RewardScreensScreenshotTest, MissionsAndAchievements) {
    auto list = std::make_shared<MissionScreen>();
    CCanvas::missionScreen = list;
    auto mission = [](int id, const std::string& name, const std::string& reward, int need, int have,
                      bool done) {
        auto m = std::make_shared<Mission>();
        m->id = id, m->name = name, m->reward = reward, m->require = need, m->have = have,
        m->isComplete = done;
        return m;
    };
    list->setMission({mission(1, "Thắng 10 trận", "Thưởng: 2000 xu", 10, 10, true),
                      mission(2, "Bắn trúng 50 phát", "Thưởng: 5 lượng", 50, 18, false),
                      mission(3, "Lên cấp 20", "Thưởng: 1000 XP", 20, 12, false)});
    list->selected = 1;
    list->getCommand();
    list->show();
    const auto shot = shoot("missions.png");
    const int rowTop = CScreen::ITEM_HEIGHT + 25;
    const vk2test::Legend colours{{'y', drawn(MissionScreen::SELECT_COLOR)},
                                  {'f', drawn(ProgressBar::FILL)},
                                  {'t', drawn(ProgressBar::TRACK)}};
    // Row 0 full, row 1 (selected) filled 36 of 100.
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(100), at(rowTop + 40), {"f"}, colours, 2))
        << where("missions.png");
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(8), at(rowTop + 65 + 40), {"f"}, colours, 2));
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(90), at(rowTop + 65 + 40), {"t"}, colours, 2));
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(200), at(rowTop + 65 + 60), {"y"}, colours, 2));

    auto arch = CCanvas::archScreen;
    arch->rank = "Đại úy";
    arch->cup = 57;
    arch->exp = 620;
    arch->nextExp = 1000;
    arch->level = 12;
    arch->levelPercen = 62;
    arch->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    const auto page = shoot("achievements.png");
    EXPECT_TRUE(vk2test::matchesPixels(page, at(kWidth / 2 - 49 + 4), at(157), {"f"}, colours, 2))
        << where("achievements.png");
}

TEST_F(RewardScreensScreenshotTest, TopUpListAndCardForm) {
    auto top = CCanvas::moneyScr;
    auto row = [](const std::string& id, const std::string& info, const std::string& sms) {
        auto r = std::make_shared<MoneyInfo>();
        r->id = id, r->info = info, r->smsContent = sms;
        return r;
    };
    top->setAvatarList({row("c1", "Thẻ Viettel", "napthe:Viettel"),
                        row("c2", "Thẻ Mobifone", "napthe:Mobifone"),
                        row("g", "Mã quà tặng", "napthe:giftcode"), row("s", "Tin nhắn 15.000đ", "NAP VK2"),
                        row("w", "Nạp qua trang web", "https://nap.example")});
    top->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    top->selected = 1;
    const auto list = shoot("topup.png");
    const vk2test::Legend sel{{'y', drawn(MoneyScr::SELECT_COLOR)}, {'b', drawn(MoneyScr::BAND_COLOR)}};
    const int rowTop = CScreen::ITEM_HEIGHT + 25;
    EXPECT_TRUE(vk2test::matchesPixels(list, at(300), at(rowTop + 30 + 18), {"y"}, sel, 2))
        << where("topup.png");
    EXPECT_TRUE(vk2test::matchesPixels(list, at(300), at(27), {"b"}, sel, 2));
    top->selected = 0;
    top->doBuy();
    shoot("topup-card.png");
}

}  // namespace
