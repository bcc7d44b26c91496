#pragma once
// The VIP cosmetic effects. It keeps the index reader the equipment pack calls, which leaves the
// index bytes unread, and the hooks the combatants and outfits call; no outfit holds a VIP set
// here, so the hooks draw nothing and leave the normal drawing to their callers. Render thread.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace codec {
class DataInputStream;
}
class Bullet;
class mGraphics;
class CPlayer;
class PlayerEquip;
class mGraphics;

class VipFx {
public:
    // Reads the VIP effect index that follows the bullet images of an equipment pack: here the
    // rest of the pack is taken as it stands.
    static void readIndex(codec::DataInputStream& in);
    // The index bytes of the last equipment pack that carried one.
    static std::optional<std::vector<uint8_t>> index;

    // Footprints of a moving combatant, once per drawn frame.
    static void step(CPlayer& who, int32_t x, int32_t y, bool onGround);
    // The layers behind and in front of an avatar.
    static void paintBack(mGraphics& g, const PlayerEquip& outfit, int32_t look, int32_t frame, int32_t x, int32_t y);
    static void paintFront(mGraphics& g, const PlayerEquip& outfit, int32_t look, int32_t frame, int32_t x, int32_t y);
    // Draws an outfit slot as a VIP part when the outfit's set replaces it; true when it drew.
    static bool part(mGraphics& g, const PlayerEquip& outfit, int32_t slot, int32_t look, int32_t frame, int32_t x,
                     int32_t y);
    // Draws the VIP icon of an icon number of 2000 or more; true when it drew.
    static bool drawIcon(mGraphics& g, int32_t icon, int32_t x, int32_t y);
    // A VIP effect pack arrived: kept by id until the effects are drawn from it.
    static void onPack(int16_t id, std::vector<uint8_t> bytes);
    static std::map<int16_t, std::vector<uint8_t>> packs;

    // Projectile hooks. The shooter's effect set is looked up once per projectile (vipSet -2 becomes
    // -1, none, or the set); every hook does nothing for a shooter without a set, and no sets are
    // loaded here, so they only settle that lookup.
    static void shooter(Bullet& b);
    static void bulletStep(Bullet& b);
    static void bulletUnder(mGraphics& g, Bullet& b);
    static void bulletOver(mGraphics& g, Bullet& b);
    static void bulletBoom(Bullet& b);

    static void reset();
};
