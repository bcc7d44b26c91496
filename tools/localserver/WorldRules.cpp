/*
 * Answers questions about goods, prices and rewards from constant tables, and works out everything
 * about an equipment piece from its id alone. In a catalogue id the hundreds are the class, the
 * tens the type, and the last digit is 0 for the plain piece or 1 for the better one. Table
 * lookups return a pointer into static storage, or null for an unknown id. Only the card top-up
 * check changes data, the list its caller passes in.
 */
#include "WorldRules.h"

#include <algorithm>
#include <array>

namespace localserver {

namespace {

// Their product must stay equal to kShopEntries, 50, since shopPiece splits its index by kTypes.
constexpr int kClasses = 10;
constexpr int kTypes = 5;

// Indexed by an id's tens digit, so reordering the names would rename existing pieces; the last
// one also names the VIP wings.
const char* const kTypeNames[kTypes] = {"Súng", "Mũ", "Áo", "Kính", "Cánh"};

// Rows are found by id, so gaps are fine. Ids 10 to 14 must stay together and in type order,
// because isFormula tests that range.
constexpr WorldRules::Good kGoods[] = {
    {1, "Đá xanh", "Nguyên liệu ghép trang bị. 5 viên ghép thành 1 Đá đỏ.", 500, 5, 0, true},
    {2, "Đá đỏ", "Nguyên liệu ghép trang bị hiếm.", 1500, 12, 0, true},
    {3, "Bùa may mắn", "Tăng tỉ lệ ghép thành công.", 3000, 25, 7, false},
    {4, "Thẻ đổi tên", "Đổi tên nhân vật một lần.", -1, 50, 0, false},
    {10, "Công thức Súng", "Công thức chế Súng bạc từ Súng đồng.", 4000, 30, 0, false},
    {11, "Công thức Mũ", "Công thức chế Mũ bạc từ Mũ đồng.", 4000, 30, 0, false},
    {12, "Công thức Áo", "Công thức chế Áo bạc từ Áo đồng.", 4000, 30, 0, false},
    {13, "Công thức Kính", "Công thức chế Kính bạc từ Kính đồng.", 4000, 30, 0, false},
    {14, "Công thức Cánh", "Công thức chế Cánh bạc từ Cánh đồng.", 4000, 30, 0, false},
};

// Five of good 1 make one of good 2. The detail text of good 1 quotes these numbers, so both
// change together.
constexpr WorldRules::Recipe kRecipes[] = {{1, 5, 2}};

using G = WorldRules::Goal;
// The reward text is written by hand and must match the numbers after it: "3 Đá xanh" is good 1,
// count 3, in the last two columns.
constexpr WorldRules::Mission kMissions[] = {
    {1, 1, "Chiến thắng 3 trận", "3 Đá xanh", G::Wins, 3, 0, 0, 1, 3},
    {2, 1, "Nhận quà tân thủ", "2000 xu", G::Welcome, 1, 2000, 0, 0, 0},
    {3, 1, "Tham gia 5 trận", "5 lượng", G::Battles, 5, 0, 5, 0, 0},
    {4, 5, "Đạt level 5", "2 Đá đỏ", G::Level, 5, 0, 0, 2, 2},
};

using W = WorldRules;
constexpr WorldRules::Prize kWheel[] = {
    {W::kXu, 0, 500}, {W::kItem, 2, 1},  {W::kExp, 0, 100},   {W::kNothing, 0, 0}, {W::kXu, 0, 2000},
    {W::kItem, 4, 2}, {W::kExp, 0, 300}, {W::kNothing, 0, 0}, {W::kXu, 0, 5000},   {W::kItem, 6, 1},
};

// The hours are an int8_t, so a row cannot last longer than 127.
constexpr WorldRules::ClanGood kClanGoods[] = {{1, "Cờ đội", 20000, 100, 24, 1},
                                               {2, "Khiên đội", 50000, 250, 48, 3},
                                               {3, "Nhà kho đội", 80000, 400, 72, 5}};

// Both length bounds are inclusive, and only ASCII digits pass, so spaces or dashes fail.
bool digits(const std::string& text, size_t least, size_t most) {
    return text.size() >= least && text.size() <= most &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::span<const WorldRules::Good> WorldRules::goods() {
    return kGoods;
}

const WorldRules::Good* WorldRules::good(int8_t id) {
    for (const Good& g : kGoods)
        if (g.id == id) return &g;
    return nullptr;
}

WorldRules::Aura WorldRules::auraOfCups(int32_t cups) {
    cups = std::max(cups, 0);
    const int32_t level = std::min(cups / kCupsPerAura, kMaxAura);
    // 120 cups give level 2 with 20 of 50. From 350 cups on the level stays 7 and the progress
    // shows full, 50 of 50, instead of a remainder.
    return {level, level == kMaxAura ? kCupsPerAura : cups % kCupsPerAura, kCupsPerAura};
}

int16_t WorldRules::auraCode(int16_t id, int32_t level) {
    constexpr int32_t kBase = 16384, kStep = 2000;
    // An id of -1 is allowed and packs as offset 0, hence the + 1. Offsets from 2000 up would run
    // into the next level's range. Level 3 with id 5 gives 16384 + 4000 + 6 = 20390; the largest
    // code, 30383, still fits 16 bits.
    if (level < 1 || level > kMaxAura || id < -1 || id + 1 >= kStep) return id;
    return int16_t(kBase + (level - 1) * kStep + id + 1);
}

std::vector<std::pair<int8_t, int32_t>> WorldRules::starterMaterials() {
    // Covers formulaMaterials once, which takes five of good 1 and one of good 2.
    return {{1, 10}, {2, 1}, {kFirstFormula, 1}};
}

WorldRules::ShopPiece WorldRules::shopPiece(int index) {
    // The index must be within 0..kShopEntries - 1. Index 17 is class 3, type 2: id 321 at 3000 xu
    // or 30 lượng.
    const int c = index / kTypes, t = index % kTypes;
    return {int8_t(c), int8_t(t), int16_t(c * 100 + t * 10 + 1), 2000 + 500 * t, 20 + 5 * t};
}

bool WorldRules::inCatalogue(int16_t id) {
    // Accepts 941 but not 942 (last digit), 950 (type) or 1000 (class), so VIP wings are outside
    // the catalogue.
    return id >= 0 && id / 100 < kClasses && id / 10 % 10 < kTypes && id % 10 < 2;
}

std::string WorldRules::pieceName(int16_t id) {
    // A VIP set's wings, kVipPieceFirst + set.
    if (id >= kVipPieceFirst)
        return std::string(kTypeNames[4]) + " VIP " + std::to_string(id - kVipPieceFirst);
    // The tens digit must be below kTypes, as inCatalogue checks. Classes are shown from 1, so 321
    // reads "Áo bạc 4".
    return std::string(kTypeNames[id / 10 % 10]) + (id % 10 ? " bạc " : " đồng ") +
           std::to_string(id / 100 + 1);
}

std::vector<int8_t> WorldRules::attributes(int16_t id) {
    std::vector<int8_t> a;
    for (int i = 0; i < 5; ++i) {
        // Five pairs of a value and a zero. The piece's own type gets 3 when plain and 8 when
        // better; the other types get 0 or 1. Id 321 thus gives 8 for type 2 and 1 elsewhere.
        a.push_back(int8_t(i == id / 10 % 10 ? 3 + 5 * (id % 10) : id % 10));
        a.push_back(0);
    }
    return a;
}

int64_t WorldRules::salePrice(int16_t id) {
    // A better piece sells for half its shopPiece price in xu, 1500 for id 321, and a plain one
    // for a flat 100. Keep the formula in step with the shop's, or buying and reselling could make
    // a profit.
    return id % 10 ? (2000 + 500 * (id / 10 % 10)) / 2 : 100;
}

int64_t WorldRules::extensionXu(int16_t id) {
    return 2000 + 500 * (id / 10 % 10);
}

const WorldRules::Recipe* WorldRules::recipeFrom(int8_t material) {
    for (const Recipe& r : kRecipes)
        if (r.from == material) return &r;
    return nullptr;
}

std::span<const WorldRules::Mission> WorldRules::missions() {
    return kMissions;
}

const WorldRules::Mission* WorldRules::mission(int8_t id) {
    for (const Mission& m : kMissions)
        if (m.id == id) return &m;
    return nullptr;
}

std::span<const WorldRules::Prize> WorldRules::wheel() {
    return kWheel;
}

std::span<const WorldRules::ClanGood> WorldRules::clanGoods() {
    return kClanGoods;
}

const WorldRules::ClanGood* WorldRules::clanGood(int8_t id) {
    for (const ClanGood& g : kClanGoods)
        if (g.id == id) return &g;
    return nullptr;
}

std::optional<int64_t> WorldRules::giftCode(const std::string& code) {
    std::string upper = code;
    // Only a to z are raised, so other bytes stay as they are and the stored code has to be in
    // capitals.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (upper == "VK2TANTHU") return 5000;
    return std::nullopt;
}

bool WorldRules::plausibleCard(const std::string& serial, const std::string& pin) {
    // This server reaches no carrier: a card with a serial of 10 to 15 digits and a PIN of 12 to
    // 15 digits is taken as it is.
    return digits(serial, 10, 15) && digits(pin, 12, 15);
}

std::optional<std::string> WorldRules::takeCardTopUp(std::vector<int64_t>& topUps, int64_t now) {
    constexpr int64_t kHour = 3600, kDay = 24 * kHour;
    // Pruning comes first, so the size below is the day's count. A moment exactly one day old is
    // dropped, and so is one later than now, which would otherwise hold a place after the clock
    // moved back.
    std::erase_if(topUps, [now](int64_t t) { return t <= now - kDay || t > now; });
    if (topUps.size() >= kCardsPerDay)
        return "Bạn đã nạp " + std::to_string(kCardsPerDay) +
               " thẻ trong một ngày, xin thử lại vào ngày mai.";
    // A card exactly an hour old no longer counts: five taken at 1000 leave room again at 4600.
    if (size_t(std::count_if(topUps.begin(), topUps.end(), [now](int64_t t) { return t > now - kHour; })) >=
        kCardsPerHour)
        return "Bạn đã nạp " + std::to_string(kCardsPerHour) + " thẻ trong một giờ, xin thử lại sau.";
    // Only accepted cards are recorded, so refused attempts do not prolong the wait.
    topUps.push_back(now);
    return std::nullopt;
}

}  // namespace localserver
