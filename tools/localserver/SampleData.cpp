#include "SampleData.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "PayloadWriter.h"
#include "PngWriter.h"
#include "WorldRules.h"

namespace localserver {

namespace {

using Bytes = SampleData::Bytes;

constexpr int kTypes = 5;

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

// ---- top-up ----

struct TopUp {
    const char* id;
    const char* info;
    // The row's action text; with `link`, the web page's address follows it, then `query`.
    const char* action;
    bool link = false;
    const char* query = "";
};
// The rows of the top-up list: an SMS option, a phone card, a gift code, the web top-up page (the
// client adds the player's name to the address), and the message row that names the page in its
// text with the marker the client puts the name in (it leaves the game through that link).
constexpr TopUp kTopUps[] = {
    {"sms", "Tin nhắn 15.000đ: 120 lượng", "VK2 NAP"},
    {"the", "Thẻ cào điện thoại: 100 lượng mỗi thẻ", "napthe:Viettel"},
    {"code", "Nhập mã quà tặng", "napthe:giftcode"},
    {"web", "Nạp qua trang web", "", true},
    {"webtin", "Nạp trên web rồi thoát game", "Trang nạp: ", true, "?game=4&username=@username"},
};
constexpr const char* kSmsNumber = "8100";

// A small round icon in one colour: what an icon request gets, so every id shows something.
Bytes iconPng(uint32_t seed) {
    std::vector<uint32_t> pixels(16 * 16, 0);
    const uint32_t colour = 0x30000000u + (seed * 0x9E3779B1u & 0x00FFFF00u) + 0xFFu;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 56) pixels[size_t(y * 16 + x)] = colour | 0x404040FFu;
    return PngWriter::encodeRgba(16, 16, pixels);
}

// A material's icon, 16 × 16, told apart at a glance: the stones as cut gems in their own colour
// (Đá xanh blue-green, Đá đỏ red), the charm as a golden clover, the renaming card as a card, the
// formulas as a parchment scroll; any other id as a round token of its own colour.
Bytes materialPng(int8_t id) {
    std::vector<uint32_t> px(16 * 16, 0);
    auto set = [&](int x, int y, uint32_t c) {
        if (x >= 0 && x < 16 && y >= 0 && y < 16) px[size_t(y * 16 + x)] = c;
    };
    constexpr uint32_t kInk = 0x202020FFu;
    auto gem = [&](uint32_t body, uint32_t light, uint32_t dark) {
        // A gem: a flat top, widening to the girdle, then a point.
        for (int y = 3; y <= 13; ++y) {
            const int half = y <= 6 ? 3 + (y - 3) : 6 - (y - 6) * 6 / 7;
            for (int x = 8 - half; x < 8 + half; ++x) set(x, y, x < 8 ? (y <= 6 ? light : body) : dark);
            set(8 - half - 1, y, kInk);
            set(8 + half, y, kInk);
        }
        for (int x = 5; x < 11; ++x) set(x, 2, kInk);
        set(6, 4, 0xFFFFFFFFu);
        set(7, 4, 0xFFFFFFFFu);
    };
    if (id == 1) {
        gem(0x1FA8A0FFu, 0x6FE3D6FFu, 0x11706AFFu);
    } else if (id == 2) {
        gem(0xD0312DFFu, 0xFF8A80FFu, 0x8E1B17FFu);
    } else if (id == 3) {
        // Four golden leaves round a green stem.
        for (const auto& [cx, cy] : {std::pair{5, 5}, {10, 5}, {5, 10}, {10, 10}})
            for (int y = -2; y <= 2; ++y)
                for (int x = -2; x <= 2; ++x)
                    if (x * x + y * y <= 5) set(cx + x, cy + y, x * x + y * y == 5 ? kInk : 0xF2C94CFFu);
        for (int y = 10; y < 15; ++y) set(8, y, 0x2E7D32FFu);
    } else if (id == 4) {
        for (int y = 4; y < 12; ++y)
            for (int x = 2; x < 14; ++x)
                set(x, y,
                    y == 4 || y == 11 || x == 2 || x == 13 ? kInk : (y == 6 ? 0x3949ABFFu : 0xF5F5F5FFu));
        for (int x = 4; x < 10; ++x) set(x, 9, 0x757575FFu);
    } else if (id >= WorldRules::kFirstFormula && id < WorldRules::kFirstFormula + 5) {
        // A scroll: parchment with two rolled ends and lines of writing.
        for (int y = 3; y < 13; ++y)
            for (int x = 3; x < 13; ++x) set(x, y, x == 3 || x == 12 ? kInk : 0xF3E2B3FFu);
        for (int x = 2; x < 14; ++x) {
            set(x, 2, 0xA1887FFFu);
            set(x, 13, 0xA1887FFFu);
        }
        for (int y = 5; y < 12; y += 2)
            for (int x = 5; x < 11; ++x) set(x, y, 0x6D4C41FFu);
    } else {
        return iconPng(uint32_t(0x100 + uint8_t(id)));
    }
    return PngWriter::encodeRgba(16, 16, px);
}

}  // namespace

// ---- icons ----

Bytes SampleData::icon(int8_t kind, int32_t id, int8_t extra) {
    // Every kind but the terrain tiles (2) asks for a material's icon, the same wherever it shows.
    const Bytes png = kind == 2 ? iconPng(uint32_t(kind * 256 + (id & 0xFF))) : materialPng(int8_t(id));
    PayloadWriter w;
    w.byte(kind).byte(id).length16(png.size()).raw(png);
    if (kind == 3 || kind == 4) w.byte(extra);
    return w.bytes();
}

Bytes SampleData::clanIcon(int16_t clanId) {
    const Bytes png = iconPng(uint32_t(0x10000 + clanId));
    return PayloadWriter().shortValue(clanId).length16(png.size()).raw(png).bytes();
}

// ---- clans ----

namespace {

const SampleClan* clanOf(int16_t id) {
    for (const SampleClan& c : kClans)
        if (c.id == id) return &c;
    return nullptr;
}

// A clan as it stands: the sample's members and funds with the accounts that joined it.
struct LiveClan {
    const SampleClan* sample = nullptr;
    int members = 0;
    int64_t xu = 0, luong = 0;
};

LiveClan liveClan(const SampleClan& c, const std::vector<Account>& accounts) {
    LiveClan live{&c, c.members, c.money, c.money2};
    for (const Account& a : accounts) {
        if (a.clanId != c.id) continue;
        ++live.members;
        live.xu = AccountStore::credit(live.xu, a.world.clanXu);
        live.luong = AccountStore::credit(live.luong, a.world.clanLuong);
    }
    return live;
}

void writeClanHead(PayloadWriter& w, const LiveClan& c) {
    w.shortValue(c.sample->id)
        .text(c.sample->name)
        .byte(std::min(c.members, 255))
        .byte(std::max<int>(c.sample->max, std::min(c.members, 255)))
        .text(c.sample->master)
        .saturatedInt(c.xu)
        .saturatedInt(c.luong)
        .intValue(c.sample->cup);
}

}  // namespace

Bytes SampleData::topClans(int8_t page, const std::vector<Account>& accounts) {
    PayloadWriter w;
    w.byte(page);
    if (page != 0) return w.bytes();  // one page of clans
    for (const SampleClan& c : kClans) {
        writeClanHead(w, liveClan(c, accounts));
        w.byte(c.level).byte(c.percent).text(c.slogan);
    }
    return w.bytes();
}

Bytes SampleData::clanInfo(int16_t id, const std::vector<Account>& accounts, int64_t now) {
    const SampleClan* clan = clanOf(id);
    if (!clan) return {};
    PayloadWriter w;
    writeClanHead(w, liveClan(*clan, accounts));
    w.intValue(clan->level * 1000 + clan->percent * 10)
        .intValue((clan->level + 1) * 1000)
        .byte(clan->level)
        .byte(clan->percent)
        .text(clan->slogan)
        .text("01/01/2026");
    // The goods the members bought, each with the longest time left.
    std::map<int8_t, int64_t> until;
    for (const Account& a : accounts)
        if (a.clanId == id)
            for (const ClanPurchase& p : a.world.clanPurchases)
                if (p.until > now) until[p.item] = std::max(until[p.item], p.until);
    std::vector<std::pair<const WorldRules::ClanGood*, int64_t>> items;
    for (const auto& [item, end] : until)
        if (const auto* g = WorldRules::clanGood(item)) items.emplace_back(g, end - now);
    w.byte(int32_t(items.size()));
    for (const auto& [g, left] : items) w.text(g->name).saturatedInt(left);
    return w.bytes();
}

Bytes SampleData::clanMembers(int8_t page, int16_t id, const std::vector<Account>& accounts) {
    PayloadWriter w;
    w.byte(page).text("");
    if (page < 0 || !clanOf(id)) return w.bytes();
    // The members in rank order, the sample's first, kMembersPerPage to a page: a page of a clan of
    // any size fits one frame.
    const size_t first = size_t(page) * kMembersPerPage;
    size_t rank = 0;
    auto onPage = [&] { return rank >= first && rank < first + kMembersPerPage; };
    auto stt = [&] { return int32_t(std::min<size_t>(rank + 1, 255)); };
    for (const SamplePlayer& p : kPlayers) {
        if (p.clanId != id) continue;
        if (onPage()) {
            w.intValue(p.id).text(p.name).intValue(p.xu).byte(p.gun).byte(0).byte(p.level).byte(p.percent);
            w.byte(stt()).intValue(p.cup);
            writeOutfit(w, p.gun);
            w.text(std::to_string(p.xu / 10) + " xu").text(std::to_string(p.cup / 100) + " lượng");
        }
        ++rank;
    }
    for (const Account& a : accounts) {
        if (a.clanId != id) continue;
        if (onPage()) {
            w.intValue(a.id).text(a.name).saturatedInt(a.xu).byte(a.gun).byte(0).byte(a.level);
            w.byte(PlayerWorld::percentOf(a.world.exp)).byte(stt()).intValue(a.world.cup);
            for (int16_t e : a.world.outfitIds(a.gun)) w.shortValue(e);
            w.text(std::to_string(a.world.clanXu) + " xu").text(std::to_string(a.world.clanLuong) + " lượng");
        }
        ++rank;
    }
    return w.bytes();
}

Bytes SampleData::clanFunds(int16_t id, const std::vector<Account>& accounts) {
    const SampleClan* clan = clanOf(id);
    if (!clan) return PayloadWriter().intValue(0).intValue(0).bytes();
    const LiveClan live = liveClan(*clan, accounts);
    return PayloadWriter().saturatedInt(live.xu).saturatedInt(live.luong).bytes();
}

int SampleData::clanLevel(int16_t id) {
    const SampleClan* clan = clanOf(id);
    return clan ? clan->level : -1;
}

// ---- player cards ----

std::optional<Bytes> SampleData::playerInfo(int32_t id) {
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
    return std::nullopt;
}

// ---- top-up ----

Bytes SampleData::topUp(int8_t type, const std::string& id, const std::string& webLink) {
    // The client's layout before the web top-up (its version byte is below 240).
    PayloadWriter w;
    if (type != 1) {
        w.byte(0);
        for (const TopUp& t : kTopUps)
            w.text(t.id).text(t.info).text(t.action + (t.link ? webLink + t.query : ""));
        return w.bytes();
    }
    // The follow-up of an SMS option: the message text, the number it goes to, the question.
    for (const TopUp& t : kTopUps)
        if (id == t.id && !t.link && std::string(t.action).find(':') == std::string::npos)
            return w.byte(2)
                .text(t.action)
                .text(kSmsNumber)
                .text(std::string("Bạn có muốn gửi tin nhắn ") + t.action + " tới " + kSmsNumber + " không?")
                .bytes();
    return w.byte(1).bytes();
}

}  // namespace localserver
