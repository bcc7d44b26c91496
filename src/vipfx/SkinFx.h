#pragma once
// Skin packs: a VIP set drawn as pixel art. A skin pack ("SKR3") carries an atlas of replacement
// pictures for the five drawn outfit parts (gun, hat, armour, glasses, wings) per character class
// and animation frame, up to 22 layer images and a table of layer rows; each row is one animated
// element around the avatar (feet sprites, rings, side and orbiting sprites, above-head sprites,
// particle swarms) or in the battle world (the bullet trail, the muzzle flash, the explosion and
// the footprints of the set's owner).
//
// SkinFx is static only. VipFx is its one caller: the pack loader hands it every skin pack and
// keeps the finished SkinFx::Pack in its atlas record (VipFx::Atlas::skin), which owns it; the
// avatar, projectile and world hooks of VipFx delegate here for a skin set.
//
// File (big-endian): "SKR3"; u16 not interpreted; u8 chunk count n; n x {u8 id, i32 length}; the
// bodies in table order, each exactly its length. Chunk 0: u16 count + count x i16, the part
// table; 1: the atlas PNG; 6: 'F', 3, u8 m, then m rows of 27 bytes (u8 kind, u8 image, u8 flags,
// 12 x i16 parameters); 10..31: layer image id - 10 (PNG). A later chunk of an id wins.
//
// Animation runs on a 70 ms tick and the avatar's phase; nothing is stored per avatar. The world
// effects live in one fixed list of 160 entries, the oldest pushed out when it is full.
//
// Everything runs on the render thread: the parse on the caller's thread (the render thread, in
// the game), the textures in a posted task, the drawing and the world list during the frame.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gdx {
class Texture;
}
class Bullet;
class mGraphics;
class mImage;

class SkinFx {
public:
    // One layer row: [0] kind, [1] image number, [2] flags, [3..14] the twelve parameters.
    using Row = std::array<int32_t, 15>;

    // One loaded skin pack, owned by the atlas record that holds it.
    struct Pack {
        // The part table: class c, slot s, frame f at c * 252 + (s * 6 + f) * 6 holds
        // [sx, sy, w, h, ox, oy] of the atlas.
        std::vector<int16_t> tab;
        std::shared_ptr<mImage> atl;
        int32_t atlW = 0, atlH = 0;
        // Layer rows in file order (empty without a usable chunk 6).
        std::vector<Row> lop;
        // Layer images 0 .. k-1 and their sizes.
        std::vector<std::shared_ptr<mImage>> anh;
        std::vector<int32_t> aw, ah;
        // Every texture of the pack: 0 the atlas, i + 1 layer image i.
        std::vector<std::shared_ptr<gdx::Texture>> tex;
        // The decoded pixels of those textures.
        int64_t pixels = 0;

        // The number of layer images.
        int32_t k() const { return int32_t(anh.size()); }
        // The first row of a kind whose image exists, or null.
        const Row* layer(int32_t kind) const;
    };
    using Done = std::function<void(std::shared_ptr<Pack>)>;

    // A skin pack read from its bytes, its images not yet decoded.
    struct Parsed {
        std::vector<int16_t> tab;
        std::optional<std::vector<Row>> lop;
        // Image bytes by chunk id (1 and 10..31 used); empty when absent.
        std::array<std::vector<uint8_t>, 32> img;
        // The pixels of the images that will be decoded (the atlas and the run of layer images),
        // from their headers.
        int64_t pixels = 0;
    };

    // ---- Constants ------------------------------------------------------------------------------
    static constexpr int32_t TICK_MS = 70;
    static constexpr int32_t MAXW = 160;
    // Avatar sprite width and height for classes 0 to 13.
    static constexpr std::array<int32_t, 14> N6 = {24, 24, 24, 30, 24, 24, 29, 32, 24, 24, 32, 40, 32, 32};
    static constexpr std::array<int32_t, 14> N7 = {24, 24, 24, 32, 24, 24, 24, 32, 24, 24, 32, 32, 28, 28};
    // A quarter sine in 64 steps, scaled by 1024.
    static const std::array<int32_t, 65> SQ;
    // The wings' bob phases.
    static constexpr std::array<int32_t, 4> PHA = {0, 1, 2, 1};
    // Bounds of the counts that the drawing runs per avatar or projectile and frame (the swarm's
    // 24 particles and the 8 orbiters are the rows' own bounds): a pack beyond them is refused as a
    // malformed one. Layer rows: the sample skins have 21 and 1. Tail sprites of a trail: twice
    // the 48 positions a projectile records, the most that can show at a spacing of 1.
    static constexpr int32_t MAX_ROWS = 32;
    static constexpr int32_t MAX_TAIL = 96;

    // ---- Loading -----------------------------------------------------------------------------------
    // At least 9 bytes starting "SKR3".
    static bool isSkr(const std::vector<uint8_t>& bytes);
    // Parses the pack here and makes its textures in a task posted to the render thread, which ends
    // in done(pack). A malformed pack (or one beyond the bounds) is logged as a warning that starts
    // with `what` and dropped, one without part table or atlas dropped silently; done is never
    // called for either.
    static void load(const std::vector<uint8_t>& bytes, Done done, const std::string& what = "skin pack");
    // The chunks of a skin pack: nullopt when the part table or the atlas is missing; throws on a
    // malformed pack (a length past the end, a count past its chunk, an image that is no PNG) or
    // one beyond the bounds (rows, tail sprites, VipFx::MAX_PACK_PIXELS decoded pixels).
    static std::optional<Parsed> parse(const std::vector<uint8_t>& bytes);
    // Fills an empty pack with the textures and tables (render thread); throws when an image does not
    // decode, after releasing the textures it made.
    static void build(const Parsed& parsed, Pack& pack);
    // Releases every texture of the pack and drops its world effects.
    static void free(const std::shared_ptr<Pack>& pack);

    // ---- Avatar drawing ----------------------------------------------------------------------------
    // The animation tick: current milliseconds / 70, low 30 bits.
    static int32_t tick();
    // The replacement picture of outfit part `slot` (0 gun, 1 hat, 2 armour, 3 glasses, 4 wings),
    // feet at (x, y); look 2 is mirrored.
    static void part(mGraphics& g, const Pack* pack, int32_t cls, int32_t slot, int32_t frame, int32_t tick,
                     int32_t phase, int32_t x, int32_t y, int32_t look);
    // The layers of kinds 1 to 6 that belong to the back pass (front false) or the front pass.
    static void layers(mGraphics& g, const Pack* pack, int32_t cls, int32_t x, int32_t y, int32_t tick,
                       int32_t look, bool front, int32_t phase, int32_t unused);
    // The particle swarm of row r (kind 3).
    static void hat(mGraphics& g, const Pack& pack, const Row& row, int32_t r, int32_t cls, int32_t x,
                    int32_t y, int32_t tick, bool front, int32_t phase);

    // ---- Projectiles and the world -----------------------------------------------------------------
    // The bullet's trail and head from its recorded positions (kind 7).
    static void trail(mGraphics& g, const Pack* pack, const Bullet& b);
    // A muzzle flash (8), an explosion (9) or a footprint (10) at (x, y) in the world list.
    static void muzzle(const std::shared_ptr<Pack>& pack, int32_t x, int32_t y);
    static void boom(const std::shared_ptr<Pack>& pack, int32_t x, int32_t y);
    static void foot(const std::shared_ptr<Pack>& pack, int32_t x, int32_t y);
    // The stride of the footprint layer, at least 2; 0 without pack or footprint layer.
    static int32_t footStep(const Pack* pack);
    static void addWorld(const std::shared_ptr<Pack>& pack, int32_t kind, int32_t x, int32_t y);
    // Draws the world effects and drops those that have aged out.
    static void paintWorld(mGraphics& g);
    static void clearWorld();

    // World list: pack, kind, position and creation tick of each entry; nw entries in use.
    static std::array<std::shared_ptr<Pack>, MAXW> wp;
    static std::array<int32_t, MAXW> wl, wx, wy, wt;
    static int32_t nw;

    // ---- Primitives and arithmetic -----------------------------------------------------------------
    // The source rectangle at (dx, dy) top-left, mirrored or not; nothing unless it lies inside the
    // image.
    static void dan(mGraphics& g, const mImage* image, int32_t iw, int32_t ih, int32_t sx, int32_t sy,
                    int32_t sw, int32_t sh, int32_t dx, int32_t dy, bool mirror);
    static void danAnh(mGraphics& g, const Pack& pack, int32_t image, int32_t sx, int32_t sy, int32_t sw,
                       int32_t sh, int32_t dx, int32_t dy, bool mirror);
    // Sine of a in 256 steps per turn, times 1024.
    static int32_t sn(int32_t a);
    // Frame f of an n-frame cycle followed by `pause` idle frame times; -1 during the pause.
    static int32_t khung(int32_t t, int32_t phase, int32_t n, int32_t ticksPerFrame, int32_t pause);
    // The wings' bob phase 0, 1, 2, 1 at three ticks each.
    static int32_t nhip(int32_t t, int32_t phase);

    static void reset();

private:
    SkinFx() = default;
    // Draws frame f (fw x fh at source (fw * f, sy)) of a layer image centred on (cx, cy).
    static void centred(mGraphics& g, const Pack& pack, int32_t image, int32_t fw, int32_t fh, int32_t f,
                        int32_t cx, int32_t cy, bool mirror);
    static void drawRow(mGraphics& g, const Pack& pack, const Row& row, int32_t r, int32_t cls, int32_t x,
                        int32_t y, int32_t tick, int32_t look, bool front, int32_t phase);
};
