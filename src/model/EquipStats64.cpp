/*
 * Keeps equipment values as 64-bit numbers in two tables filled from received messages, and copies
 * them onto the equipment objects. read updates REAL, keyed by a piece's dbKey, and then applyAll
 * pushes it to the owned pieces and refreshes the screens; readCatalog replaces CATALOG, keyed by
 * class, type and id, and updates the catalogue pieces as it goes. In each set of ten values the
 * first five are abilities and the last five their percentages. Each table has its own lock, and
 * compact and fmt turn values into display text.
 */
#include "model/EquipStats64.h"

#include <stdexcept>

#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "codec/DataInputStream.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/PlayerInfo.h"
#include "screen/EquipScreen.h"
#include "screen/Inventory.h"
#include "shop/ShopEquipment.h"

namespace {

// Bytes of one entry: key (4) + ten values (80), and class, type, id (4) + ten values.
constexpr size_t ENTRY_SIZE = 84;

// A count from a message: negative counts and counts of more entries than the payload holds are
// refused before anything changes.
int32_t readCount(codec::DataInputStream& in) {
    const int32_t n = in.readShort();
    // Three entries, for example, need 252 bytes. Since both entry layouts take 84 bytes, a count
    // that passes here cannot run out of data in the callers' loops.
    if (n < 0 || size_t(n) * ENTRY_SIZE > in.available()) {
        throw std::runtime_error("EquipStats64: bad entry count " + std::to_string(n));
    }
    return n;
}

EquipStats64::Values readValues(codec::DataInputStream& in) {
    EquipStats64::Values v{};
    for (auto& x : v) x = in.readLong();
    return v;
}

// A value that no longer fits the byte of the ordinary data.
bool beyondByte(const EquipStats64::Values& v) {
    for (int64_t x : v) {
        if (x > 127 || x < -128) return true;
    }
    return false;
}

}  // namespace

std::map<int32_t, EquipStats64::Values> EquipStats64::REAL;
std::map<std::string, EquipStats64::Values> EquipStats64::CATALOG;
// Recursive, as is catalogLock: readCatalog holds catalogLock while applyCatalog takes it again on
// the same thread.
std::recursive_mutex EquipStats64::realLock;
std::recursive_mutex EquipStats64::catalogLock;

void EquipStats64::read(codec::DataInputStream& in) {
    const int8_t mode = in.readByte();
    const int32_t n = readCount(in);
    {
        std::lock_guard lock(realLock);
        // Mode 1 replaces the whole table; any other mode merges the entries into what is there.
        if (mode == 1) REAL.clear();
        for (int32_t i = 0; i < n; ++i) {
            const int32_t key = in.readInt();
            const Values v = readValues(in);
            if (beyondByte(v)) {
                // One value out of byte range is enough to store all ten. When all fit, the key is
                // removed instead, and apply then finds nothing for that piece.
                REAL[key] = v;
            } else {
                REAL.erase(key);
            }
        }
    }
    // Runs after the lock is released, so the table is complete and realLock is not held while
    // screens recompute.
    applyAll();
}

void EquipStats64::readCatalog(codec::DataInputStream& in) {
    try {
        const int32_t n = readCount(in);
        {
            std::lock_guard lock(catalogLock);
            CATALOG.clear();
            for (int32_t i = 0; i < n; ++i) {
                const int8_t glass = in.readByte();
                const int8_t type = in.readByte();
                const int16_t id = in.readShort();
                // Must be stored before the next call, because applyCatalog reads the values back
                // from the table.
                CATALOG[catKey(glass, type, id)] = readValues(in);
                try {
                    // A null piece is ignored by applyCatalog, while its values stay in the table
                    // for a later call.
                    applyCatalog(PlayerEquip::getEquip(glass, type, id).get(), glass, type);
                } catch (const std::exception&) {
                    // One piece that cannot take its values does not stop the table.
                }
            }
        }
        if (CCanvas::shopEquipScr) CCanvas::shopEquipScr->getDetail();
    } catch (const std::exception& e) {
        // A bad count ends here as a warning with the old table intact, whereas read lets the same
        // error reach its caller.
        CRes::warn(std::string("EquipStats64: ") + e.what());
    }
}

std::string EquipStats64::catKey(int32_t glass, int32_t type, int32_t id) {
    // The separators keep keys distinct: 1, 12, 3 and 11, 2, 3 would both read "1123" without
    // them.
    return std::to_string(glass) + ":" + std::to_string(type) + ":" + std::to_string(id);
}

bool EquipStats64::applyCatalog(Equip* e, int32_t glass, int32_t type) {
    if (!e) return false;
    std::lock_guard lock(catalogLock);
    // The id comes from the piece itself; only class and type are passed in.
    const auto it = CATALOG.find(catKey(glass, type, e->id));
    if (it == CATALOG.end()) return false;
    for (size_t i = 0; i < 5; ++i) {
        e->shop_ability[i] = it->second[i];
        e->shop_percen[i] = it->second[i + 5];
    }
    return true;
}

bool EquipStats64::apply(Equip* e) {
    // Materials and pieces with dbKey -1 never take values, even if the table holds such a key.
    if (!e || e->isMaterial || e->dbKey == -1) return false;
    {
        std::lock_guard lock(realLock);
        const auto it = REAL.find(e->dbKey);
        if (it == REAL.end()) return false;
        for (size_t i = 0; i < 5; ++i) {
            e->inv_ability[i] = it->second[i];
            e->inv_percen[i] = it->second[i + 5];
        }
    }
    try {
        // Called with realLock already released, and only after the new values are in place, since
        // it derives points from them.
        e->setInvAtribute();
    } catch (const std::exception&) {
        // The values are in; only the derived points stay as they were.
    }
    return true;
}

void EquipStats64::applyList(const std::vector<std::shared_ptr<Equip>>* list) {
    if (!list) return;
    for (const auto& e : *list) {
        // Guarded piece by piece, so one failure does not keep the rest of the list from being
        // updated.
        try {
            apply(e.get());
        } catch (const std::exception&) {
        }
    }
}

void EquipStats64::applyAll() {
    try {
        // The pieces are updated first, so that the refreshes below see the new values.
        applyList(&EquipScreen::inventory);
        const auto equipScreen = CCanvas::equipScreen;
        if (equipScreen) applyList(&equipScreen->myEquips);
        const auto& me = TerrainMidlet::myInfo;
        if (me && me->myEquip) {
            for (const auto& piece : me->myEquip->equips) apply(piece.get());
        }
        const auto bag = CCanvas::inventory;
        if (bag && CCanvas::curScr.get() == bag.get()) bag->getDetail();
        if (equipScreen) {
            // The detail view is refreshed only while its screen is current, but the base
            // attributes whenever the equipment screen exists.
            if (CCanvas::curScr.get() == equipScreen.get()) equipScreen->getDetail();
            equipScreen->getBaseAttribute();
        }
    } catch (const std::exception& e) {
        CRes::warn(std::string("EquipStats64: ") + e.what());
    }
}

std::string EquipStats64::compact(int64_t v) {
    // Negative values of any size also take this path and are printed in full.
    if (v < 1000) return std::to_string(v);
    static constexpr struct {
        int64_t unit;
        const char* letter;
    } units[] = {{1000LL, "k"},          {1000000LL, "m"},          {1000000000LL, "b"},
                 {1000000000000LL, "t"}, {1000000000000000LL, "q"}, {1000000000000000000LL, "Q"}};
    for (const auto& u : units) {
        // Picks the first unit that leaves fewer than 1000 and cuts the remainder: 1999 gives
        // "1k", 1250000 skips "k" (1250) and gives "1m". The largest 64-bit value gives "9Q".
        if (v / u.unit < 1000) return std::to_string(v / u.unit) + u.letter;
    }
    return std::to_string(v / units[5].unit) + "Q";
}

std::string EquipStats64::fmt(int64_t v) {
    // The smallest value has no positive counterpart: it shows the largest one's digits.
    const uint64_t magnitude = v == INT64_MIN ? uint64_t(INT64_MAX) : uint64_t(v < 0 ? -v : v);
    const std::string digits = std::to_string(magnitude);
    std::string out = v < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in wherever a multiple of three digits remains: 1234567 becomes "1.234.567".
        // The test on i prevents a leading dot in "123".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

void EquipStats64::reset() {
    // Takes both locks in one step, which avoids a deadlock over their order. Values already
    // copied onto pieces stay there.
    std::scoped_lock lock(realLock, catalogLock);
    REAL.clear();
    CATALOG.clear();
}
