#include "map/MM.h"

#include <algorithm>
#include <exception>
#include <string>

#include "CLib/Image.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "effect/Explosion.h"
#include "effect/SmokeManager.h"
#include "gdx/Application.h"
#include "gdx/Gdx.h"
#include "map/Background.h"
#include "map/CMap.h"
#include "map/MapFile.h"
#include "map/MapImage.h"
#include "item/TimeBomb.h"
#include "map/MapLayout.h"
#include "map/Terrain.h"
#include "model/CRes.h"
#include "model/IAction2.h"
#include "model/Language.h"
#include "network/GameService.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "screen/MenuScr.h"

int8_t MM::NUM_MAP = 0;
std::vector<std::string> MM::mapName;
std::vector<std::string> MM::mapFileName;
std::vector<std::shared_ptr<MapFile>> MM::mapFiles;
std::optional<std::vector<uint8_t>> MM::fullData;
std::vector<std::shared_ptr<CMap>> MM::maps;
TileColumns MM::landIndex;
std::vector<std::shared_ptr<MapImage>> MM::mapImages;
std::vector<HoleInfo> MM::vHoleInfo;
std::vector<int16_t> MM::undestroyTile;
int32_t MM::mapID = 0;
int32_t MM::mapWidth = 0;
int32_t MM::mapHeight = 0;
bool MM::isHaveWaterOrGlass = false;
int8_t MM::curWaterType = 0;
std::shared_ptr<Background> MM::background;
std::function<bool(int32_t, int32_t, int32_t, int32_t)> MM::deferHole;

namespace {

// Tile ids are signed bytes in map files and requests and an unsigned byte in the image answer:
// they match by their low 8 bits.
int32_t tileId(int32_t id) {
    return int8_t(id);
}

void startTraining() {
    if (!MenuScr::isTraining) return;
    MenuScr::isTraining = false;
    GameService::gI()->training(0);
}

}  // namespace

// --- Loading ----------------------------------------------------------------------------------------

void MM::createMap(int32_t id) {
    isHaveWaterOrGlass = false;
    CRes::out("=====================> Create map = " + std::to_string(id));
    mapID = id;
    const std::vector<uint8_t>* data = getDataByID(id);
    if (data == nullptr) return;
    count1 = count2 = 0;
    badImages_.clear();
    failedImages_ = 0;
    const auto layout = MapLayout::parse(*data);
    // A damaged map file builds no tiles, but the set-up still ends: the training is told and the
    // wait dialog closes, so the player is not left on the wait box.
    if (!layout) CRes::warn("MM: map " + std::to_string(id) + " has a damaged map file; no tiles built");
    if (layout) {
        mapWidth = layout->width;
        mapHeight = layout->height;
    }
    std::vector<int32_t> requested;
    for (size_t i = 0; layout && i < layout->tiles.size(); ++i) {
        const MapLayout::Entry& e = layout->tiles[i];
        std::shared_ptr<CMap> tile;
        if (auto cached = getImage(e.id)) {
            tile = std::make_shared<CMap>(e.id, e.x, e.y, std::make_shared<mImage>(cached->image),
                                          !isTileDestroy(e.id));
        } else {
            tile = std::make_shared<CMap>(e.id, e.x, e.y, nullptr, !isTileDestroy(e.id));
            if (std::find(requested.begin(), requested.end(), e.id) == requested.end()) {
                requested.push_back(e.id);
                GameService::gI()->getMaterialIcon(2, e.id, -1);
            }
        }
        tile->index = int32_t(i);
        addMap(std::move(tile));
    }
    count1 = int32_t(requested.size());
    startTraining();
    CRes::out("=====================> MapImage " + std::to_string(mapImages.size()));
    if (count1 == 0) CCanvas::endDlg();
}

void MM::addImage(int32_t id, const std::vector<uint8_t>& png, int32_t length) {
    const int32_t tid = tileId(id);
    std::weak_ptr<MM> self = weak_from_this();
    const auto handle =
        mImage::createImage(png, 0, length, IAction2::of([self, tid](const std::shared_ptr<Image>& image) {
                                auto decoded = std::make_shared<mImage>(image);
                                if (auto mm = self.lock()) {
                                    mm->onImage(tid, decoded);
                                } else {
                                    // The battle that asked is gone: the tiles and the cache still take it.
                                    MM().onImage(tid, decoded);
                                }
                            }));
    // The decoding calls back only when it succeeds. A check queued behind it on the render thread
    // (tasks run in order) finds a picture that never got its pixels.
    auto check = [self, tid, handle] {
        if (handle->image && handle->image->texture) return;
        if (auto mm = self.lock()) mm->onBadImage(tid);
    };
    if (gdx::Gdx::app)
        gdx::Gdx::app->postRunnable(std::move(check));
    else
        check();
}

void MM::onBadImage(int32_t id) {
    id = tileId(id);
    int32_t& tries = badImages_[id];
    if (++tries <= IMAGE_RETRIES) {
        CRes::warn("MM: tile image " + std::to_string(id) + " did not decode; asking again");
        GameService::gI()->getMaterialIcon(2, id, -1);
        return;
    }
    // Given up on it: its tiles stay empty, and the set-up ends with a word to the player.
    CRes::warn("MM: tile image " + std::to_string(id) + " did not decode; the map lacks it");
    ++failedImages_;
    imageSettled();
}

void MM::imageSettled() {
    count2 += 1;
    if (count2 != count1) return;
    CCanvas::endDlg();
    startTraining();
    if (failedImages_ > 0) CCanvas::startOKDlg(Language::mapImageFail());
}

void MM::onImage(int32_t id, const std::shared_ptr<mImage>& image) {
    id = tileId(id);
    for (const auto& tile : maps)
        if (tile->id == id) tile->createRGB(std::make_shared<mImage>(image->image));
    imageSettled();
    mapImages.push_back(std::make_shared<MapImage>(image, id));
    // Drop the oldest entries over the limit, but never one a tile of the current map draws: the
    // map would otherwise ask for it again at its next load while it is still in memory.
    const size_t limit = cacheLimit();
    for (auto it = mapImages.begin(); mapImages.size() > limit && it != mapImages.end();) {
        const int32_t entryId = (*it)->id;
        const bool drawn = std::any_of(maps.begin(), maps.end(), [&](const auto& t) {
            return t->id == entryId && t->map && t->map->image == (*it)->image->image;
        });
        it = drawn ? std::next(it) : mapImages.erase(it);
    }
    CRes::out("=====================> MapImage " + std::to_string(mapImages.size()));
}

// --- Land and holes ---------------------------------------------------------------------------------

bool MM::isLand(int32_t x, int32_t y) {
    return landIndex.isLand(maps, x, y);
}

void MM::makeHole(int32_t x, int32_t y, int8_t bulletType, int32_t extra) {
    if (deferHole && deferHole(x, y, bulletType, extra)) return;
    Terrain::cut(maps, x, y, bulletType, CMap::holeIntMask, vHoleInfo);
    // The time bombs check the ground under them on their next tick.
    GameScr::timeBombs.forEach([](TimeBomb& b) { b.isFall = true; });

    // The combatants standing in the hole rectangle are hurt (unless dead, or riding bullet 30) and
    // all of them check the ground under them again and report where they end up.
    const int32_t hw = CMap::getHoleW(bulletType), hh = CMap::getHoleH(bulletType);
    const int32_t left = x - hw / 2, top = y - hh / 2;
    for (const auto& p : PM::p) {
        if (!p || p->x < left || p->x >= left + hw || p->y < top || p->y >= top + hh) continue;
        if (p->getState() != CPlayer::PSTATE_DIE && p->bulletType != 30)
            p->activeHurt(x > p->x ? CPlayer::RIGHT : CPlayer::LEFT);
        p->isActiveFall = false;
        p->activeFallbyEx = true;
        p->chophepGuiUpdateXY = true;
    }
    // The spider boss hangs from a thread: its ground point drops to the new surface.
    for (const auto& p : PM::p) {
        if (!p || p->gun != 16) continue;
        while (!isLand(p->x, p->yPoint) && p->yPoint <= mapHeight) p->yPoint += 1;
    }
}

void MM::sendHoleReport() {
    GameService::gI()->holeInfo(vHoleInfo);
    vHoleInfo.clear();
}

bool MM::checkWaterBum(int32_t x, int32_t y, int8_t size) {
    const size_t live = GameScr::exs.size();
    if ((GameScr::curGRAPHIC_LEVEL == 2 && live >= 4) || (GameScr::curGRAPHIC_LEVEL == 1 && live > 6)) return true;
    if (curWaterType == WATER) {
        if (y < Background::waterY + 48) return false;
        switch (size) {
            case WATERBUM_BIG_THING:
                Explosion::create(x, y - 10, Explosion::WATER_BUM);
                Explosion::create(x + 12, y, Explosion::WATER_BUM);
                Explosion::create(x - 12, y, Explosion::WATER_BUM);
                return true;
            case WATERBUM_NORMAL_THING:
                Explosion::create(x, y - 5, Explosion::WATER_BUM);
                Explosion::create(x, y + 6, Explosion::WATER_BUM);
                return true;
            case WATERBUM_SMALL_THING:
                Explosion::create(x, y, Explosion::WATER_BUM);
                return true;
            default:
                return false;
        }
    }
    if (curWaterType != GLASS && curWaterType != GLASS_2) return false;
    if (y < Background::glassY) return false;
    // Flying shards: (vx from, vx to, vy from, vy to) per shard, r(a, b) drawing from a to b - 1.
    struct Shard {
        int32_t vx0, vx1, vy0, vy1;
    };
    static constexpr Shard kBig[] = {{-4, 4, -13, -11}, {-6, 6, -11, -9}, {-2, 2, -17, -15}};
    static constexpr Shard kNormal[] = {{-4, 4, -14, -12}, {-6, 6, -11, -9}};
    static constexpr Shard kSmall[] = {{-4, 4, -11, -9}};
    const Shard* first = nullptr;
    size_t count = 0;
    switch (size) {
        case WATERBUM_BIG_THING: first = kBig, count = 3; break;
        case WATERBUM_NORMAL_THING: first = kNormal, count = 2; break;
        case WATERBUM_SMALL_THING: first = kSmall, count = 1; break;
        default: return false;
    }
    const int8_t shard = curWaterType == GLASS ? 6 : 14;
    for (size_t i = 0; i < count; ++i) {
        const Shard& s = first[i];
        const int32_t vx = CRes::random(s.vx0, s.vx1), vy = CRes::random(s.vy0, s.vy1);
        if (GameScr::sm) GameScr::sm->addRock(x, y, vx, vy, shard);
    }
    return true;
}

// --- Tiles, drawing and background ------------------------------------------------------------------

void MM::addMap(std::shared_ptr<CMap> tile) {
    if (tile) maps.push_back(std::move(tile));
}

void MM::createBackGround() {
    Background::loadSharedImages();
    Background::waterY = mapHeight + 37 - mImage::heightOf(Background::water) - mImage::heightOf(Background::inWater);
    CRes::out("MM createBackGround have mapID = " + std::to_string(mapID));
    if (GameScr::curGRAPHIC_LEVEL == 2) return;
    const auto entry = std::find_if(mapFiles.begin(), mapFiles.end(),
                                    [](const std::shared_ptr<MapFile>& f) { return f && f->mapID == mapID; });
    if (entry == mapFiles.end()) return;
    const MapFile& file = **entry;
    // -1 in any of the map's values keeps the theme's default.
    background = std::make_shared<Background>(int8_t(file.backGroundID & 0xFF));
    if (file.yBackGround != -1) background->yBackGr = file.yBackGround;
    if (file.yCloud != -1) background->yCloud = file.yCloud - 100;
    if (file.yWater != -1) Background::waterY += file.yWater;
    if (file.water_class != -1) {
        curWaterType = int8_t(file.water_class);
        isHaveWaterOrGlass = true;
    }
}

void MM::clearBackGround() {
    CRes::out("===================================> OnClear BG");
    background.reset();
}

void MM::update() {
    if (background) background->update();
    for (const auto& tile : maps) tile->update();
}

void MM::paint(mGraphics& g) {
    if (GameScr::cantSee) return;
    for (const auto& tile : maps) tile->paint(g);
}

void MM::paintBackGround(mGraphics& g) {
    if (GameScr::cantSee || !background) return;
    background->paint(g);
}

void MM::paintWater(mGraphics& g) {
    if (GameScr::cantSee) return;
    Background::drawWater(curWaterType, g);
}

void MM::clearMaps() {
    for (const auto& tile : maps) tile->dispose();
    maps.clear();
    vHoleInfo.clear();
}

void MM::onClearMap() {
    clearMaps();
}

// --- Lookups ----------------------------------------------------------------------------------------

const std::vector<uint8_t>* MM::getDataByID(int32_t id) {
    for (auto it = mapFiles.rbegin(); it != mapFiles.rend(); ++it) {
        if (*it && (*it)->mapID == id) return &(*it)->data;
    }
    return nullptr;
}

bool MM::isTileDestroy(int32_t id) {
    return std::find(undestroyTile.begin(), undestroyTile.end(), id) != undestroyTile.end();
}

bool MM::containsImage(int32_t id) {
    return getImage(id) != nullptr;
}

std::shared_ptr<mImage> MM::getImage(int32_t id) {
    id = tileId(id);
    for (const auto& e : mapImages)
        if (e->id == id) return e->image;
    return nullptr;
}

bool MM::isExistId(int32_t id) {
    return rgbMap(id) != nullptr;
}

const CMap* MM::rgbMap(int32_t id) {
    for (const auto& tile : maps)
        if (tile->id == id && tile->hasPixels()) return tile.get();
    return nullptr;
}

size_t MM::cacheLimit() {
    return GameScr::curGRAPHIC_LEVEL == 2 ? CACHE_LOW : CACHE;
}

void MM::reset() {
    NUM_MAP = 0;
    mapName.clear();
    mapFileName.clear();
    mapFiles.clear();
    fullData.reset();
    maps.clear();
    landIndex = TileColumns();
    mapImages.clear();
    vHoleInfo.clear();
    undestroyTile.clear();
    mapID = mapWidth = mapHeight = 0;
    isHaveWaterOrGlass = false;
    curWaterType = 0;
    background.reset();
    deferHole = nullptr;
    CMap::reset();
}
