/*
 * Runs the box-picking offer. start() stores the wrapped text and a countdown and enters pick
 * mode, showAll() enters result mode, and both end in show(), which sets the commands according to
 * isShow. A pick puts a waiting placeholder into the chosen slot and sends the box number;
 * setGiftByItemID() stores a prize in the slot of its id, replacing what was there. paint() also
 * records where the selected box lies, and the pick effect uses that position.
 */
#include "screen/LuckyGifrScreen.h"

#include <utility>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Explosion.h"
#include "model/CRes.h"
#include "model/CTime.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/LuckyGift.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "player/Boss.h"
#include "screen/GameScr.h"
#include "screen/RoomListScr2.h"

std::vector<std::string> LuckyGifrScreen::info;
std::unique_ptr<CTime> LuckyGifrScreen::time;

namespace {

constexpr int32_t CENTRE = mGraphics::HCENTER | mGraphics::VCENTER;
// Box codes of the gift request beyond the twelve boxes: the player is done.
constexpr int8_t DONE = static_cast<int8_t>(254);

}  // namespace

// Clears only the static offer data; the boxes, marks and mode belong to the instance and stay as
// they are.
void LuckyGifrScreen::reset() {
    info.clear();
    time.reset();
}

LuckyGifrScreen::LuckyGifrScreen() {
    nameCScreen = "LuckyGifrScreen";
    disW = CCanvas::width > 239 ? 50 : 40;
    // x is the centre of the first column, not its left edge. At width 320, disW is 50 and x =
    // (320 - 200) / 2 + 25 = 85, so the columns are centred at 85, 135, 185 and 235.
    x = (CCanvas::width - LINE * disW) / 2 + disW / 2;
    y = (CCanvas::width > CCanvas::hieght ? 40 : 70) + disW / 2;
    if (CCanvas::width <= 199) y = disW / 2 + 25;
    giftDelete.fill(0);
    cmdSelect = std::make_shared<Command>(Language::select(), IAction::of([this] { doSelect(); }));
    cmdDone = std::make_shared<Command>("Xong", IAction::of([this] { doDone(); }));
    cmdExit = std::make_shared<Command>(Language::exit(), IAction::of([this] { doExit(); }));
    if (!Boss::imagesLoaded) Boss::loadImages();
}

LuckyGifrScreen::~LuckyGifrScreen() = default;

void LuckyGifrScreen::start(int32_t seconds, const std::string& text) {
    info = Font::normalFont.splitFontBStrInLine(text, CCanvas::width - 80)
               .value_or(std::vector<std::string>{text});
    time = std::make_unique<CTime>();
    time->initTimeInterval(static_cast<int8_t>(seconds));
    time->resetTime();
    // Must be cleared before show(), which picks the command set by this flag.
    isShow = false;
    // "Thoát" leads back to the screen the boxes open over (the room).
    if (CCanvas::curScr && CCanvas::curScr.get() != this) lastSCreen = CCanvas::curScr;
    show();
}

void LuckyGifrScreen::showAll() {
    isShow = true;
    show();
}

void LuckyGifrScreen::show() {
    GameScr::exs.clear();
    giftDelete.fill(0);
    if (isShow) {
        left = center = nullptr;
        right = cmdExit;
    } else {
        for (const auto& gift : gifts) {
            if (!gift) continue;
            gift->isShow = false;
            gift->isWait = false;
        }
        center = cmdSelect;
        left = cmdDone;
        right = nullptr;
    }
    CScreen::show();
}

bool LuckyGifrScreen::setGiftByItemID(std::shared_ptr<LuckyGift> gift) {
    if (!gift || gift->id < 0 || gift->id >= BOXES) return false;
    // The index is read before the pointer moves: std::move is only a cast, and the parameter is
    // emptied inside the assignment.
    gifts[static_cast<size_t>(gift->id)] = std::move(gift);
    return true;
}

std::shared_ptr<LuckyGift> LuckyGifrScreen::getGiftByItemID(int32_t box) const {
    for (const auto& gift : gifts)
        if (gift && gift->id == box) return gift;
    return nullptr;
}

void LuckyGifrScreen::markOpened(int32_t box) {
    if (box >= 0 && box < BOXES) giftDelete[static_cast<size_t>(box)] = -1;
}

void LuckyGifrScreen::doSelect() {
    if (isDem) return;
    // The cooldown starts before the range check, so a press without a valid selection also blocks
    // the next ones until update() has counted it down.
    isDem = true;
    dem = 0;
    if (select < 0 || select >= BOXES) return;
    const auto slot = static_cast<size_t>(select);
    // An opened box sends no second request, but the effect below still plays on it.
    if (giftDelete[slot] != -1) {
        giftDelete[slot] = -1;
        auto gift = std::make_shared<LuckyGift>();
        gift->id = select;
        gift->isWait = true;
        gifts[slot] = gift;
        GameService::gI()->luckGift(static_cast<int8_t>(select));
    }
    Explosion::create(xSelect, ySelect, Explosion::TELEPORT);
}

void LuckyGifrScreen::doDone() {
    GameService::gI()->luckGift(DONE);
    // With both commands gone, the player can neither pick again nor report being done twice.
    left = center = nullptr;
}

void LuckyGifrScreen::doExit() {
    if (lastSCreen && lastSCreen.get() != this) {
        lastSCreen->show();
        return;
    }
    if (!CCanvas::roomListScr2) CCanvas::roomListScr2 = std::make_shared<RoomListScr2>();
    CCanvas::roomListScr2->show();
}

int32_t LuckyGifrScreen::boxAt(int32_t px, int32_t py) const {
    // Half a pitch is added because x and y are box centres. With disW 50, x 85 and y 65, a touch
    // at (140, 70) gives column 80 / 50 = 1 and row 30 / 50 = 0, so box 1.
    const int32_t row = (py - y + disW / 2) / disW;
    const int32_t column = (px - x + disW / 2) / disW;
    return row * LINE + column;
}

void LuckyGifrScreen::onPointerReleased(int32_t px, int32_t py, int32_t pointer) {
    CScreen::onPointerReleased(px, py, pointer);
    // Taps on the command bar belong to the commands.
    if (py >= CCanvas::hieght - cmdH) return;
    const int32_t index = boxAt(px, py);
    // Compared before select changes, so a double tap opens a box only if it was already selected.
    // center is null in result mode and after doDone().
    if (index == select && center && CCanvas::isDoubleClick) center->perform();
    if (index >= 0 && index < BOXES) select = index;
}

void LuckyGifrScreen::update() {
    if (isDem && ++dem >= PICK_COOLDOWN) {
        isDem = false;
        dem = 0;
    }
    if (time) {
        time->update();
        // Dropping the timer takes the countdown off the screen; nothing is sent to the server
        // here.
        if (CTime::seconds < 0) time.reset();
    }
    for (const auto& gift : gifts)
        if (gift) gift->update();
    Explosion::updateAll();
    CScreen::update();
}

void LuckyGifrScreen::paint(mGraphics& g) {
    paintDefaultBg(g);
    for (size_t i = 0; i < info.size(); ++i)
        Font::normalFont.drawString(g, info[i], CCanvas::width / 2, 5 + 20 * static_cast<int32_t>(i),
                                    Font::CENTER);
    if (time) time->paint(g);
    // Without the box image the highlight square falls back to 16 + 4 = 20 pixels.
    const int32_t side = (Boss::gift_1 && Boss::gift_1->image ? Boss::gift_1->image->getWidth() : 16) + 4;
    for (int32_t i = 0; i < BOXES; ++i) {
        const int32_t bx = x + i % LINE * disW, by = y + i / LINE * disW;
        if (i == select) {
            // Stored in result mode too, although the highlight square is left out there.
            xSelect = bx;
            ySelect = by;
            if (!isShow) {
                g.setColor(SELECT_COLOR);
                g.fillRect(bx - side / 2, by - side / 2, side, side, false);
            }
        }
        if (const auto& gift = gifts[static_cast<size_t>(i)])
            gift->paint(g, bx, by, disW);
        else
            g.drawImage(Boss::gift_1, bx, by, CENTRE, false);
    }
    const auto& me = TerrainMidlet::myInfo;
    Font::borderFont.drawString(g,
                                CRes::getMoneys(me ? me->xu : 0) + " " + Language::xu() + " - " +
                                    CRes::getMoneys(me ? me->luong : 0) + " " + Language::luong(),
                                5, CCanvas::hieght - cmdH - ITEM_HEIGHT - 20, Font::LEFT);
    Explosion::paintAll(g);
    CScreen::paint(g);
}
