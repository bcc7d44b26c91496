#pragma once
// The VIP cosmetic effects: sets 0 to 999, each described by an effect pack that the server sends on
// demand. An avatar shows set k when its outfit's wings slot holds the piece 1000 + k.
//
// VipFx keeps, all in statics (the class is never instantiated):
// - the VIP index that rides at the end of the equipment data pack: which sets exist and the
//   CRC-32 of each set's current pack, the base pack of generic sprites and the VIP item icons;
// - the fetch and the cache: a pack is read from the record store ("vip_" + set) when its CRC-32
//   matches the index, else asked of the server (-67) at most once per 15 s per set; at most KEEP
//   packs stay loaded beyond those used in the last 10 s;
// - the "VPK" pack decoder (a JSON description and an atlas of named animated elements, optionally
//   a costume image) and the drawing primitives the effects are built from: an element's frame, and
//   base-pack sprites drawn at a size, stretched or as a glow;
// - the world particles of battles (muzzle bursts, ribbons and trails, explosions, footprints) in
//   one pool that the battle screen advances and draws once per rendered frame;
// - the hooks the projectiles, combatants, outfits, item icons and the battle screen call.
//
// Everything runs on the render thread. A pack is parsed on the calling thread; its textures are
// made in a task posted to the render thread, so a pack is usable from the next frame on.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/JavaRandom.h"
#include "gdx/JsonValue.h"
#include "gdx/TextureRegion.h"
#include "vipfx/SkinFx.h"

namespace codec {
class DataInputStream;
}
namespace gdx {
class Pixmap;
class Texture;
}  // namespace gdx
class Bullet;
class CPlayer;
class PlayerEquip;
class mGraphics;
class mImage;

class VipFx {
public:
    // ---- Numbers of the sets and icons ----------------------------------------------------------
    // Equipment id of set 0 in the wings slot; set = id - MARKER.
    static constexpr int32_t MARKER = 1000;
    static constexpr int32_t MAXSET = 1000;
    // Icon number of the first VIP item icon.
    static constexpr int32_t ICON = 2000;
    // Loaded packs kept before eviction starts.
    static constexpr int32_t KEEP = 16;
    // A set is asked for (record store or server) at most once per RETRY_MS; a loaded pack may be
    // evicted once it has been idle for more than IDLE_MS.
    static constexpr int64_t RETRY_MS = 15000;
    static constexpr int64_t IDLE_MS = 10000;
    // The largest pack accepted from the server or the record store. The sample packs are a few
    // tens of kilobytes; an atlas at the image cap compresses far below this.
    static constexpr size_t MAX_PACK_BYTES = 4u << 20;

    // ---- Bounds of a pack ----------------------------------------------------------------------
    // A pack comes from the server, which the client does not trust to be sane: a count that the
    // drawing loops run per avatar and per frame, or images that would hold a large part of the
    // memory, could freeze or exhaust the client, and a pack is kept in the record store, so the
    // harm would come back at every start. A pack beyond these bounds is refused as a malformed
    // one (logged, never installed, tried again after RETRY_MS). The sample sets stay well inside.
    //
    // Orbs ("orbN"; the samples have 5, the default is 6) and rising particles ("rise"."n"; the
    // samples have 6 and 12, the default is 14): 0 to these.
    static constexpr int32_t MAX_ORBS = 16;
    static constexpr int32_t MAX_RISE = 32;
    // Frames per second of an element (the samples run at 4 to 8), either way.
    static constexpr float MAX_FPS = 240;
    // Head heights of the base pack's "hgt" (25 to 27 by default), game units.
    static constexpr float MAX_HEAD = 64;
    // Decoded pixels of one pack: the "VPK" atlas at its power-of-two size with the costume, or a
    // skin pack's atlas and layer images (a sample skin holds 0.35 million).
    static constexpr int64_t MAX_PACK_PIXELS = int64_t{2} << 20;
    // Decoded pixels of every pack held at once (the loaded sets and the base pack): a battle of
    // eight sets at the bound of one pack, and the base pack. Idle packs make room first.
    static constexpr int64_t MAX_HELD_PIXELS = 9 * MAX_PACK_PIXELS;
    // The pixels of an image of w × h as a pack's count takes them: a header may name sides up to
    // 2^32, whose product a 64-bit count cannot hold, so a side past the budget of a whole pack
    // counts as just past that budget.
    static int64_t imagePixels(int64_t w, int64_t h) {
        return w > MAX_PACK_PIXELS || h > MAX_PACK_PIXELS ? MAX_PACK_PIXELS + 1 : w * h;
    }
    // The largest side, in device pixels, of an element or sprite drawn from a pack: a larger one
    // (a scale or an "A" out of all proportion, a size that is not a number) is not drawn.
    static constexpr float MAX_DRAWN_SIDE = 2048;

    // ---- One decoded pack ---------------------------------------------------------------------
    // One animated element: a region and a pivot (atlas pixels from the frame's top-left) per frame.
    struct Elem {
        std::vector<gdx::TextureRegion> fr;
        std::vector<float> px, py;
        float fps = 8;
    };
    // Pose rows by class, then by animation frame; an empty row is absent.
    using PoseTable = std::vector<std::vector<std::vector<float>>>;
    // Costume rectangles [sx, sy, w, h, dx, dy] by class, outfit part and frame; empty when absent.
    using CosTable = std::vector<std::vector<std::vector<std::vector<int16_t>>>>;

    // A decoded pack with its parameters at their defaults until the description sets them.
    // Owned by its cache slot (or by `base`); only the render thread touches it.
    struct Atlas {
        std::shared_ptr<gdx::Texture> tex;
        // Atlas pixels per game unit.
        float A = 3;
        std::map<std::string, Elem> el;
        // The parameter object "p", kept for later lookups ("hgt"); absent when the pack has none.
        std::optional<gdx::JsonValue> p;
        std::shared_ptr<mImage> cosImg;
        std::optional<CosTable> cos;
        std::optional<PoseTable> pose;

        // Avatar layers.
        int32_t aura = -1;
        int32_t pill = -1;
        std::vector<int32_t> orb;
        std::string orbK = "dot";
        int32_t orbN = 6;
        std::string riseK = "ember";
        std::vector<int32_t> riseC;
        int32_t riseN = 14;
        float riseH = 34;
        float riseSpread = 16;
        bool riseDown = false;
        float wingOx = 3;
        float wingOy = 0.56f;
        float wingAmp = 8;
        float wingFreq = 1;
        float farScale = 0.8f;
        float wingScale = 1;
        int32_t farTint = 0x8C8C8C;
        float headOy = -2;
        bool worn = false;
        float petOx = -18;
        float petOy = 2;
        float petBob = 1.6f;
        float petFreq = 0.85f;
        // Battle colours: white whether or not the description has a "battle" object.
        int32_t glowCol = 0xFFFFFF;
        int32_t coreCol = 0xFFFFFF;
        int32_t ringCol = 0xFFFFFF;
        std::vector<int32_t> rib;
        std::vector<int32_t> trailC;
        std::vector<int32_t> spark;
        std::string trailK = "ember";
        std::string boom = "fire";
        std::string foot = "dot";
        bool smoke = false;

        // A skin pack stands in for everything above when the set's pack is one.
        std::shared_ptr<SkinFx::Pack> skin;
        // The decoded pixels the pack holds (its textures, or its skin pack's).
        int64_t pixels = 0;
    };
    // The completion of a pack load, called on the render thread with the finished pack.
    using Done = std::function<void(std::shared_ptr<Atlas>)>;

    // A "VPK" pack split into its parts, checked but not yet turned into textures.
    struct Parsed {
        gdx::JsonValue desc;
        std::vector<uint8_t> atlasPng;
        std::vector<uint8_t> costumePng;  // empty when the pack has no costume, or unused
        // The pixels the textures will hold, from the images' headers.
        int64_t pixels = 0;
    };

    // ---- The index, the fetch and the cache ------------------------------------------------------
    static std::array<bool, MAXSET> has;
    static std::array<int32_t, MAXSET> crcOf;
    static std::array<std::shared_ptr<Atlas>, MAXSET> packs;
    static std::array<int64_t, MAXSET> askedAt;
    static std::array<int64_t, MAXSET> usedAt;
    static std::shared_ptr<Atlas> base;
    static std::vector<gdx::TextureRegion> icons;
    // Head-top height above the feet per character class.
    static std::array<float, 10> hgt;

    // Reads the VIP index at the stream's position (the rest of the equipment data pack).
    static void readIndex(codec::DataInputStream& in);
    // The loaded pack of a set; starts a load from the record store or a request when there is none.
    static std::shared_ptr<Atlas> pack(int32_t set);
    // A pack delivered by the server (-67).
    static void onPack(int32_t set, std::vector<uint8_t> bytes);
    // Stores a decoded pack in its slot and evicts idle packs while more than KEEP are loaded.
    static void put(int32_t set, std::shared_ptr<Atlas> atlas);
    // Releases the textures of a pack.
    static void free(const std::shared_ptr<Atlas>& atlas);
    // The decoded pixels of every pack held (the loaded sets and the base pack).
    static int64_t heldPixels();
    // CRC-32 (zlib's) of the bytes, as a signed 32-bit value.
    static int32_t crc(const std::vector<uint8_t>& bytes);
    // The set an outfit shows, or -1.
    static int32_t setOf(const PlayerEquip* outfit);
    // Draws the VIP item icon of an icon number of 2000 or more in the 16 x 16 cell at (x, y).
    static bool drawIcon(mGraphics& g, int32_t icon, int32_t x, int32_t y);
    // The record-store name of a set's pack.
    static std::string recordName(int32_t set);

    // ---- Packs ----------------------------------------------------------------------------------
    // Decodes a pack and hands it to `done` on the render thread; never calls it for a pack that
    // fails (an unknown magic is ignored silently, anything else malformed or beyond the bounds is
    // logged as a warning that starts with `what`).
    static void loadAtlas(const std::vector<uint8_t>& bytes, Done done, const std::string& what = "VIP pack");
    // The parts of a "VPK" pack: nullopt for another magic; throws on a malformed pack or one whose
    // images would decode to more than MAX_PACK_PIXELS.
    static std::optional<Parsed> parse(const std::vector<uint8_t>& bytes);
    // The pack's textures and record (render thread); throws on a bad element or parameter, after
    // releasing whatever textures it made.
    static std::shared_ptr<Atlas> build(const Parsed& parsed);
    // Fills the parameters of an atlas from its "p".
    static void decode(Atlas& atlas);
    static int32_t col(const gdx::JsonValue* object, const char* key, int32_t def);
    static std::optional<std::vector<int32_t>> cols(const gdx::JsonValue* object, const char* key);
    static CosTable parseCos(const gdx::JsonValue& array);
    static std::optional<PoseTable> parsePose(const gdx::JsonValue* array);
    static const std::vector<float>* poseOf(const Atlas& atlas, const PlayerEquip& outfit, int32_t frame);
    // A copy whose sides are powers of two (the pixmap itself when they already are).
    static gdx::Pixmap potPixmap(gdx::Pixmap pixmap);

    // ---- Drawing primitives (inside mGraphics::fxBegin ... fxEnd; game units, degrees, 0xRRGGBB) ---
    static void sprite(mGraphics& g, const Atlas* atlas, const std::string& name, int32_t frame, float x,
                       float y, float scale, float rotation, bool flip, int32_t colour, float alpha);
    static void dot(mGraphics& g, const std::string& name, float x, float y, float size, float rotation,
                    int32_t colour, float alpha);
    static void stretch(mGraphics& g, const std::string& name, float x, float y, float width, float height,
                        float rotation, int32_t colour, float alpha);
    static void glow(mGraphics& g, float x, float y, float radius, int32_t colour, float alpha);
    // The frame of an element's `frames` that index k shows (wraps both ways).
    static int32_t frameIndex(int32_t k, int32_t frames);

    // ---- World particles (VipFxParticles.cpp) --------------------------------------------------
    // One pool of parallel arrays shared by every battle of the run, live entries packed at 0..np-1
    // in the order they were added. Battle-world units; seconds; degrees; 0xRRGGBB colours.
    static constexpr int32_t MAXP = 900;
    static constexpr int8_t K_EMBER = 1, K_SPARK = 2, K_FLASH = 3, K_RING = 4, K_SMOKE = 5, K_PUFF = 6,
                            K_SHARD = 7, K_STAR = 8, K_RAYS = 9, K_SPIKE = 10, K_SPRITE = 11, K_FOOT = 12,
                            K_BOLT = 13;
    static std::array<int8_t, MAXP> kind;
    static std::array<float, MAXP> px, py, vx, vy, life, age, size, grow, rot, vr, grav;
    // Colour and halo colour (-1 for none).
    static std::array<int32_t, MAXP> pc, pc2;
    // Base-pack sprite of kinds 11 and 12; empty for none.
    static std::array<std::string, MAXP> SPR;
    static int32_t np;
    // Effect-clock time of the previous frame, -1 before the first.
    static float lastT;
    // The halo colour stamped on every particle added from now on.
    static int32_t halo;
    // The random source of the effects; tests seed it.
    static java::Random rng;

    // Adds one particle; silently dropped while the pool is full.
    static void add(int32_t k, float x, float y, float dx, float dy, float lifetime, float sz, int32_t colour,
                    float gravity = 0, float growth = 0, float rotation = 0, float spin = 0,
                    std::string_view sprite = {});
    // Draws particle i (inside an effect block).
    static void drawP(mGraphics& g, int32_t i);
    // Empties the pool. Nothing in the game calls it: particles die of age only.
    static void clearWorld();
    // a + (b - a) x a uniform value in [0, 1).
    static float rnd(float a, float b);
    // A uniformly chosen colour of the list, white for an empty list.
    static int32_t pick(const std::vector<int32_t>& list);

    // ---- Numbers -----------------------------------------------------------------------------
    static constexpr float TAU = 6.28318530717958647692f;
    // The effect clock in seconds.
    static float now();
    // A stable value in [0, 1) for a pair of integers.
    static float hash(int32_t a, int32_t b);
    static float sin(float radians);
    static float cos(float radians);

    // ---- Hooks ---------------------------------------------------------------------------------
    // Footprints of a moving combatant, once per drawn frame; `onGround` is false while it flies or
    // jumps.
    static void step(CPlayer& who, int32_t x, int32_t y, bool onGround);
    // The layers behind and in front of an avatar; the one behind is what starts a set's fetch.
    static void paintBack(mGraphics& g, const PlayerEquip& outfit, int32_t look, int32_t frame, int32_t x,
                          int32_t y);
    static void paintFront(mGraphics& g, const PlayerEquip& outfit, int32_t look, int32_t frame, int32_t x,
                           int32_t y);
    // Draws an outfit slot as a VIP part when the outfit's set replaces it; true when the slot's own
    // picture must not be drawn (a costume without a row for the slot hides it).
    static bool part(mGraphics& g, const PlayerEquip& outfit, int32_t slot, int32_t look, int32_t frame,
                     int32_t x, int32_t y);

    // ---- Avatar layers (game units; (x, y) is the avatar's foot point) ------------------------------
    // Character sprite cell of classes 0 to 9 (24 for any other class).
    static constexpr std::array<int32_t, 10> CW = {24, 24, 24, 30, 24, 24, 29, 32, 24, 24};
    static constexpr std::array<int32_t, 10> CH = {24, 24, 24, 32, 24, 24, 24, 32, 24, 24};
    // Aura palettes of levels 1 to 7: deep, main, light.
    static constexpr std::array<std::array<int32_t, 3>, 7> AURA = {{{0xC0208C, 0xFF4FD8, 0xFFD0F4},
                                                                    {0xB0100A, 0xFF3A1C, 0xFFC090},
                                                                    {0x1050C0, 0x48A8FF, 0xE0F6FF},
                                                                    {0x0A8050, 0x22E898, 0xD0FFEC},
                                                                    {0xB07000, 0xFFC428, 0xFFF4C0},
                                                                    {0xC04000, 0xFF8018, 0xFFE0A0},
                                                                    {0x7080B0, 0xC8D4FF, 0xFFFFFF}}};
    // The pixel-art aura of the outfit's level, the half of the pass (front or back) only.
    static void aura(mGraphics& g, const PlayerEquip& outfit, int32_t frame, int32_t x, int32_t y, bool front);
    // The orbs circling at (x, y): those behind the body or those in front.
    static void orbit(mGraphics& g, const Atlas& atlas, float x, float y, float t, bool front);
    // The particles rising (or falling) from the feet.
    static void rising(mGraphics& g, const Atlas& atlas, int32_t set, float x, float y, float t);
    // Head top (y) and hat centre (x) of an avatar, from its gun class and its hat's frame.
    static float headTop(const PlayerEquip& outfit, int32_t frame, int32_t y);
    static float headX(const PlayerEquip& outfit, int32_t frame, int32_t x, int32_t look);
    // A per-outfit byte that puts avatars of one skin out of phase.
    static int32_t h8(const PlayerEquip& outfit);
    // A filled rectangle in a colour (the aura's pixels).
    static void fillPx(mGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);
    // The effect clock of one avatar: now() offset by less than 3 s by the outfit's identity.
    static float clockOf(const PlayerEquip& outfit);
    // Projectile hooks (VipFxBullet.cpp). The shooter's set is looked up once per projectile
    // (vipSet -2 becomes -1, none, or the set); the answer is the set's loaded pack, never fetched.
    static Atlas* shooter(Bullet& b);
    static void bulletStep(Bullet& b);
    static void bulletUnder(mGraphics& g, Bullet& b);
    static void bulletOver(mGraphics& g, Bullet& b);
    static void bulletBoom(Bullet& b);
    // The battle's world layer, once per frame after the explosions.
    static void paintWorld(mGraphics& g);

    // How often each hook was entered since the last reset, so that the wiring from every caller
    // can be checked.
    enum class Hook {
        Step,
        PaintBack,
        PaintFront,
        Part,
        BulletStep,
        BulletUnder,
        BulletOver,
        BulletBoom,
        PaintWorld,
        Count
    };
    static std::array<uint32_t, size_t(Hook::Count)> reached;
    // Where the last projectile with a loaded set burst: its set and map point (set -1: none since
    // the last reset). A projectile can travel several steps in the frame it ends in, so its last
    // drawn point is not where its burst shows.
    struct Boom {
        int32_t set = -1;
        int32_t x = 0, y = 0;
    };
    static Boom lastBoom;

    static void reset();

private:
    // Completions started for an earlier index (a CRC since changed) are dropped: each load carries
    // the generation it was started in.
    static std::array<uint32_t, MAXSET> gen_;
    static uint32_t baseGen_;
    static uint32_t iconGen_;
    // The texture the icon regions cut.
    static std::shared_ptr<gdx::Texture> iconTex_;
    static int64_t t0_;

    // A signed 32-bit length and its bytes.
    static std::vector<uint8_t> readSized(codec::DataInputStream& in, const char* what);
    static void count(Hook h) { ++reached[size_t(h)]; }
    static void loadForSet(int32_t set, const std::vector<uint8_t>& bytes);
    static void installIcons(const std::vector<uint8_t>& png, uint32_t generation);
    static void evict(int32_t keep);
    // Evicts idle packs (as evict does) until `incoming` more pixels fit in MAX_HELD_PIXELS, the
    // pack `replaced` will release counted as gone; false when they still do not fit.
    static bool makeRoom(const std::shared_ptr<Atlas>& replaced, int64_t incoming, int32_t keep);
    // The least recently used pack idle for more than IDLE_MS, other than `keep`'s; -1 for none.
    static int32_t oldestIdle(int32_t keep);
    // Empties a slot for eviction: its next use fetches it again at once.
    static void dropSlot(int32_t set);
    // The head heights of a base pack's "hgt": all ten in range, or nothing.
    static std::optional<std::array<float, 10>> headHeights(const Atlas& base);
    // After a whole index: the records of sets it does not name go.
    static void removeUnnamedRecords(const std::array<bool, MAXSET>& named);
    // Sets whose packs came without an index entry, kept (stored and loaded) in arrival order; at
    // most KEEP, as many as the cache keeps beyond the sets in use.
    static std::vector<int32_t> strays_;
    // Posts a task to the render thread (runs it at once when no application runs).
    static void post(std::function<void()> task);
};
