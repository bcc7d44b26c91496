#pragma once
// The map manager of a battle: the tiles of the current map (CMap), the map list of the values
// pack, the cache of decoded tile images, the land test, the hole cut with its side effects and
// the record of the holes for the hole report, the splash on water and glass, and the background
// and water layer of the current map. One map at a time, so almost all state is class-wide; the
// battle screen holds the instance (GameScr::mm) that counts the tile images of the current load.
//
// Render thread: the tile images arrive through callbacks the image layer runs there.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map/HoleInfo.h"
#include "map/TileColumns.h"

class Background;
class CMap;
class MapFile;
class MapImage;
class mGraphics;
class mImage;

class MM : public std::enable_shared_from_this<MM> {
public:
    // Splash sizes and water kinds.
    static constexpr int8_t WATERBUM_SMALL_THING = 0;
    static constexpr int8_t WATERBUM_NORMAL_THING = 1;
    static constexpr int8_t WATERBUM_BIG_THING = 2;
    static constexpr int8_t WATER = 0;
    static constexpr int8_t GLASS = 1;
    static constexpr int8_t GLASS_2 = 2;
    // Tile images the cache keeps: at graphics level 2 (low), and at the other levels.
    static constexpr size_t CACHE_LOW = 5;
    static constexpr size_t CACHE = 30;

    // The map list of the values pack: count, names and preview picture names by list position.
    static int8_t NUM_MAP;
    static std::vector<std::string> mapName;
    static std::vector<std::string> mapFileName;
    // The map files of the last values pack read; lookups take the last match.
    static std::vector<std::shared_ptr<MapFile>> mapFiles;
    // The cached "tiledata2" record, kept and not read.
    static std::optional<std::vector<uint8_t>> fullData;

    // The tiles of the current map in map-file order, then tiles added during the battle (webs).
    static std::vector<std::shared_ptr<CMap>> maps;
    // The land test's column index over maps.
    static TileColumns landIndex;
    // The tile-image cache, oldest first; it lives for the whole run.
    static std::vector<std::shared_ptr<MapImage>> mapImages;
    // The holes cut since the last hole report.
    static std::vector<HoleInfo> vHoleInfo;
    // The ids of the tiles that holes cannot destroy (message 92).
    static std::vector<int16_t> undestroyTile;

    // The current map: id and size in pixels, and the water or glass at its bottom (kind 0 water,
    // 1 glass, 2 second glass).
    static int32_t mapID;
    static int32_t mapWidth;
    static int32_t mapHeight;
    static bool isHaveWaterOrGlass;
    static int8_t curWaterType;
    // The background of the current map, or none.
    static std::shared_ptr<Background> background;

    // The shot prediction holds back the holes of its own predicted shot: when set and it accepts a
    // hole, makeHole cuts nothing (the prediction replays the hole later).
    static std::function<bool(int32_t x, int32_t y, int32_t bulletType, int32_t extra)> deferHole;

    // Distinct tile images requested by the current load, and images received since it began.
    int32_t count1 = 0;
    int32_t count2 = 0;

    // Loads map `id` of the map list: builds its tiles from the cached images and requests the
    // missing ones (command 126, type 2). A missing id or a damaged map file builds nothing.
    void createMap(int32_t id);
    // A tile image arrived (message 126, type 2): decoded on the render thread, then given to every
    // tile of that id and kept in the cache. Ids match by their low 8 bits. The arrival counts for
    // this manager while it lives (the battle screen owns it through a std::shared_ptr).
    void addImage(int32_t id, const std::vector<uint8_t>& png, int32_t length);
    // The decoded image of that arrival (what addImage's decoding hands on).
    void onImage(int32_t id, const std::shared_ptr<mImage>& image);
    // An arrival that did not decode: asked for again up to IMAGE_RETRIES times, then given up, so
    // that the set-up still ends (with a message to the player).
    void onBadImage(int32_t id);
    static constexpr int32_t IMAGE_RETRIES = 3;

    // Whether map point (x, y) is land in some tile.
    static bool isLand(int32_t x, int32_t y);
    // Cuts the hole of a bullet type centred at (x, y) into every destructible tile it touches,
    // records it, and shakes loose the combatants standing in it.
    static void makeHole(int32_t x, int32_t y, int8_t bulletType, int32_t extra);
    // A splash of `size` (0 small, 1 normal, 2 big) at a point on the water or glass surface; true
    // when one was made or the effect cap skipped it.
    static bool checkWaterBum(int32_t x, int32_t y, int8_t size);
    // Sends the holes recorded since the last report (command -92) and forgets them.
    static void sendHoleReport();

    static void addMap(std::shared_ptr<CMap> tile);
    static void createBackGround();
    static void clearBackGround();
    // Once per frame: the background's update, then each tile's texture refresh.
    static void update();
    static void paint(mGraphics& g);
    static void paintBackGround(mGraphics& g);
    static void paintWater(mGraphics& g);
    // Disposes every tile and empties the tile list (and the holes not reported).
    static void clearMaps();
    static void onClearMap();

    // The map-file bytes of the last entry with that id, or null.
    static const std::vector<uint8_t>* getDataByID(int32_t id);
    static bool isTileDestroy(int32_t id);
    static bool containsImage(int32_t id);
    // The image of the first cache entry with that id, or none.
    static std::shared_ptr<mImage> getImage(int32_t id);
    // Whether a tile of that id in the tile list holds pixels, and the first such tile.
    static bool isExistId(int32_t id);
    static const CMap* rgbMap(int32_t id);
    // The cache limit of the current graphics level.
    static size_t cacheLimit();

    static void reset();

private:
    // One more tile image of the current load has arrived or been given up; the last one ends the
    // set-up.
    void imageSettled();

    // Failed decodes of the current load by tile id, and the images given up.
    std::map<int32_t, int32_t> badImages_;
    int32_t failedImages_ = 0;
};
