#include "SampleData.h"

#include <algorithm>
#include <array>

#include "PayloadWriter.h"
#include "PngWriter.h"

namespace localserver {

namespace {

using Bytes = SampleData::Bytes;

constexpr int kClasses = 10;
constexpr int kTypes = 5;

// ---- equipment: the catalogue numbers a piece class × 100 + type × 10 + k, k = 0 or 1 ----

const char* const kTypeNames[kTypes] = {"Súng", "Mũ", "Áo", "Kính", "Cánh"};

bool inCatalogue(int16_t id) {
    return id >= 0 && id / 100 < kClasses && id / 10 % 10 < kTypes && id % 10 < 2;
}

std::string pieceName(int16_t id) {
    return std::string(kTypeNames[id / 10 % 10]) + (id % 10 ? " bạc " : " đồng ") +
           std::to_string(id / 100 + 1);
}

// Five (ability, percent) pairs: the better piece adds more to its type's ability.
void writeAttributes(PayloadWriter& w, int16_t id) {
    w.byte(10);
    for (int a = 0; a < 5; ++a) w.byte(a == id / 10 % 10 ? 3 + 5 * (id % 10) : id % 10).byte(0);
}

// ---- shops ----

struct MiscGood {
    int8_t id;
    const char* name;
    const char* detail;
    int32_t xu, luong;
    int8_t date;
    bool askQuantity;
};
constexpr MiscGood kMiscGoods[] = {
    {1, "Đá xanh", "Nguyên liệu ghép trang bị.", 500, 5, 0, true},
    {2, "Đá đỏ", "Nguyên liệu ghép trang bị hiếm.", 1500, 12, 0, true},
    {3, "Bùa may mắn", "Tăng tỉ lệ ghép thành công.", 3000, 25, 7, false},
    {4, "Thẻ đổi tên", "Đổi tên nhân vật một lần.", 0, 50, 0, false},
};

struct ClanGood {
    int8_t id;
    const char* name;
    int32_t xu, luong;
    int8_t days, level;
};
constexpr ClanGood kClanGoods[] = {{1, "Cờ đội", 20000, 100, 30, 1},
                                   {2, "Khiên đội", 50000, 250, 30, 3},
                                   {3, "Nhà kho đội", 80000, 400, 60, 5}};

// ---- clans, players ----

struct SampleClan {
    int16_t id;
    const char* name;
    uint8_t members, max;
    const char* master;
    int32_t money, money2, cup;
    int8_t level, percent;
    const char* slogan;
};
constexpr SampleClan kClans[] = {
    {1, "Rồng Lửa", 18, 30, "Vorq", 520000, 1200, 3400, 7, 40, "Cùng nhau chiến thắng"},
    {2, "Bão Cát", 12, 25, "Lina", 310000, 800, 2100, 5, 10, "Không lùi bước"},
    {3, "Sao Băng", 7, 20, "Minh", 90000, 150, 900, 3, 75, "Nhanh như sao băng"},
};

struct SamplePlayer {
    int32_t id;
    const char* name;
    int8_t gun;
    int16_t clanId;
    uint8_t level;
    int8_t percent;
    int32_t xu, cup;
};
constexpr SamplePlayer kPlayers[] = {
    {2001, "Minh", 2, 3, 14, 30, 45000, 820},   {2002, "Hoa", 5, 1, 22, 65, 120000, 2300},
    {2003, "Tuấn", 7, 2, 9, 10, 8000, 310},     {2004, "Lan", 0, 0, 31, 5, 560000, 4100},
    {2005, "Khang", 3, 1, 17, 90, 73000, 1500},
};

void writeOutfit(PayloadWriter& w, int8_t gun) {
    for (int t = 0; t < kTypes; ++t) w.shortValue(gun * 100 + t * 10);
}

// ---- missions, lucky games, top-up ----

struct Mission {
    int8_t id, level;
    const char* name;
    const char* reward;
    int32_t require, have;
};
constexpr Mission kMissions[] = {
    {1, 1, "Chiến thắng 3 trận", "500 xu", 3, 1},
    {2, 1, "Bắn trúng 20 phát", "1 Đá xanh", 20, 20},
    {3, 5, "Hạ 10 đối thủ", "5 lượng", 10, 4},
};

struct Prize {
    int8_t type, id;
    int32_t count;
    const char* info;
};
constexpr Prize kPrizes[] = {
    {0, 0, 500, "500 xu"},      {1, 1, 2, "2 Đá xanh"}, {0, 0, 1000, "1000 xu"}, {2, 2, 1, "1 Đá đỏ"},
    {1, 3, 1, "1 Bùa may mắn"}, {0, 0, 200, "200 xu"},  {3, 0, 50, "50 xp"},     {0, 0, 5000, "5000 xu"},
    {1, 1, 5, "5 Đá xanh"},     {3, 0, 100, "100 xp"},  {0, 0, 300, "300 xu"},   {2, 2, 2, "2 Đá đỏ"},
};

struct TopUp {
    const char* id;
    const char* info;
    const char* sms;
};
constexpr TopUp kTopUps[] = {
    {"the10", "Thẻ 10.000đ: 100 lượng", ""},
    {"the50", "Thẻ 50.000đ: 550 lượng", ""},
    {"sms", "Tin nhắn 15.000đ: 120 lượng", "VK2 NAP"},
};

// A small round icon in one colour: what an icon request gets, so every id shows something.
Bytes iconPng(uint32_t seed) {
    std::vector<uint32_t> pixels(16 * 16, 0);
    const uint32_t colour = 0x30000000u + (seed * 0x9E3779B1u & 0x00FFFF00u) + 0xFFu;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 56) pixels[size_t(y * 16 + x)] = colour | 0x404040FFu;
    return PngWriter::encodeRgba(16, 16, pixels);
}

}  // namespace

// ---- player data and equipment ----

Bytes SampleData::characterInfo(uint8_t level, int32_t exp, int32_t cup) {
    PayloadWriter w;
    w.byte(level).byte(exp % 1000 / 10).shortValue(5);
    const std::array<int16_t, 5> ability{10, 20, 15, 5, 8};
    for (int16_t a : ability) w.shortValue(a);
    w.intValue(exp).saturatedInt((int64_t{exp} / 1000 + 1) * 1000).intValue(cup);
    // The 64-bit block: points, the abilities as ints and as longs, the stat multiplier and the
    // displayed stats.
    w.longValue(5);
    for (int16_t a : ability) w.intValue(a);
    for (int16_t a : ability) w.longValue(a);
    w.longValue(1);
    for (int16_t a : ability) w.longValue(a * 10);
    return w.bytes();
}

Bytes SampleData::inventory(int8_t gun) {
    // The five starter pieces the player wears (keys 1 to 5) and the better pieces he keeps.
    PayloadWriter w;
    w.byte(2 * kTypes);
    for (int k = 0; k < 2; ++k)
        for (int t = 0; t < kTypes; ++t) {
            const auto id = int16_t(gun * 100 + t * 10 + k);
            w.intValue(1 + k * kTypes + t).byte(gun).byte(t).shortValue(id).text(pieceName(id));
            writeAttributes(w, id);
            w.byte(k ? 30 : 0).byte(0).byte(0).byte(k ? 2 : 0);
        }
    for (int t = 0; t < kTypes; ++t) w.intValue(1 + t);
    return w.bytes();
}

Bytes SampleData::outfitSaved(size_t ids) {
    return PayloadWriter().byte(ids == size_t(kTypes) ? 1 : 0).bytes();
}

Bytes SampleData::boughtPiece(int32_t dbKey, int16_t id) {
    if (!inCatalogue(id)) return {};
    PayloadWriter w;
    w.byte(0).intValue(dbKey).byte(id / 100).byte(id / 10 % 10).shortValue(id).text(pieceName(id));
    writeAttributes(w, id);
    w.byte(30).byte(0).byte(0);
    return w.bytes();
}

Bytes SampleData::allEquipIds() {
    PayloadWriter w;
    w.byte(2);
    for (int c = 0; c < kClasses; ++c) writeOutfit(w, int8_t(c));
    return w.bytes();
}

Bytes SampleData::soldPieces(const std::vector<int32_t>& keys) {
    PayloadWriter w;
    const size_t n = std::min<size_t>(keys.size(), 127);
    w.byte(int32_t(n));
    for (size_t i = 0; i < n; ++i) w.byte(0).intValue(keys[i]).byte(1);
    return w.bytes();
}

Bytes SampleData::materials(int8_t id, int32_t count) {
    PayloadWriter w;
    w.byte(0).byte(1);
    for (const MiscGood& g : kMiscGoods)
        if (g.id == id) w.byte(id).intValue(count).text(g.name).text(g.detail);
    return w.bytes();
}

Bytes SampleData::icon(int8_t kind, int32_t id, int8_t extra) {
    const Bytes png = iconPng(uint32_t(kind * 256 + (id & 0xFF)));
    PayloadWriter w;
    w.byte(kind).byte(id).length16(png.size()).raw(png);
    if (kind == 3 || kind == 4) w.byte(extra);
    return w.bytes();
}

Bytes SampleData::clanIcon(int16_t clanId) {
    const Bytes png = iconPng(uint32_t(0x10000 + clanId));
    return PayloadWriter().shortValue(clanId).length16(png.size()).raw(png).bytes();
}

Bytes SampleData::money(int64_t xu, int64_t luong) {
    return PayloadWriter().saturatedInt(xu).saturatedInt(luong).bytes();
}

// ---- shops ----

Bytes SampleData::equipmentShop() {
    // The better piece of every type of every class.
    PayloadWriter w;
    w.shortValue(kClasses * kTypes);
    for (int c = 0; c < kClasses; ++c)
        for (int t = 0; t < kTypes; ++t) {
            const auto id = int16_t(c * 100 + t * 10 + 1);
            w.byte(c).byte(t).shortValue(id).text(pieceName(id));
            w.intValue(2000 + 500 * t).intValue(20 + 5 * t).byte(30).byte(10);
        }
    return w.bytes();
}

Bytes SampleData::miscShop() {
    PayloadWriter w;
    for (const MiscGood& g : kMiscGoods)
        w.byte(g.id).text(g.name).text(g.detail).intValue(g.xu).intValue(g.luong).byte(g.date).byte(
            g.askQuantity ? 0 : 1);
    return w.bytes();
}

int32_t SampleData::miscPrice(int8_t id) {
    for (const MiscGood& g : kMiscGoods)
        if (g.id == id) return g.xu;
    return -1;
}

Bytes SampleData::clanShop() {
    PayloadWriter w;
    w.byte(int32_t(std::size(kClanGoods)));
    for (const ClanGood& g : kClanGoods)
        w.byte(g.id).text(g.name).intValue(g.xu).intValue(g.luong).byte(g.days).byte(g.level);
    return w.bytes();
}

// ---- clans ----

Bytes SampleData::topClans(int8_t page) {
    PayloadWriter w;
    w.byte(page);
    if (page != 0) return w.bytes();  // one page of clans
    for (const SampleClan& c : kClans)
        w.shortValue(c.id)
            .text(c.name)
            .byte(c.members)
            .byte(c.max)
            .text(c.master)
            .intValue(c.money)
            .intValue(c.money2)
            .intValue(c.cup)
            .byte(c.level)
            .byte(c.percent)
            .text(c.slogan);
    return w.bytes();
}

Bytes SampleData::clanInfo(int16_t id) {
    const SampleClan* clan = &kClans[0];
    for (const SampleClan& c : kClans)
        if (c.id == id) clan = &c;
    PayloadWriter w;
    w.shortValue(clan->id)
        .text(clan->name)
        .byte(clan->members)
        .byte(clan->max)
        .text(clan->master)
        .intValue(clan->money)
        .intValue(clan->money2)
        .intValue(clan->cup)
        .intValue(clan->level * 1000 + clan->percent * 10)
        .intValue((clan->level + 1) * 1000)
        .byte(clan->level)
        .byte(clan->percent)
        .text(clan->slogan)
        .text("01/01/2026")
        .byte(1)
        .text("Cờ đội")
        .intValue(72);
    return w.bytes();
}

Bytes SampleData::clanMembers(int8_t page, int16_t id) {
    PayloadWriter w;
    w.byte(page).text("");
    if (page != 0) return w.bytes();
    uint8_t rank = 1;
    for (const SamplePlayer& p : kPlayers) {
        if (p.clanId != id) continue;
        w.intValue(p.id).text(p.name).intValue(p.xu).byte(p.gun).byte(0).byte(p.level).byte(p.percent);
        w.byte(rank++).intValue(p.cup);
        writeOutfit(w, p.gun);
        w.text(std::to_string(p.xu / 10) + " xu").text(std::to_string(p.cup / 100) + " lượng");
    }
    return w.bytes();
}

Bytes SampleData::clanFunds(int32_t added) {
    return PayloadWriter()
        .saturatedInt(int64_t{kClans[0].money} + std::max(0, added))
        .intValue(kClans[0].money2)
        .bytes();
}

// ---- player cards ----

Bytes SampleData::playerInfo(int32_t id) {
    for (const SamplePlayer& p : kPlayers)
        if (p.id == id)
            return PayloadWriter()
                .intValue(p.id)
                .text(p.name)
                .intValue(p.xu)
                .byte(p.level)
                .byte(p.percent)
                .intValue(p.xu / 100)
                .intValue(p.level * 1000)
                .intValue((p.level + 1) * 1000)
                .intValue(p.cup)
                .text("Hạng " + std::to_string(p.id - 2000))
                .bytes();
    return PayloadWriter().intValue(-1).bytes();
}

// ---- missions, formulas, lucky games, top-up ----

Bytes SampleData::missions() {
    PayloadWriter w;
    for (const Mission& m : kMissions)
        w.byte(m.id).byte(m.level).text(m.name).text(m.reward).intValue(m.require).intValue(m.have).boolean(
            m.have >= m.require);
    return w.bytes();
}

Bytes SampleData::formulas(int8_t item) {
    // Formulas turn a class-0 piece of one type into its better piece, with stones.
    if (item < 0 || item >= kTypes)
        return PayloadWriter().byte(0).text("Chưa có công thức cho món này.").bytes();
    PayloadWriter w;
    w.byte(1).byte(item).byte(1);
    const auto better = int16_t(item * 10 + 1);
    w.byte(better).text(pieceName(better)).byte(10).byte(0).byte(item);
    w.byte(2);
    w.byte(1).text(kMiscGoods[0].name).byte(5).byte(2);
    w.byte(2).text(kMiscGoods[1].name).byte(1).byte(0);
    w.byte(item * 10).text(pieceName(int16_t(item * 10))).byte(0).boolean(true).boolean(false);
    w.byte(2).text("+5 sức mạnh").text("+3% chính xác");
    return w.bytes();
}

Bytes SampleData::luckyGift(int8_t action) {
    PayloadWriter w;
    if (action == -3) return w.byte(-1).byte(30).text("Chọn một hộp quà để nhận thưởng.").bytes();
    if (action == -2) {
        w.byte(-2);
        for (const Prize& p : kPrizes) w.byte(p.type).byte(p.id).text(p.info);
        return w.bytes();
    }
    const Prize& p = kPrizes[size_t(std::clamp<int>(action, 0, 11))];
    return w.byte(0).byte(std::clamp<int>(action, 0, 11)).byte(p.type).byte(p.id).text(p.info).bytes();
}

Bytes SampleData::luckyWheel(uint32_t spin) {
    PayloadWriter w;
    for (size_t i = 0; i < 10; ++i) w.byte(kPrizes[i].type).byte(kPrizes[i].id).intValue(kPrizes[i].count);
    w.byte(int32_t(spin % 10));
    return w.bytes();
}

Bytes SampleData::topUp(int8_t type, const std::string& id) {
    // The client's layout before the web top-up (its version byte is below 240).
    PayloadWriter w;
    if (type != 1) {
        w.byte(0);
        for (const TopUp& t : kTopUps) w.text(t.id).text(t.info).text(t.sms);
        return w.bytes();
    }
    for (const TopUp& t : kTopUps)
        if (id == t.id) return w.byte(2).text(t.info).text(*t.sms ? t.sms : "VK2").text("8100").bytes();
    return w.byte(1).bytes();
}

}  // namespace localserver
