/*
 * Shows gift notices that rise from near the bottom of the view, launched one at a time. Each
 * waits in GameScr::vGift with isFly false until updateAll() releases it; it then climbs 2 px per
 * tick and leaves the list after FLY_TICKS.
 */
#include "effect/GiftEffect.h"

#include "CLib/mGraphics.h"
#include "Equipment/Equip.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "model/Font.h"
#include "screen/GameScr.h"

GiftEffect::GiftEffect(std::string text, std::shared_ptr<Equip> equip)
    : text(std::move(text)), equip(std::move(equip)), xFly(CCanvas::width / 2), yFly(CCanvas::hieght - 50) {}

void GiftEffect::update() {
    if (!isFly || removed) return;
    ++tFly;
    yFly -= 2;
    if (tFly == FLY_TICKS) {
        tFly = 0;
        removed = true;
        GameScr::vGift.remove(this);
    }
}

void GiftEffect::paint(mGraphics& g) {
    if (!isFly || removed) return;
    // Adding the camera position turns the notice's screen position into a map position.
    Font::borderFont.drawString(g, text, xFly + Camera::x, yFly + Camera::y, Font::CENTER);
    if (!equip) return;
    const int32_t cx = Camera::x + CCanvas::width / 2;
    const int32_t cy = yFly + Camera::y + 17;
    g.setColor(0x3F6C9B);
    g.fillRoundRect(cx - 2, cy - 2, 20, 20, 4, 4, true);
    g.setColor(0xFFF584);
    g.fillRect(cx - 1, cy - 1, 18, 18, true);
    equip->drawIcon(g, cx, cy, false);
}

void GiftEffect::updateAll() {
    // The shared counter runs only while the list has entries; the longest-waiting notice goes
    // first.
    if (!GameScr::vGift.empty() && ++GameScr::tFly >= LAUNCH_TICKS) {
        if (auto waiting = GameScr::vGift.find([](const GiftEffect& e) { return !e.isFly; })) waiting->isFly = true;
        GameScr::tFly = 0;
    }
    GameScr::vGift.forEach([](GiftEffect& e) { e.update(); });
}

void GiftEffect::paintAll(mGraphics& g) {
    GameScr::vGift.forEach([&g](GiftEffect& e) { e.paint(g); });
}
