// VipFx: the VIP index, the fetch of a set's pack, the cache of decoded packs and the VIP item
// icons.

#include "vipfx/VipFx.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "CLib/Image.h"
#include "CLib/RMS.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "CLib/mSystem.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "codec/DataInputStream.h"
#include "gdx/Application.h"
#include "gdx/Gdx.h"
#include "gdx/Pixmap.h"
#include "gdx/Texture.h"
#include "model/CRes.h"
#include "network/GameService.h"

std::array<bool, VipFx::MAXSET> VipFx::has{};
std::array<int32_t, VipFx::MAXSET> VipFx::crcOf{};
std::array<std::shared_ptr<VipFx::Atlas>, VipFx::MAXSET> VipFx::packs;
std::array<int64_t, VipFx::MAXSET> VipFx::askedAt{};
std::array<int64_t, VipFx::MAXSET> VipFx::usedAt{};
std::shared_ptr<VipFx::Atlas> VipFx::base;
std::vector<gdx::TextureRegion> VipFx::icons;
std::array<float, 10> VipFx::hgt = {25, 25, 25, 27, 25, 26, 25, 27, 26, 25};
std::array<uint32_t, size_t(VipFx::Hook::Count)> VipFx::reached{};
VipFx::Boom VipFx::lastBoom{};
std::array<uint32_t, VipFx::MAXSET> VipFx::gen_{};
uint32_t VipFx::baseGen_ = 0;
uint32_t VipFx::iconGen_ = 0;
std::shared_ptr<gdx::Texture> VipFx::iconTex_;
std::vector<int32_t> VipFx::strays_;

namespace {

bool validSet(int32_t set) {
    return set >= 0 && set < VipFx::MAXSET;
}

}  // namespace

std::vector<uint8_t> VipFx::readSized(codec::DataInputStream& in, const char* what) {
    // A negative length or one past the bytes left fails before anything is allocated.
    const int32_t n = in.readInt();
    if (n < 0 || static_cast<size_t>(n) > in.available())
        throw std::runtime_error(std::string("bad length of ") + what);
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    in.readFully(bytes);
    return bytes;
}

std::string VipFx::recordName(int32_t set) {
    return "vip_" + std::to_string(set);
}

int32_t VipFx::crc(const std::vector<uint8_t>& bytes) {
    uLong c = crc32(0L, Z_NULL, 0);
    // zlib takes a 32-bit length: larger inputs go in slices.
    size_t off = 0;
    while (off < bytes.size()) {
        const size_t n = std::min<size_t>(bytes.size() - off, 1u << 30);
        c = crc32(c, bytes.data() + off, uInt(n));
        off += n;
    }
    return int32_t(uint32_t(c));
}

void VipFx::post(std::function<void()> task) {
    if (gdx::Gdx::app != nullptr)
        gdx::Gdx::app->postRunnable(std::move(task));
    else
        task();
}

void VipFx::readIndex(codec::DataInputStream& in) {
    if (in.available() < 2) return;
    if (uint8_t(in.readByte()) != 0x56) return;
    try {
        in.readByte();
        const auto basePack = readSized(in, "base pack");
        if (!basePack.empty()) {
            const uint32_t generation = ++baseGen_;
            loadAtlas(
                basePack,
                [generation](std::shared_ptr<Atlas> atlas) {
                    // A base pack of an index read since then is dropped.
                    if (generation != baseGen_ || !makeRoom(base, atlas->pixels, -1)) {
                        if (generation == baseGen_)
                            CRes::warn("VIP base pack refused: no room for its " +
                                       std::to_string(atlas->pixels) + " pixels among the packs in use");
                        free(atlas);
                        return;
                    }
                    if (base && base != atlas) free(base);
                    base = std::move(atlas);
                    if (const auto heights = headHeights(*base)) hgt = *heights;
                },
                "VIP base pack");
        }
        const auto strip = readSized(in, "icon strip");
        if (!strip.empty()) installIcons(strip, ++iconGen_);
        // Entries are read one by one, so that those before a cut stay in effect.
        const int32_t c = in.readShort();
        std::array<bool, MAXSET> named{};
        for (int32_t i = 0; i < c; ++i) {
            const int32_t set = in.readShort();
            const int32_t crc = in.readInt();
            in.readInt();  // the pack size, not interpreted
            if (!validSet(set)) continue;
            named[size_t(set)] = true;
            has[size_t(set)] = true;
            if (crc != crcOf[size_t(set)]) {
                // The set's pack changed: the old one goes, with its textures, and so does any load
                // still under way for it; the next use asks at once.
                if (packs[size_t(set)]) free(packs[size_t(set)]);
                packs[size_t(set)].reset();
                askedAt[size_t(set)] = 0;
                ++gen_[size_t(set)];
            }
            crcOf[size_t(set)] = crc;
        }
        // A whole index: the packs kept of the sets it no longer names go from the record store.
        // (An index cut short leaves every record, as it leaves every entry read before the cut.)
        removeUnnamedRecords(named);
    } catch (const std::exception& e) {
        CRes::warn(std::string("VipFx.readIndex: ") + e.what());
    }
}

std::optional<std::array<float, 10>> VipFx::headHeights(const Atlas& atlas) {
    if (!atlas.p) return std::nullopt;
    const gdx::JsonValue* h = atlas.p->get("hgt");
    if (!h || !h->isArray() || h->size() < 10) return std::nullopt;
    // The whole list is read before any of it is used: one bad entry leaves the heights as they
    // were. Only ten classes exist; further numbers are not used.
    std::array<float, 10> heights{};
    try {
        for (size_t c = 0; c < heights.size(); ++c) {
            const float v = h->get(int(c))->asFloat();
            if (!(v >= 0 && v <= MAX_HEAD))
                throw std::runtime_error("head height " + std::to_string(v) + " of class " +
                                         std::to_string(c) + " outside 0.." + std::to_string(int(MAX_HEAD)));
            heights[c] = v;
        }
    } catch (const std::exception& e) {
        CRes::warn(std::string("VIP base pack: head heights kept: ") + e.what());
        return std::nullopt;
    }
    return heights;
}

void VipFx::removeUnnamedRecords(const std::array<bool, MAXSET>& named) {
    for (const std::string& name : RMS::names()) {
        if (name.size() < 5 || name.compare(0, 4, "vip_") != 0 || name.size() > 7) continue;
        int32_t set = 0;
        for (size_t i = 4; i < name.size() && set >= 0; ++i)
            set = std::isdigit(static_cast<unsigned char>(name[i])) ? set * 10 + (name[i] - '0') : -1;
        // Only the names this class writes ("vip_" and the set in decimal without leading zeros).
        if (set < 0 || name != recordName(set) || named[size_t(set)]) continue;
        RMS::clearRMS(name);
    }
    // The packs kept without an entry either have an entry now or lost their record.
    strays_.clear();
}

void VipFx::installIcons(const std::vector<uint8_t>& png, uint32_t generation) {
    post([png, generation] {
        if (generation != iconGen_) return;
        try {
            auto tex = std::make_shared<gdx::Texture>(gdx::Pixmap::decodePng(png));
            tex->setFilter(gdx::TextureFilter::Nearest, gdx::TextureFilter::Nearest);
            const int s = tex->getWidth();
            if (s < 1) throw std::runtime_error("empty icon strip");
            std::vector<gdx::TextureRegion> cut;
            for (int k = 0; k < tex->getHeight() / s; ++k) {
                // The drawing camera is y-down: each region is flipped, as every image draw does.
                gdx::TextureRegion r(tex, 0, k * s, s, s);
                r.flip(false, true);
                cut.push_back(std::move(r));
            }
            if (iconTex_ && iconTex_ != tex) iconTex_->dispose();
            iconTex_ = std::move(tex);
            icons = std::move(cut);
        } catch (const std::exception& e) {
            CRes::warn(std::string("VipFx icon strip: ") + e.what());
        }
    });
}

std::shared_ptr<VipFx::Atlas> VipFx::pack(int32_t set) {
    if (!validSet(set) || !has[size_t(set)]) return nullptr;
    const size_t s = size_t(set);
    const int64_t now = mSystem::currentTimeMillis();
    if (packs[s]) {
        usedAt[s] = now;
        return packs[s];
    }
    if (askedAt[s] != 0 && now - askedAt[s] < RETRY_MS) return nullptr;
    askedAt[s] = now;
    std::optional<std::vector<uint8_t>> record;
    try {
        record = RMS::loadRMS(recordName(set));
    } catch (const std::exception&) {
        record.reset();
    }
    if (record && !record->empty() && record->size() <= MAX_PACK_BYTES && crc(*record) == crcOf[s]) {
        loadForSet(set, *record);
    } else {
        try {
            GameService::gI()->getVipPack(int16_t(set));
        } catch (const std::exception& e) {
            CRes::warn(std::string("getVipPack: ") + e.what());
        }
    }
    return nullptr;
}

void VipFx::loadForSet(int32_t set, const std::vector<uint8_t>& bytes) {
    const uint32_t generation = gen_[size_t(set)];
    const std::string what = "VIP pack of set " + std::to_string(set);
    loadAtlas(
        bytes,
        [set, generation, what](std::shared_ptr<Atlas> atlas) {
            // Started for a pack the index has since replaced: never installed.
            if (generation != gen_[size_t(set)]) {
                free(atlas);
                return;
            }
            if (!makeRoom(packs[size_t(set)], atlas->pixels, set)) {
                CRes::warn(what + " refused: no room for its " + std::to_string(atlas->pixels) +
                           " pixels among the packs in use");
                free(atlas);
                return;
            }
            put(set, std::move(atlas));
        },
        what);
}

void VipFx::onPack(int32_t set, std::vector<uint8_t> bytes) {
    if (!validSet(set) || bytes.empty()) return;
    if (bytes.size() > MAX_PACK_BYTES) {
        CRes::warn("VIP pack of set " + std::to_string(set) + " too large: " + std::to_string(bytes.size()));
        return;
    }
    // The pack is kept whether or not the index names the set or its CRC: once held, the set is
    // not asked for again. Packs of sets the index does not name are few: as many as the cache
    // keeps, and their records go with the next index.
    if (!has[size_t(set)] && std::find(strays_.begin(), strays_.end(), set) == strays_.end()) {
        if (strays_.size() >= size_t(KEEP)) {
            CRes::warn("VIP pack of set " + std::to_string(set) +
                       " dropped: the index does not name it and " + std::to_string(KEEP) +
                       " such packs are kept already");
            return;
        }
        strays_.push_back(set);
    }
    try {
        RMS::saveRMS(recordName(set), bytes);
    } catch (const std::exception& e) {
        CRes::warn(std::string("VIP pack not saved: ") + e.what());
    }
    loadForSet(set, bytes);
}

void VipFx::put(int32_t set, std::shared_ptr<Atlas> atlas) {
    if (!validSet(set)) return;
    const size_t s = size_t(set);
    auto old = std::move(packs[s]);
    packs[s] = std::move(atlas);
    usedAt[s] = mSystem::currentTimeMillis();
    if (old && old != packs[s]) free(old);
    evict(set);
}

void VipFx::evict(int32_t keep) {
    int32_t loaded =
        int32_t(std::count_if(packs.begin(), packs.end(), [](const auto& a) { return a != nullptr; }));
    while (loaded > KEEP) {
        const int32_t oldest = oldestIdle(keep);
        if (oldest < 0) return;
        dropSlot(oldest);
        --loaded;
    }
}

int32_t VipFx::oldestIdle(int32_t keep) {
    const int64_t now = mSystem::currentTimeMillis();
    int32_t oldest = -1;
    for (int32_t s = 0; s < MAXSET; ++s) {
        if (s == keep || !packs[size_t(s)] || now - usedAt[size_t(s)] <= IDLE_MS) continue;
        if (oldest < 0 || usedAt[size_t(s)] < usedAt[size_t(oldest)]) oldest = s;
    }
    return oldest;
}

void VipFx::dropSlot(int32_t set) {
    auto gone = std::move(packs[size_t(set)]);
    askedAt[size_t(set)] = 0;
    free(gone);
}

int64_t VipFx::heldPixels() {
    int64_t held = base ? base->pixels : 0;
    for (const auto& a : packs)
        if (a && a != base) held += a->pixels;
    return held;
}

bool VipFx::makeRoom(const std::shared_ptr<Atlas>& replaced, int64_t incoming, int32_t keep) {
    int64_t held = heldPixels() - (replaced ? replaced->pixels : 0);
    while (held + incoming > MAX_HELD_PIXELS) {
        const int32_t oldest = oldestIdle(keep);
        if (oldest < 0) return false;
        held -= packs[size_t(oldest)]->pixels;
        dropSlot(oldest);
    }
    return true;
}

void VipFx::free(const std::shared_ptr<Atlas>& atlas) {
    if (!atlas) return;
    if (atlas->skin) {
        SkinFx::free(atlas->skin);
        atlas->skin.reset();
    }
    try {
        if (atlas->tex) atlas->tex->dispose();
        if (atlas->cosImg && atlas->cosImg->image && atlas->cosImg->image->texture)
            atlas->cosImg->image->texture->dispose();
    } catch (...) {
        // Releasing a texture never stops the caller.
    }
}

int32_t VipFx::setOf(const PlayerEquip* outfit) {
    if (!outfit || !outfit->equips[4]) return -1;
    const int32_t set = outfit->equips[4]->id - MARKER;
    return validSet(set) ? set : -1;
}

bool VipFx::drawIcon(mGraphics& g, int32_t icon, int32_t x, int32_t y) {
    const int32_t k = icon - ICON;
    if (k < 0 || k >= int32_t(icons.size()) || !icons[size_t(k)].getTexture()) return false;
    const gdx::TextureRegion& r = icons[size_t(k)];
    const bool begun = g.fxBegin();
    const int32_t z = std::max(1, mGraphics::zoomLevel);
    const int32_t w = r.getRegionWidth();
    const int32_t sc = std::max(1, (16 * z) / w);
    const float o = float(16 * z - w * sc) * 0.5f / float(z);
    g.fxDraw(&r, float(x) + o, float(y) + o, 0, 0, float(sc), float(sc), 0, false, 1, 1, 1, 1);
    g.fxEnd(begun);
    return true;
}

void VipFx::reset() {
    has.fill(false);
    crcOf.fill(0);
    for (auto& a : packs) a.reset();
    askedAt.fill(0);
    usedAt.fill(0);
    base.reset();
    icons.clear();
    iconTex_.reset();
    hgt = {25, 25, 25, 27, 25, 26, 25, 27, 26, 25};
    reached.fill(0);
    lastBoom = {};
    strays_.clear();
    // Generations move on rather than restart, so that a load under way across a reset is dropped.
    for (auto& g : gen_) ++g;
    ++baseGen_;
    ++iconGen_;
    // The world particles and the effect clock start afresh.
    clearWorld();
    lastT = -1;
    halo = -1;
    t0_ = -1;
}
