#pragma once
// Equipment bonuses too large for the byte-sized values of the catalogue and inventory data, sent
// again by the server as 64-bit numbers: command -71 for owned pieces (by database key), command
// -72 for catalogue pieces (by character class, type and id). The class keeps both tables for the
// rest of the run, writes the values into every matching piece it can reach and refreshes the
// screens that show them; it also formats such numbers. Never instantiated; render thread (each
// table has its own re-entrant lock all the same, as the catalogue lookup re-enters it).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace codec {
class DataInputStream;
}
class Equip;

class EquipStats64 {
public:
    static constexpr int8_t CMD = -71;
    static constexpr int8_t CMD_CATALOG = -72;

    // Five ability values, then five percent values.
    using Values = std::array<int64_t, 10>;

    // Owned-piece overrides by database key, catalogue overrides by catKey.
    static std::map<int32_t, Values> REAL;
    static std::map<std::string, Values> CATALOG;

    // Reads a -71 payload (merge, or replace with mode 1) and writes it into the pieces held.
    static void read(codec::DataInputStream& in);
    // Reads a -72 payload, which always replaces the catalogue table.
    static void readCatalog(codec::DataInputStream& in);
    // "class:type:id".
    static std::string catKey(int32_t glass, int32_t type, int32_t id);
    // Writes the catalogue override of `e` into its shop bonuses; false when there is none.
    static bool applyCatalog(Equip* e, int32_t glass, int32_t type);
    // Writes the owned-piece override of `e` into its inventory bonuses; false when there is none
    // (or `e` is absent, a material, or has no database key).
    static bool apply(Equip* e);
    static void applyList(const std::vector<std::shared_ptr<Equip>>* list);
    // apply for every piece the client holds, then the screens that show them are refreshed.
    static void applyAll();

    // Short form: "999", "1k", "12m", ... "9Q".
    static std::string compact(int64_t v);
    // Thousands grouped with ".": "-1.234.567".
    static std::string fmt(int64_t v);

    static void reset();

private:
    static std::recursive_mutex realLock;
    static std::recursive_mutex catalogLock;
};
