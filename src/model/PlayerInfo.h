#pragma once
// A player's profile as the server describes it: name, ids, level and experience, money, abilities,
// the equipment ids worn per character and the outfits built from them. The local player's own
// record is TerrainMidlet::myInfo; every other record is a row of a list (friends, rankings, clan
// members, room seats, bosses) and lives as long as that list (std::shared_ptr).
//
// Besides the data the record turns its equipment ids into outfits (decoding the aura level packed
// into slot 4), compares two equipment pieces for the shop and equipment screens, and keeps the
// rank (quan ham) caption table shared by all players. Render thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/LevelDetail.h"

class Equip;
class Item;
class mImage;
class PlayerEquip;

class PlayerInfo {
public:
    PlayerInfo();

    std::string name;
    int32_t IDDB = -1;
    int32_t exp = 0;
    int32_t level2 = 0;
    // The server's level text; absent: the level number is shown.
    std::optional<std::string> levelText;
    int32_t level2Percen = 0;
    int32_t nextExp = 0;
    // Row number in a ranking page or clan member list.
    int32_t STT = 0;
    // Seat of a boss.
    int8_t index = 0;
    // Free ability points; pointBig -1 means the server did not send the 64-bit value.
    int16_t point = 0;
    int64_t pointBig = -1;
    std::optional<std::array<int64_t, 5>> abilityBig;
    int64_t vstatMult = 1;
    // Displayed attribute totals sent by the server, counted by arrival; the equipment screen's own
    // values taken at an arrival.
    std::optional<std::array<int64_t, 5>> dispStats;
    int32_t dispSeq = 0;
    std::array<int64_t, 5> dispBase{};
    int32_t dispBaseSeq = -1;
    int32_t win = 0;
    std::string aa;
    int32_t cup = 0;
    // Character (gun class) index, 0 to 9.
    int8_t gun = 0;
    int16_t clanID = 0;
    int8_t isMaster = 0;

    // Comparison markers: equal, the first piece is higher, the first piece is lower.
    static constexpr int8_t YELLOW = 0;
    static constexpr int8_t GREEN = 1;
    static constexpr int8_t RED = 2;

    // Per character, the equipment ids of the five slots (slot 4 may hold an aura code), and the
    // five VIP equipment ids.
    std::array<std::array<int16_t, 5>, 10> equipID{};
    std::array<std::array<int16_t, 5>, 10> equipVipID{};
    std::array<int16_t, 10> gunDame{};
    // Abilities plus the worn equipment's bonuses.
    std::array<int16_t, 5> attribute{};
    // Comparison of two pieces per attribute: markers and differences, ability and percent parts.
    std::array<int8_t, 5> UpOrDown1{};
    std::array<int8_t, 5> UpOrDown2{};
    std::array<int64_t, 5> attAddPoint1{};
    std::array<int64_t, 5> attAddPoint2{};
    bool isVip = false;
    bool isReady = false;
    int64_t xu = 0;
    int64_t luong = 0;
    // Index of the rank caption, set by getQuanHam.
    int32_t nQuanHam2 = 0;
    std::vector<std::shared_ptr<Item>> itemME;
    bool isBoss = false;
    int32_t maxHP = 0;
    LevelDetail level;
    int8_t lvl = 0;
    int8_t lvl2 = 0;
    std::array<int16_t, 5> ability{};
    std::array<std::string, 5> detail;
    // Outfits built from equipID and equipVipID.
    std::shared_ptr<PlayerEquip> myEquip;
    std::shared_ptr<PlayerEquip> myVipEquip;
    // Database keys of the five worn pieces.
    std::array<int32_t, 5> dbKey{-1, -1, -1, -1, -1};
    std::shared_ptr<mImage> clanIcon;
    std::string clanContribute1;
    std::string clanContribute2;
    // Aura level of the outfit and the aura progress the server reports.
    int32_t aura = 0;
    int32_t auraHave = 0;
    int32_t auraNeed = 1;
    int32_t auraLvl = 12;

    // The rank caption table shared by all records, highest rank first, with each caption's minimum
    // level; absent until first used.
    static std::optional<std::vector<std::string>> strLevelCaption;
    static std::optional<std::vector<int32_t>> levelCaption;
    // The VIP equipment id the equipment screen works on.
    static int32_t vipID;

    // Level text: the server's, or the level number.
    std::string getLevelText() const;
    // attribute = ability, comparison differences cleared.
    void getAttribute();
    // getAttribute, then the bonuses of every worn piece added.
    void setAllEquipEffect();
    // Copies aura into both outfits where they exist.
    void applyAura();
    // Builds myEquip from the row of the current character (and the VIP outfit when it is worn);
    // `n` only marks the log line. A gun outside 0 to 9 builds nothing.
    void getMyEquip(int32_t n);
    // Builds myVipEquip from the VIP row of the current character.
    void getVipEquip();
    // The xu balance followed by the currency word.
    std::string getStrMoney() const;
    std::string getStrMoney2() const;
    void getAddAttPoint(const Equip* e);
    void clearAttAddPoint();
    // attribute += the piece's bonuses (16-bit sums).
    void addCurrEquip(const Equip& e);
    // Clears every comparison entry.
    void addChangeEquip(const Equip* a, const Equip* b);
    // Fills the comparison arrays with a - b (b may be absent: its values count as 0).
    void compareEquip(const Equip& a, const Equip* b);
    // nQuanHam2 = the first rank whose minimum level is at most level2 (else the last rank).
    void getQuanHam();
    int32_t getExp() const;

    // The two halves of an aura code of slot 4: the aura level (1 to 9, 0 for a plain id) and the
    // plain equipment id.
    static int32_t auraOfCode(int32_t code);
    static int16_t realOfCode(int32_t code);
    // Installs the default rank table unless a non-empty table of matching lengths is there.
    static void ensureLevelCaption();
    // Caption i, or "" out of range.
    static std::string levelCaptionName(int32_t i);
    // Replaces the rank table from a rank-caption pack; false (table kept) for a pack without
    // ranks or a cut or malformed one.
    static bool setLevelCaption(const std::vector<uint8_t>& data);

    static void reset();

private:
    // Splits an aura code in slot 4 of the current character's rows (see getMyEquip).
    void decodeAura();
};
