/*
 * Looks pieces up in the shared catalogue, copies them into outfits and paints an outfit layer by
 * layer. A lookup goes from class to type to id and gives null as soon as one step finds nothing.
 * addGlassEquip must therefore run before outfits are built, or their slots stay empty. Painting
 * tolerates empty slots and offers each slot to VipFx before drawing the ordinary piece.
 */
#include "Equipment/PlayerEquip.h"

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "Equipment/EquipGlass.h"
#include "Equipment/TypeEquip.h"
#include "player/CPlayer.h"
#include "vipfx/VipFx.h"

std::shared_ptr<std::vector<std::shared_ptr<EquipGlass>>> PlayerEquip::playerData;
std::array<std::shared_ptr<mImage>, 10> PlayerEquip::bullets;
std::optional<std::vector<std::shared_ptr<mImage>>> PlayerEquip::imgData;

PlayerEquip::PlayerEquip(const Triples& ids) {
    for (size_t s = 0; s < equips.size(); ++s) {
        // The position of a triple decides the slot, and its numbers are class, type and id. An
        // unknown triple leaves the slot null.
        equips[s] = createEquip(int8_t(ids[s][0]), int8_t(ids[s][1]), ids[s][2]);
    }
}

void PlayerEquip::addGlassEquip(std::vector<std::shared_ptr<EquipGlass>> list) {
    // The new list replaces the old catalogue; outfits already built keep their own copies.
    playerData = std::make_shared<std::vector<std::shared_ptr<EquipGlass>>>(std::move(list));
}

std::shared_ptr<EquipGlass> PlayerEquip::getEquipGlass(int8_t glass) {
    if (!playerData) return nullptr;
    for (const auto& g : *playerData) {
        if (g && g->glassID == glass) return g;
    }
    return nullptr;
}

std::shared_ptr<Equip> PlayerEquip::getEquip(int8_t glass, int8_t type, int16_t id) {
    const auto g = getEquipGlass(glass);
    const auto t = g ? g->getType(type) : nullptr;
    auto e = t ? t->getEquip(id) : nullptr;
    // The class is written into the shared catalogue entry itself, so createEquip copies it along
    // with the rest.
    if (e) e->glass = glass;
    return e;
}

std::shared_ptr<Equip> PlayerEquip::createEquip(int8_t glass, int8_t type, int16_t id) {
    const auto entry = getEquip(glass, type, id);
    if (!entry) return nullptr;
    // The outfit gets its own object, so changing its bonuses or selection leaves the catalogue
    // entry alone. Bonuses and the database key are not copied and keep their defaults.
    auto e = std::make_shared<Equip>();
    e->glass = entry->glass;
    e->type = entry->type;
    e->id = entry->id;
    e->name = entry->name;
    e->x = entry->x;
    e->y = entry->y;
    e->w = entry->w;
    e->h = entry->h;
    e->dx = entry->dx;
    e->dy = entry->dy;
    e->level = entry->level;
    e->icon = entry->icon;
    e->bullet = entry->bullet;
    e->date = entry->date;
    e->xu = entry->xu;
    e->luong = entry->luong;
    e->index = entry->index;
    return e;
}

void PlayerEquip::reset() {
    playerData.reset();
    bullets = {};
    imgData.reset();
}

namespace {

void paintSlot(const PlayerEquip& outfit, int32_t slot, int32_t x, int32_t y, int32_t look, int32_t frame,
               mGraphics& g) {
    // A true result means the slot has been dealt with, and the ordinary layer is skipped.
    if (VipFx::part(g, outfit, slot, look, frame, x, y)) return;
    if (const auto& piece = outfit.equips[static_cast<size_t>(slot)]) piece->drawImage(g, look, frame, x, y);
}

}  // namespace

void PlayerEquip::paintGiap(int32_t x, int32_t y, int32_t look, int32_t frame, mGraphics& g) const {
    paintSlot(*this, 2, x, y, look, frame, g);
}

void PlayerEquip::paintNon(int32_t x, int32_t y, int32_t look, int32_t frame, mGraphics& g) const {
    paintSlot(*this, 1, x, y, look, frame, g);
}

void PlayerEquip::paintKinh(int32_t x, int32_t y, int32_t look, int32_t frame, mGraphics& g) const {
    paintSlot(*this, 3, x, y, look, frame, g);
}

void PlayerEquip::paintCanh(int32_t x, int32_t y, int32_t look, int32_t frame, mGraphics& g) const {
    paintSlot(*this, 4, x, y, look, frame, g);
}

void PlayerEquip::paintSung(int32_t x, int32_t y, int32_t look, int32_t frame, mGraphics& g) const {
    paintSlot(*this, 0, x, y, look, frame, g);
}

int32_t PlayerEquip::glassOf() const {
    for (const auto& piece : equips) {
        if (piece) return piece->glass;
    }
    // With no piece in any slot there is no class to go by, and paintFace then draws nothing.
    return -1;
}

void PlayerEquip::paintFace(int32_t x, int32_t y, int32_t look, int32_t frame, mGraphics& g) const {
    const int32_t glass = equips[0] ? equips[0]->glass : glassOf();
    if (glass < 0 || static_cast<size_t>(glass) >= CPlayer::pImg.size()) return;
    const auto& body = CPlayer::pImg[static_cast<size_t>(glass)];
    // The body accepts frames 0 to 9 but Equip::drawImage only 0 to 5, so from frame 6 the body
    // can appear without the ordinary pieces.
    if (!body || !body->image || frame < 0 || frame > 9) return;
    // The sheet is ten equal frames stacked vertically: a height of 320 gives frames of 32, and
    // frame 3 starts at y 96. A sheet under 10 pixels high gives 0 and is not drawn.
    const int32_t fh = body->image->getHeight() / 10;
    if (fh <= 0) return;
    g.drawRegion(body, 0, frame * fh, body->image->getWidth(), fh, look == CPlayer::RIGHT ? mGraphics::TRANS_MIRROR : 0,
                 x, y, mGraphics::HCENTER | mGraphics::BOTTOM, false);
}

void PlayerEquip::paint(mGraphics& g, int32_t look, int32_t frame, int32_t x, int32_t y) const {
    VipFx::paintBack(g, *this, look, frame, x, y);
    // The order of calls is the stacking order, later layers covering earlier ones: slots 0 and 4
    // lie behind the body, slots 1, 2 and 3 in front of it. Reordering the calls changes what
    // hides what.
    paintSung(x, y, look, frame, g);
    paintCanh(x, y, look, frame, g);
    paintFace(x, y, look, frame, g);
    paintNon(x, y, look, frame, g);
    paintGiap(x, y, look, frame, g);
    paintKinh(x, y, look, frame, g);
    VipFx::paintFront(g, *this, look, frame, x, y);
}
