// PrepareScr's images, layout, drawing and touch input.

#include <algorithm>
#include <exception>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Cloud.h"
#include "item/Item.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/FilePack.h"
#include "model/Font.h"
#include "model/Language.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "player/CPlayer.h"
#include "screen/BoardListScr.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"
#include "screen/RoomListScr.h"
#include "shop/MyItemIcon.h"
#include "shop/ShopItem.h"

// Draws the waiting room in layers and turns touches on it into map, item and chat actions. The
// static images come from two places: loadImages() runs once, from the first paint, while init()
// reads the map pictures from the file pack. Layout methods store seat and item bar positions, and
// paintMap stores where it drew the map picture; onPointerReleased tests touches against the
// stored bar and picture positions, so drawing and hit areas have to change together. An open item
// chooser takes over touch input until doChooseItemEquip closes it.
std::vector<std::shared_ptr<mImage>> PrepareScr::imgMap;
std::shared_ptr<mImage> PrepareScr::khungMap;
std::shared_ptr<mImage> PrepareScr::randomMap;
std::shared_ptr<mImage> PrepareScr::line;
std::shared_ptr<mImage> PrepareScr::iconChat;
std::shared_ptr<mImage> PrepareScr::imgQuanHam;
std::shared_ptr<mImage> PrepareScr::imgBack;
std::array<std::shared_ptr<mImage>, 9> PrepareScr::imgReady;
std::shared_ptr<mImage> PrepareScr::imgSun;
std::array<std::shared_ptr<mImage>, 3> PrepareScr::imgCloud;
std::shared_ptr<mImage> PrepareScr::cloud1;
bool PrepareScr::imagesLoaded_ = false;

namespace {

constexpr int32_t TOP_LEFT = 0;
constexpr int32_t CENTRED = mGraphics::HCENTER | mGraphics::VCENTER;
constexpr int32_t TOP_RIGHT = mGraphics::TOP | mGraphics::RIGHT;
constexpr int32_t TOP_CENTRE = mGraphics::TOP | mGraphics::HCENTER;

// One 33 x 8 tile of the stage strip at source y `sy`.
void tile(mGraphics& g, int32_t sy, int32_t x, int32_t y, int32_t anchor) {
    // The strip stacks three pieces: 16 is the middle one that repeats, 0 closes a run on its
    // right and 8 closes it on its left.
    g.drawRegion(PrepareScr::line, 0, sy, 33, 8, 0, x, y, anchor, false);
}

}  // namespace

void PrepareScr::loadImages() {
    if (imagesLoaded_) return;
    // Set before the loading, so a missing image is reported once and not tried again at every
    // frame.
    imagesLoaded_ = true;
    // The rank sheet, the ground strip and the small icons are the battle screen's.
    GameScr::loadImages();
    // These are shared pointers to the battle screen's images, so GameScr::loadImages() has to
    // come first.
    for (size_t i = 0; i < 5; ++i) imgReady[i] = GameScr::imgReady[i];
    imgQuanHam = GameScr::imgQuanHam;
    if (GameScr::imgBack) imgBack = GameScr::imgBack;
    // One failure skips the images after it in this block. The stage and map drawing test `line`
    // and `randomMap` before using them.
    try {
        randomMap = mImage::createImage("/randomMap.png");
        line = mImage::createImage("/map/line.png");
        iconChat = mImage::createImage("/iconChat.png");
    } catch (const std::exception& e) {
        CRes::warn(std::string("PrepareScr: room images: ") + e.what());
    }
}

void PrepareScr::init() {
    try {
        CCanvas::roomListScr = std::make_shared<RoomListScr>();
        // Sized and filled with nulls before anything can fail, so without a pack or a picture
        // each map still has an entry, and paintMap falls back to the random-map image.
        imgMap.assign(static_cast<size_t>(std::max<int32_t>(0, MM::NUM_MAP)), nullptr);
        if (!fileData) return;
        FilePack pack(*fileData);
        for (size_t i = 0; i < imgMap.size() && i < MM::mapFileName.size(); ++i)
            imgMap[i] = pack.loadImage(MM::mapFileName[i] + ".png");
        // The frame shares the try block with the map pictures: if one of them throws, the rest
        // and the frame are not loaded, and the screen goes on without them.
        khungMap = pack.loadImage("khungmap.png");
    } catch (const std::exception& e) {
        CRes::warn(std::string("PrepareScr::init: ") + e.what());
    }
}

void PrepareScr::paintQuanHam(int32_t rank, int32_t x, int32_t y, int32_t anchor, mGraphics& g) {
    if (!imgQuanHam) return;
    try {
        // Each rank is a 12-pixel row of the sheet, so rank 3 starts at y 36. If the draw throws,
        // only the badge is lost and the frame goes on.
        g.drawRegion(imgQuanHam, 0, rank * 12, 12, 12, 0, x, y, anchor, false);
    } catch (const std::exception&) {
    }
}

// Seats alternate sides: even indexes stand on the left, odd ones on the right, the same parity
// paintPlayer uses for names and facing. On a 240 x 320 screen seat 0 is at (24, 192), seat 1 at
// (216, 192) and seat 2 at (62, 240). The values depend on the canvas size and must be worked out
// again if it changes.
void PrepareScr::initPosPlayers() {
    const int32_t W = CCanvas::width;
    const int32_t H = CCanvas::hieght;
    x_pos = {24, W - 24, 62, W - 62, 62, W - 62, 24, W - 24};
    y_pos = {H - 128, H - 128, H - 80, H - 80, H - 128, H - 128, H - 80, H - 80};
}

void PrepareScr::placeItemBar() {
    // Measured from the right and bottom edges, above the command bar. paintMap also uses x_item
    // to place the cup.
    x_item = CCanvas::width - (Item::iWitdh * 18 + 5);
    y_item = CCanvas::hieght - CScreen::cmdH - 37;
}

// ---- drawing ----

void PrepareScr::paint(mGraphics& g) {
    loadImages();
    paintDefaultBg(g);
    paintBack(g);
    Cloud::paintCloud(g);
    // Training mode shows only the background, the clouds and what CScreen paints.
    if (!GameScr::trainingMode) {
        paintPlayerPos(g);
        paintPlayer(g);
        paintMap(g);
        paintItem(g, x_item, y_item);
        if (isChooseItem && prepareScrItemIcon)
            paintChooseItem(g, (CScreen::w - prepareScrItemIcon->getWidth()) / 2);
        // Cancels any translation left by the earlier layers, so the chat icon lands at the fixed
        // screen position that onPointerReleased tests.
        g.translate(-g.getTranslateX(), -g.getTranslateY());
        if (CCanvas::isTouch) g.drawImage(iconChat, 30, 10, TOP_LEFT, false);
    }
    // Painted last so that the base screen's own parts lie over the room.
    CScreen::paint(g);
}

void PrepareScr::paintBack(mGraphics& g) {
    if (!imgBack) return;
    for (int32_t x = 0; x < CCanvas::width; x += 32)
        g.drawImage(imgBack, x, CCanvas::hieght - 111, TOP_LEFT, false);
}

void PrepareScr::paintPlayerPos(mGraphics& g) {
    const int32_t W = CCanvas::width;
    const int32_t H = CCanvas::hieght;
    // On touch screens the whole stage moves up 20 pixels. The closing translate undoes it, or
    // everything drawn afterwards would shift too.
    const int32_t lift = CCanvas::isTouch ? -20 : 0;
    g.translate(0, lift);
    g.setColor(0xC5D6EE);
    g.fillRect(0, H - 96, W, 45, false);
    if (line)
        for (int32_t x = 33; x + 33 <= W; x += 33) tile(g, 16, x, H - 96, TOP_LEFT);
    g.fillRect(0, H - 68, W, 68, false);
    g.fillRect(0, H - 108, 75, 45, false);
    g.fillRect(W - 75, H - 108, 75, 45, false);
    g.setColor(0x6A95BD);
    g.drawRect(-1, H - 108, 76, 45, false);
    g.drawRect(W - 76, H - 108, 76, 45, false);
    g.setColor(0x002449);
    g.drawLine(76, H - 108, 76, H - 63, false);
    g.drawLine(W - 75, H - 108, W - 75, H - 63, false);
    if (line)
        for (int32_t x = 0; x < W; x += 33) tile(g, 16, x, H - 68, TOP_LEFT);
    g.setColor(0x6A95BD);
    g.drawLine(0, H - 60, W, H - 60, false);
    if (line) {
        // The tops of the side blocks: two middle tiles and an end piece on each side, mirrored by
        // anchoring the right-hand ones at their right edge. Each run is 99 pixels long, so it
        // overhangs its 75-pixel block.
        tile(g, 16, 0, H - 116, TOP_LEFT);
        tile(g, 16, 33, H - 116, TOP_LEFT);
        tile(g, 16, W, H - 116, TOP_RIGHT);
        tile(g, 16, W - 33, H - 116, TOP_RIGHT);
        tile(g, 0, 66, H - 116, TOP_LEFT);
        tile(g, 8, W - 66, H - 116, TOP_RIGHT);
        // Tall screens get a third, short platform in the middle: one centre tile with an end
        // piece on either side.
        if (H >= 300) {
            tile(g, 16, W / 2, H - 96, TOP_CENTRE);
            tile(g, 0, W / 2 + 16, H - 96, TOP_LEFT);
            tile(g, 8, W / 2 - 16, H - 96, TOP_RIGHT);
        }
    }
    g.translate(0, -lift);
}

void PrepareScr::paintPlayer(mGraphics& g) {
    if (GameScr::trainingMode) return;
    g.translate(0, -15);
    // Seats are limited by both the roster and the room's size.
    const size_t n = std::min(playerInfos.size(), static_cast<size_t>(numPlayer));
    for (size_t i = 0; i < playerInfos.size(); ++i) {
        const auto& p = playerInfos[i];
        // -1 marks an empty seat, as kickOf leaves it. It is skipped, not treated as the end,
        // because players may sit after it.
        if (p->IDDB == -1) continue;
        // Limited-item rooms draw everybody at the first seat; the roster index still picks the side.
        const size_t seat = currLevel == 7 ? 0 : i;
        // Later indexes only grow, so the loop can stop here. Leaving by break still reaches the
        // translate that undoes the 15-pixel lift.
        if (seat >= n && currLevel != 7) break;
        const int32_t x = x_pos[seat];
        const int32_t y = y_pos[seat];
        // Parity gives the side: even players are nudged right and named in red, odd ones nudged
        // left and named in yellow.
        const bool even = i % 2 == 0;
        const int32_t feetY = y + (CCanvas::isTouch ? 8 : 13);
        CPlayer::paintSimplePlayer(p->gun, 5, even ? x + 2 : x - 2, feetY, even ? 2 : 0, p->myEquip, g);
        if (p->clanIcon) g.drawImage(p->clanIcon, x - 18, y - (CScreen::cmdH - 4), TOP_LEFT, false);
        paintQuanHam(p->nQuanHam2, x, y - 15, CENTRED, g);
        (even ? Font::smallFontRed : Font::smallFontYellow)
            .drawString(g, codec::upperCase(p->name), x + 5, y + 15, Font::CENTER);
        // The owner's label wins over "ok", so an owner who is ready still shows as owner.
        if (p->IDDB == ownerID)
            Font::borderFont.drawString(g, Language::boss(), x, y - 32, Font::CENTER);
        else if (p->isReady)
            Font::borderFont.drawString(g, "ok", x, y - 32, Font::CENTER);
    }
    g.translate(0, 15);
    if (CCanvas::hieght >= 221 && currLevel == 5) {
        // The boss maps are the last ones in the map list. With 30 maps and 6 of them boss maps,
        // map 24 gives index 0 and map 29 gives 5, while map 23 gives -1 and draws no boss.
        const int32_t index = curMap - (MM::NUM_MAP - static_cast<int32_t>(mapBossID.size()));
        if (index >= 0 && index < static_cast<int32_t>(bossID.size())) {
            // A ten-tick loop: frame 1 for six ticks, then frame 0 for four.
            const int32_t frame = CCanvas::gameTick % 10 < 6 ? 1 : 0;
            CPlayer::paintSimplePlayer(bossID[static_cast<size_t>(index)], frame, CCanvas::width / 2,
                                       CCanvas::hieght - 95 - (CCanvas::isTouch ? 4 : 0), 2, nullptr, g);
        }
    }
}

void PrepareScr::paintInfoText(mGraphics& g, const std::string& text, int32_t x, int32_t y, int32_t align) {
    Font::borderFont.drawString(g, text, x, y, align);
}

void PrepareScr::paintMap(mGraphics& g) {
    const int32_t W = CCanvas::width;
    const int32_t H = CCanvas::hieght;
    const std::string roomLine = Language::room() + ": " + std::to_string(currentRoom);
    // curMap can lie outside the name table; the name line is then left out. Names are numbered
    // from 1, so map 0 is shown as "1.".
    const bool hasMapName = curMap >= 0 && static_cast<size_t>(curMap) < MM::mapName.size();
    const std::string mapLine =
        hasMapName ? std::to_string(curMap + 1) + ". " + MM::mapName[static_cast<size_t>(curMap)] : "";
    const std::string& boardLine = BoardListScr::boardName;
    const std::string stakeLine = std::to_string(money) + Language::xu();
    // Draws the map picture and stores its centre, around which onPointerReleased tests the same
    // 76 x 46 box. The white fill goes first, then the map's own picture or the random one, and
    // the frame on top.
    auto thumbnail = [&](int32_t cx, int32_t cy) {
        xPaintMap = cx;
        yPaintMap = cy;
        g.setColor(0xFFFFFF);
        g.fillRect(cx - 38, cy - 23, 76, 46, false);
        const bool have =
            curMap >= 0 && static_cast<size_t>(curMap) < imgMap.size() && imgMap[static_cast<size_t>(curMap)];
        if (have)
            g.drawImage(imgMap[static_cast<size_t>(curMap)], cx, cy, CENTRED, false);
        else if (randomMap)
            g.drawImage(randomMap, cx, cy, CENTRED, false);
        if (khungMap) g.drawImage(khungMap, cx, cy, CENTRED, false);
    };
    // Three layouts: a tall screen stacks everything in the centre, a low but wide one puts the
    // picture to the left of the text, and a small one shows text only. A stake of 0 is not
    // written in any of them.
    if (H >= 300) {
        thumbnail(W / 2, 36);
        if (hasMapName) paintInfoText(g, mapLine, W / 2, 70, Font::CENTER);
        paintInfoText(g, roomLine, W / 2, 85, Font::CENTER);
        paintInfoText(g, boardLine, W / 2, 100, Font::CENTER);
        if (money != 0) paintInfoText(g, stakeLine, W / 2, 120, Font::CENTER);
    } else if (W > 300) {
        thumbnail(W / 2 - 50, 36);
        paintInfoText(g, roomLine, W / 2, 12, Font::LEFT);
        paintInfoText(g, boardLine, W / 2, 27, Font::LEFT);
        if (hasMapName) paintInfoText(g, mapLine, W / 2, 42, Font::LEFT);
        if (money != 0) paintInfoText(g, stakeLine, W / 2, 65, Font::CENTER);
    } else {
        paintInfoText(g, roomLine, W / 2, 10, Font::CENTER);
        paintInfoText(g, boardLine, W / 2, 25, Font::CENTER);
        if (hasMapName) paintInfoText(g, mapLine, W / 2, 40, Font::CENTER);
        if (W <= 199 && money != 0) paintInfoText(g, stakeLine, W / 2, 60, Font::CENTER);
    }

    // The local player's line.
    const auto& info = TerrainMidlet::myInfo;
    // All that follows needs the local player's data, so new drawing that doesn't must go above
    // this return.
    if (!info) return;
    const int32_t base = H - CScreen::cmdH;
    const std::string balance = W >= 200 ? info->getStrMoney() : info->getStrMoney2();
    Font::normalFont.drawString(g, "Lvl " + info->getLevelText() + " " + balance, 6, base - 35, Font::LEFT);
    Font::normalFont.drawString(g, "Exp ", 6, base - 19, Font::LEFT);
    paintExpBar(g, 5, base - 20, info->level2Percen);
    if (W >= 201) {
        // Halfway between x 105 and the item bar: with the bar at 145 the cup is centred on 125.
        const int32_t cx = (x_item - 105) / 2 + 105;
        if (CScreen::cup) g.drawImage(CScreen::cup, cx, base - 26, CENTRED, false);
        Font::borderFont.drawString(g, std::to_string(info->cup) + " ", cx, base - 17, Font::CENTER);
    }
}

void PrepareScr::paintExpBar(mGraphics& g, int32_t x, int32_t y, int32_t percent) {
    // The shared progress-bar colours: frame, track one pixel inside, fill.
    const int32_t bx = x + Font::normalFont.getWidth("Exp ") + 2;
    const int32_t w = 60;
    g.setColor(0x17393E);
    g.fillRect(bx, y + 4, w + 2, 8, false);
    g.setColor(0x24496D);
    g.fillRect(bx + 1, y + 5, w, 6, false);
    g.setColor(0xFFDB49);
    // Clamped so that the fill can't leave the 60-pixel track: 37 percent gives 22 pixels, and 150
    // gives the full 60.
    g.fillRect(bx + 1, y + 5, std::clamp(percent, 0, 100) * w / 100, 6, false);
}

void PrepareScr::paintItem(mGraphics& g, int32_t x, int32_t y) {
    Item::DrawSetItem(g, itemCur, selectedItem, x, y, false, {});
    // Pairs of item type and x offset, 18 pixels apart, for the four owned counts written under
    // the bar. The types run from right to left, 12 being leftmost.
    const std::array<std::pair<int32_t, int32_t>, 4> bags = {{{15, 63}, {14, 45}, {13, 27}, {12, 9}}};
    for (const auto& [type, dx] : bags)
        Font::smallFontYellow.drawString(g, ShopItem::shortNum(ShopItem::countOf(type)), x + dx, y + 28,
                                         Font::LEFT);
}

void PrepareScr::paintChooseItem(mGraphics& g, int32_t gx) {
    // The panel is centred in the space above the command bar and its parts are placed from this
    // middle. Touch makes it 20 pixels taller and moves the description down by the same amount,
    // so those two numbers go together.
    const int32_t c = (CCanvas::hieght - CScreen::cmdH) / 2;
    const int32_t top = c - 80;
    const bool touch = CCanvas::isTouch;
    CScreen::paintBorderRect(g, top, touch ? 4 : 3, touch ? 138 : 118, Language::chonItem());
    auto& grid = *prepareScrItemIcon;
    grid.setPosTitle(CCanvas::width / 2, top + 3);
    grid.paint(gx, c - 55, g, true, ShopItem::getItemNum());
    // No item under the cursor gives null, and the panel then has no description.
    if (const auto item = ShopItem::getI(grid.select))
        Font::normalFont.drawString(g, item->decription, CCanvas::width / 2, top + (touch ? 115 : 95),
                                    Font::CENTER);
}

// ---- input ----

void PrepareScr::mainLoop() {
    CScreen::mainLoop();
    if (isChooseItem && prepareScrItemIcon) prepareScrItemIcon->mainLoop();
}

void PrepareScr::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerPressed(x, y, pointer);
}

void PrepareScr::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerReleased(x, y, pointer);
    // An open chooser takes each release, wherever it lands, so the map, item bar and chat behind
    // it can't react.
    if (isChooseItem) {
        if (prepareScrItemIcon) prepareScrItemIcon->onPointerReleased(x, y, pointer);
        return;
    }
    auto inside = [&](int32_t rx, int32_t ry, int32_t rw, int32_t rh) {
        return x >= rx && x <= rx + rw && y >= ry && y <= ry + rh;
    };
    if (inside(xPaintMap - 38, yPaintMap - 23, 76, 46)) {
        // A guest's touch on the map picture is used up without effect, since only the owner
        // selects maps.
        if (isOwner()) doSelectMap();
        return;
    }
    // This box reaches 10 pixels beyond the bar to the left and above, so a near miss still counts
    // as touching it, but a slot is selected only from the inner box.
    if (inside(x_item - 10, y_item - 10, 300, 50)) {
        isTouchItem = true;
        if (CCanvas::isDoubleClick) {
            isChooseItem = true;
            left = nullptr;
            center = nullptr;
        }
        if (inside(x_item, y_item, 300, 50)) {
            // Slots are 20-pixel cells numbered in rows of four. A touch 45 right and 25 down is
            // column 2, row 1, so slot 6; when the player has no slot of that number the selection
            // becomes -1.
            const int32_t slot = (x - x_item) / 20 + ((y - y_item) / 20) * 4;
            selectedItem = slot < numCurItemSlot ? slot : -1;
        }
        return;
    }
    isTouchItem = false;
    if (inside(30, 0, 50, 50) && tfChat) tfChat->doChangeToTextBox();
}

void PrepareScr::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerDragged(x, y, pointer);
    if (isChooseItem && prepareScrItemIcon) prepareScrItemIcon->onPointerDragged(x, y, pointer);
}

// Works in two steps with the same command: with the chooser closed it only opens it, and with it
// open it puts the highlighted item into the selected slot.
void PrepareScr::doChooseItemEquip() {
    CRes::err("========================= doChooseItemEquip!!!! 0");
    // -1 is what a touch outside the available slots leaves in selectedItem, so nothing happens
    // without a selection.
    if (selectedItem < 0 || selectedItem >= static_cast<int32_t>(itemCur.size())) return;
    auto& slot = itemCur[static_cast<size_t>(selectedItem)];
    // A slot holding -1 can't be filled: the player is told to buy more bags and the chooser stays
    // shut.
    if (slot == -1) {
        CCanvas::startOKDlg(Language::buyMoreBag());
        return;
    }
    ShopItem::checkItemWhenChose(itemCur);
    const auto item = prepareScrItemIcon ? ShopItem::getI(prepareScrItemIcon->select) : nullptr;
    // An open chooser with nothing under its cursor, or with a passive item, stays open and the
    // slot keeps its content.
    if (!isChooseItem || !item || item->isPassive_Item) {
        isChooseItem = true;
        return;
    }
    if (item->num < 1 && !item->isFreeItem) {
        CCanvas::startOKDlg(Language::empty());
        return;
    }
    // The limit counts uses already made: with a maximum of 2 and 2 used, another is refused.
    if (item->numUsed >= item->nCurMaxUsed) {
        CCanvas::startOKDlg(Language::chicothe() + std::to_string(item->nCurMaxUsed) + Language::itemnay());
        return;
    }
    // `slot` is a reference into itemCur, so this line changes the equipment itself. It is reached
    // only after the stock and limit checks; a refusal leaves both the slot and the open chooser
    // as they were.
    slot = item->type;
    isChooseItem = false;
}
