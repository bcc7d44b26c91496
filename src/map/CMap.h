#pragma once
// One tile of the battle terrain with its drawing: the pixel model (TerrainTile) plus the image it
// draws. A tile first draws the shared source image; after its first cut it owns an image made
// from its pixels, whose texture later cuts rewrite in place, only over the rectangle they changed.
// The class-wide part holds the ten hole masks and the spider-web tile of the pack "Hole".
//
// Render thread.

#include <array>
#include <cstdint>
#include <memory>

#include "map/HoleMasks.h"
#include "map/TerrainTile.h"

class mImage;
class mGraphics;

class CMap : public TerrainTile {
public:
    static constexpr int32_t HOLE_Proton = HoleMasks::HOLE_Proton;
    static constexpr int32_t HOLE_Ak = HoleMasks::HOLE_Ak;
    static constexpr int32_t HOLE_Small = HoleMasks::HOLE_Small;
    static constexpr int32_t HOLE_Cannon = HoleMasks::HOLE_Cannon;
    static constexpr int32_t HOLE_Rocket = HoleMasks::HOLE_Rocket;
    static constexpr int32_t HOLE_Range = HoleMasks::HOLE_Range;
    static constexpr int32_t HOLE_RANGCUA = HoleMasks::HOLE_RANGCUA;
    static constexpr int32_t HOLE_GRENADE = HoleMasks::HOLE_GRENADE;
    static constexpr int32_t HOLE_Smallest = HoleMasks::HOLE_Smallest;
    static constexpr int32_t HOLE_BigHole = HoleMasks::HOLE_BigHole;

    // A tile at (x, y); with an image it takes its pixels at once (createRGB), without one it stays
    // invisible and never land until createRGB gives it one.
    CMap(int32_t id, int32_t x, int32_t y, std::shared_ptr<mImage> image, bool isDestroy);
    ~CMap() override;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    // What is drawn: the source image, or after the first cut the tile's own image.
    std::shared_ptr<mImage> map;
    // `map` is the tile's own image, rewritten in place and disposed with the tile.
    bool ownTexture = false;

    // Gives the tile its image and pixels: a copy of the first sibling of the same id in the map
    // manager's tile list that holds pixels, else the image's own pixels. An image without texture
    // leaves the tile without pixels (logged).
    void createRGB(std::shared_ptr<mImage> image);
    // Cuts the hole of a bullet type centred at (x, y) with the class-wide masks.
    using TerrainTile::makeHole;
    bool makeHole(int32_t x, int32_t y, int32_t bulletType) { return makeHole(x, y, bulletType, holeIntMask); }

    // After a change: rewrites the changed rectangle of the own texture, or makes the own image.
    void update();
    // Draws the image with its top-left corner at (x, y).
    void paint(mGraphics& g) const;
    // Schedules the disposal of the own texture; the tile then owns nothing.
    void dispose();

    // The mask pictures, their pixels, and the spider-web tile; the setting to draw the terrain from
    // its pixels (kept for the settings screens).
    static std::array<std::shared_ptr<mImage>, HoleMasks::COUNT> holeIMask;
    static HoleMasks holeIntMask;
    static std::shared_ptr<mImage> MANGNHEN;
    static bool isDrawRGB;

    // Loads the web tile and the ten masks from the pack "Hole"; each mask is installed when its
    // picture arrives on the render thread.
    static void onInitCmap();
    static int32_t getHoleType(int32_t bulletType) { return HoleMasks::getHoleType(bulletType); }
    static int32_t getHoleW(int32_t bulletType) { return holeIntMask.getHoleW(bulletType); }
    static int32_t getHoleH(int32_t bulletType) { return holeIntMask.getHoleH(bulletType); }

    static void reset();
};
