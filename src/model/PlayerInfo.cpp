/*
 * Turns the equipment ids of a player record into outfits and attribute totals, compares two
 * pieces of equipment and looks up ranks. getMyEquip first splits the aura code in slot 4, then
 * builds the outfits from the cleaned rows and hands them the aura. setAllEquipEffect works on the
 * finished outfit, so it adds nothing before getMyEquip has run. The rank table is shared by all
 * records and is filled with defaults on first use unless setLevelCaption has installed another.
 */
#include "model/PlayerInfo.h"

#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "codec/Java.h"
#include "coreLG/TerrainMidlet.h"
#include "item/Item.h"
#include "model/CRes.h"
#include "model/DataPackFormat.h"
#include "model/Language.h"

namespace {

// The rank table a run starts with, highest rank first.
const std::array<int32_t, 33> DEFAULT_LEVEL = {255, 240, 220, 210, 200, 190, 180, 170, 160, 150, 140,
                                               130, 120, 110, 100, 95,  90,  85,  80,  70,  60,  50,
                                               45,  40,  35,  30,  25,  20,  15,  10,  5,   3,   0};
// Paired by index with DEFAULT_LEVEL, so both arrays must keep the same length and order.
const std::array<const char*, 33> DEFAULT_LEVEL_NAME = {"...",
                                                        "Phụng hoàng thép",
                                                        "Phụng hoàng sắt",
                                                        "Rồng thép",
                                                        "Rồng sắt",
                                                        "Phụng hoàng đất",
                                                        "Phụng hoàng lửa",
                                                        "Phụng hoàng băng",
                                                        "Rồng huyền thoại",
                                                        "Rồng lửa",
                                                        "Rồng băng",
                                                        "Rồng đất",
                                                        "Rồng đen",
                                                        "Rồng vàng",
                                                        "Rồng đỏ",
                                                        "Rồng xanh",
                                                        "Rồng trắng",
                                                        "T.Rex",
                                                        "Đại bàng",
                                                        "Diều hâu",
                                                        "Voi",
                                                        "Gấu",
                                                        "Sư tử",
                                                        "Hổ",
                                                        "Báo",
                                                        "Tê giác",
                                                        "Hà mã",
                                                        "Sói",
                                                        "Cáo",
                                                        "Đà điểu",
                                                        "Gà lôi",
                                                        "Gà con",
                                                        "Trứng gà"};

// Slot 4 values from this one on pack an aura level and an id.
constexpr int32_t AURA_BASE = 16384;
// Width of one aura level's range of codes: 16384 to 18383 is level 1, 18384 to 20383 is level 2.
constexpr int32_t AURA_STEP = 2000;
// A VIP slot 4 from this id on means the VIP outfit is worn.
constexpr int32_t VIP_OUTFIT_MIN = 1000;

// The sign of a difference as a marker: above 0 GREEN, below 0 RED, exactly 0 YELLOW.
int8_t marker(int64_t d) {
    return d > 0 ? PlayerInfo::GREEN : d < 0 ? PlayerInfo::RED : PlayerInfo::YELLOW;
}

bool validGun(int32_t g) {
    return g >= 0 && g < 10;
}

// Expands a row of five ids into the (character, slot, id) triples the PlayerEquip constructor
// takes.
PlayerEquip::Triples triplesOf(int8_t gun, const std::array<int16_t, 5>& row) {
    PlayerEquip::Triples t{};
    for (size_t slot = 0; slot < 5; ++slot) t[slot] = {gun, int16_t(slot), row[slot]};
    return t;
}

}  // namespace

std::optional<std::vector<std::string>> PlayerInfo::strLevelCaption;
std::optional<std::vector<int32_t>> PlayerInfo::levelCaption;
int32_t PlayerInfo::vipID = 0;

PlayerInfo::PlayerInfo() = default;

std::string PlayerInfo::getLevelText() const {
    return levelText ? *levelText : std::to_string(level2);
}

void PlayerInfo::getAttribute() {
    for (size_t i = 0; i < ability.size(); ++i) {
        attribute[i] = ability[i];
        attAddPoint1[i] = 0;
        attAddPoint2[i] = 0;
    }
}

void PlayerInfo::setAllEquipEffect() {
    // Starts again from the bare abilities, so that repeated calls do not add the same bonuses
    // twice.
    getAttribute();
    if (!myEquip) return;
    for (const auto& piece : myEquip->equips) {
        if (!piece) continue;
        // Runs before addCurrEquip, which reads the piece's inv_attAddPoint.
        piece->setInvAtribute();
        addCurrEquip(*piece);
    }
}

void PlayerInfo::applyAura() {
    if (myEquip) myEquip->aura = aura;
    if (myVipEquip) myVipEquip->aura = aura;
}

// Replaces codes by plain ids in place, so the level survives only in aura. With 20425 in slot 4
// the aura becomes 3 and the slot 40.
void PlayerInfo::decodeAura() {
    const int32_t g = gun;
    if (!validGun(g)) return;
    auto& row = equipID[size_t(g)];
    const int32_t c = row[4];
    if (c >= AURA_BASE) {
        aura = auraOfCode(c);
        row[4] = realOfCode(c);
    } else {
        // A plain id: another player's record shows no aura, unless it is the own account seen
        // through another list.
        const auto& me = TerrainMidlet::myInfo;
        // The local player's own record keeps its aura here: an earlier call may already have
        // replaced the code by the plain id, and the level could not be read from the slot again.
        if (me && me.get() != this) aura = me->IDDB == IDDB ? me->aura : 0;
    }
    auto& vip = equipVipID[size_t(g)];
    // The VIP code is only reduced to its id; its level is not used. This must precede the
    // VIP_OUTFIT_MIN test in getMyEquip, since a code such as 16425 is above 1000 although its id
    // is 40.
    if (vip[4] >= AURA_BASE) vip[4] = realOfCode(vip[4]);
}

void PlayerInfo::getMyEquip(int32_t n) {
    CRes::err(" ================> getMyEquip() " + std::to_string(n));
    // A character index the server got wrong builds nothing rather than reading past the table.
    if (!validGun(gun)) return;
    // Must come before the outfits are built, because they take their ids from the rows it
    // rewrites.
    decodeAura();
    myEquip = std::make_shared<PlayerEquip>(triplesOf(gun, equipID[size_t(gun)]));
    // Needs both the VIP flag of this character and a slot 4 id of at least 1000.
    if (TerrainMidlet::isVip[size_t(gun)] && equipVipID[size_t(gun)][4] >= VIP_OUTFIT_MIN) getVipEquip();
    applyAura();
}

void PlayerInfo::getVipEquip() {
    if (!validGun(gun)) return;
    myVipEquip = std::make_shared<PlayerEquip>(triplesOf(gun, equipVipID[size_t(gun)]));
    myVipEquip->aura = aura;
}

std::string PlayerInfo::getStrMoney() const {
    return std::to_string(xu) + Language::xu();
}

std::string PlayerInfo::getStrMoney2() const {
    return getStrMoney();
}

void PlayerInfo::getAddAttPoint(const Equip*) {}

void PlayerInfo::clearAttAddPoint() {
    attAddPoint1.fill(0);
    attAddPoint2.fill(0);
}

void PlayerInfo::addCurrEquip(const Equip& e) {
    // Added in 32 bits, then narrowed to the 16 bits that attribute holds.
    for (size_t i = 0; i < 5; ++i) attribute[i] = java::i2s(int32_t(attribute[i]) + e.inv_attAddPoint[i]);
}

void PlayerInfo::addChangeEquip(const Equip*, const Equip*) {
    attAddPoint1.fill(0);
    attAddPoint2.fill(0);
    UpOrDown1.fill(YELLOW);
    UpOrDown2.fill(YELLOW);
}

// Every attribute gets two differences, ability and percent, each with its own marker. For
// example, 30 in a against 45 in b stores -15 and RED, while an absent b leaves 30 and GREEN.
void PlayerInfo::compareEquip(const Equip& a, const Equip* b) {
    for (size_t i = 0; i < 5; ++i) {
        const int64_t d1 = java::sub<int64_t>(a.inv_ability[i], b ? b->inv_ability[i] : 0);
        const int64_t d2 = java::sub<int64_t>(a.inv_percen[i], b ? b->inv_percen[i] : 0);
        attAddPoint1[i] = d1;
        attAddPoint2[i] = d2;
        UpOrDown1[i] = marker(d1);
        UpOrDown2[i] = marker(d2);
    }
}

void PlayerInfo::getQuanHam() {
    ensureLevelCaption();
    const auto& levels = *levelCaption;
    // Preset to the last rank, which stays when level2 is below every minimum, such as a negative
    // level with the default table.
    nQuanHam2 = int32_t(levels.size()) - 1;
    for (size_t i = 0; i < levels.size(); ++i) {
        // The first hit is the right rank only because the table runs from highest to lowest. With
        // the defaults, level 97 passes over 100 at index 14 and stops at 95, index 15.
        if (levels[i] <= level2) {
            nQuanHam2 = int32_t(i);
            break;
        }
    }
}

int32_t PlayerInfo::getExp() const {
    return exp;
}

int32_t PlayerInfo::auraOfCode(int32_t code) {
    // Integer division picks the level: 20425 - 16384 = 4041, and 4041 / 2000 + 1 = 3. The largest
    // 16-bit code, 32767, gives 9.
    return code < AURA_BASE ? 0 : (code - AURA_BASE) / AURA_STEP + 1;
}

int16_t PlayerInfo::realOfCode(int32_t code) {
    // The id is stored one higher than it is, so 4041 % 2000 - 1 gives 40 and a remainder of 0
    // stands for id -1.
    return java::i2s(code < AURA_BASE ? code : (code - AURA_BASE) % AURA_STEP - 1);
}

// After this call both tables exist, are not empty and have equal lengths, which is what lets
// getQuanHam and levelCaptionName dereference and index them without further tests.
void PlayerInfo::ensureLevelCaption() {
    if (levelCaption && strLevelCaption && levelCaption->size() == strLevelCaption->size() &&
        !levelCaption->empty()) {
        return;
    }
    levelCaption.emplace(DEFAULT_LEVEL.begin(), DEFAULT_LEVEL.end());
    strLevelCaption.emplace(DEFAULT_LEVEL_NAME.begin(), DEFAULT_LEVEL_NAME.end());
}

std::string PlayerInfo::levelCaptionName(int32_t i) {
    ensureLevelCaption();
    if (i < 0 || size_t(i) >= strLevelCaption->size()) return "";
    return (*strLevelCaption)[size_t(i)];
}

bool PlayerInfo::setLevelCaption(const std::vector<uint8_t>& data) {
    const auto ranks = vk2data::readRanks(data);
    // An unreadable or empty pack leaves before the shared table is touched.
    if (!ranks || ranks->empty()) return false;
    std::vector<std::string> captions;
    std::vector<int32_t> levels;
    // The pack's order is kept as it comes; getQuanHam relies on it being highest rank first.
    for (const auto& r : *ranks) {
        captions.push_back(r.caption);
        levels.push_back(r.level);
    }
    strLevelCaption = std::move(captions);
    levelCaption = std::move(levels);
    return true;
}

// Drops the rank table, so the next lookup installs the defaults again.
void PlayerInfo::reset() {
    strLevelCaption.reset();
    levelCaption.reset();
    vipID = 0;
}
