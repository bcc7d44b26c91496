// The main menu at each of its levels, a friend list and the inbox, drawn through the canvas at
// zoom 2 on the headless backend and saved in the build tree for a look by eye
// (menu-level0.png, menu-level1.png, menu-level2.png, list-friends.png, inbox.png). A few pixels are
// checked: the menu's selection bar, the list's header bands and the highlighted row, the inbox
// panel and its highlighted row.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/GameMidlet.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Pixmap.h"
#include "model/Font.h"
#include "model/MsgInfo.h"
#include "model/PlayerInfo.h"
#include "screen/ListScr.h"
#include "screen/MenuScr.h"
#include "screen/MsgScreen.h"
#include "screen/UiTestCanvas.h"
#include "support/CanvasShot.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kZoom = 2;
constexpr int kWidth = 360;
constexpr int kHeight = 640;

fs::path shotPath(const std::string& name) {
    return vk2test::CanvasShot::buildTreeFile(name);
}

// The colour the drawing object gives 0xRRGGBB (components scaled by 1/256), opaque.
uint32_t drawn(uint32_t rgb) {
    auto c = [](uint32_t v) { return static_cast<uint32_t>(static_cast<float>(v) / 256.0f * 255.0f + 0.5f); };
    return c((rgb >> 16) & 0xFF) << 24 | c((rgb >> 8) & 0xFF) << 16 | c(rgb & 0xFF) << 8 | 0xFF;
}

std::shared_ptr<PlayerInfo> player(int32_t id, const std::string& name, int8_t gun, int32_t level, bool online) {
    auto p = std::make_shared<PlayerInfo>();
    p->IDDB = id;
    p->name = name;
    p->gun = gun;
    p->level2 = level;
    p->level2Percen = 35;
    p->STT = id % 10;
    p->isReady = online;
    p->getQuanHam();
    p->getMyEquip(0);
    return p;
}

class SocialScreenshotTest : public ::testing::Test {
protected:
    SocialScreenshotTest() : screen(kWidth * kZoom, kHeight * kZoom), ui(kWidth, kHeight) {
        Font::reset();
        mGraphics::reset();
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;  // resources are internal, as the launcher sets it
        mGraphics::zoomLevel = kZoom;
        TerrainMidlet::myInfo = player(1001, "lan", 1, 12, true);
        TerrainMidlet::myInfo->xu = 125000;
        TerrainMidlet::myInfo->luong = 340;
        TerrainMidlet::myInfo->cup = 57;
        MenuScr::getIdMenu(0);
        MenuScr::menuString[2] = "SỰ KIỆN HÈ";
        CCanvas::menuScr = std::make_shared<MenuScr>();
        CCanvas::menuScr->show();
    }

    // Frames enough for the box to open and the images to arrive, then one saved as `name`.
    gdx::Pixmap shoot(const std::string& name) {
        for (int i = 0; i < 12; ++i) ui.canvas->mainLoop();
        gdx::Pixmap shot = vk2test::CanvasShot(screen, kWidth, kHeight, kZoom).take(*ui.canvas);
        shot.writePng(shotPath(name));
        return shot;
    }
    // Opens level 1 on the top-level entry `entry`, as a tap would, and lets the box finish.
    void open(int32_t entry) {
        auto& menu = *CCanvas::menuScr;
        menu.select = entry;
        menu.doFire();
        for (int i = 0; i < 40 && (menu.scrollDownFlag || menu.scrollUpFlag); ++i) menu.mainLoop();
    }
    static int at(int logical) { return logical * kZoom; }

    vk2test::HeadlessFixture screen;
    vk2test::UiTestCanvas ui;
};

TEST_F(SocialScreenshotTest, MainMenuAtEachLevel) {
    const auto& menu = *CCanvas::menuScr;
    const vk2test::Legend legend{{'s', drawn(MenuScr::SELECT_COLOR)}};
    const int x = kWidth / 2 - MenuScr::W / 2;
    auto barAt = [&](const gdx::Pixmap& shot) {
        // The bar's last line, below the caption's letters.
        const int y = menu.yMenu + menu.select * menu.dis + 5 - menu.cmy + 21;
        return vk2test::matchesPixels(shot, at(x + 40), at(y), {"ss", "ss"}, legend, 2);
    };
    EXPECT_TRUE(barAt(shoot("menu-level0.png"))) << shotPath("menu-level0.png");
    open(MenuScr::MENU_CHOINGAY);
    ASSERT_EQ(MenuScr::curMenuLevel, 1);
    EXPECT_TRUE(barAt(shoot("menu-level1.png"))) << shotPath("menu-level1.png");
    // The leaderboard kinds, as "XEM THÔNG TIN" then "BẢNG XẾP HẠNG" open them.
    CCanvas::menuScr->activeCroll(1, MenuScr::MENU_TINTUC);
    CCanvas::menuScr->getRectHeight();
    CCanvas::menuScr->activeCroll(2, MenuScr::MENU_XEPHANG);
    CCanvas::menuScr->getRectHeight();
    ASSERT_EQ(MenuScr::curMenuLevel, 2);
    EXPECT_TRUE(barAt(shoot("menu-level2.png"))) << shotPath("menu-level2.png");
}

TEST_F(SocialScreenshotTest, FriendListAndInbox) {
    auto list = CCanvas::listScr;
    list->setList(ListScr::TYPE_FRIENDS, {player(2003, "binh", 0, 8, true), player(2004, "chau_pro", 2, 27, false),
                                          player(2005, "dungx", 4, 0, true)});
    list->selected = 1;
    list->show(CCanvas::menuScr);
    const auto shot = shoot("list-friends.png");
    const vk2test::Legend bands{{'h', drawn(0x64CFFD)}, {'b', drawn(0x157ABA)}, {'y', drawn(0xFFDB49)}};
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(200), at(10), {"hh"}, bands, 2)) << shotPath("list-friends.png");
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(200), at(30), {"bb"}, bands, 2));
    const int rowTop = CScreen::ITEM_HEIGHT + 25 + 40;  // row 1
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(200), at(rowTop + 37), {"yy"}, bands, 2));

    auto inbox = CCanvas::msgScr;
    auto add = [&](int32_t from, const std::string& name, const std::string& text, bool read, bool replied) {
        auto m = std::make_shared<MsgInfo>();
        m->fromID = from;
        m->fromName = name;
        m->message = text;
        m->isRead = read;
        m->isReply = replied;
        inbox->addMsg(m);
    };
    add(2003, "binh", "Tối nay đấu 2 vs 2 không? Mình có bạn mới rất giỏi bắn gió.", true, true);
    add(0, "Đội chat với toàn đội", "Tập hợp ở khu vực 3.", true, false);
    add(2004, "chau_pro", "Cảm ơn vì trận vừa rồi!", false, false);
    inbox->show(CCanvas::menuScr);
    const auto box = shoot("inbox.png");
    const vk2test::Legend panel{{'p', drawn(0xCAFBFF)}, {'y', drawn(0xFFD200)}};
    EXPECT_TRUE(vk2test::matchesPixels(box, at(300), at(kHeight - 60), {"pp"}, panel, 2)) << shotPath("inbox.png");
    EXPECT_TRUE(vk2test::matchesPixels(box, at(200), at(MsgScreen::listTop() + 30), {"yy"}, panel, 2));
}

}  // namespace
