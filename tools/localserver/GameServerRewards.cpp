// GameServer: clans, player cards, missions, the lucky games and top-up. The clan lists count in
// the accounts that joined a clan; a contribution (-21) goes from the member's purse to his clan's
// funds. A mission's claim (-23) pays its reward once. The lucky wheel (110) takes its stake and
// pays the prize it draws. The top-up list (122) offers a phone card, a gift code, the web page of
// this server and an SMS; a card or gift code (77) pays in the account. Every change goes through
// AccountStore::change, so a refused request changes nothing; the card texts are never logged.

#include <algorithm>
#include <bit>

#include "GameServer.h"
#include "GiftBoxes.h"
#include "PayloadWriter.h"
#include "SampleData.h"
#include "WorldMessages.h"
#include "WorldRules.h"
#include "network/Message.h"

namespace localserver {

namespace {

constexpr int8_t kServerMessage = 45;
constexpr int8_t kTopClans = 116;
constexpr int8_t kClanInfo = 117;
constexpr int8_t kClanMembers = 118;
constexpr int8_t kContribute = -21;
constexpr int8_t kClanFunds = -22;
constexpr int8_t kStrongest = 30;
constexpr int8_t kPlayerCard = 34;
constexpr int8_t kMissions = -23;
constexpr int8_t kLuckyGift = -17;
constexpr int8_t kWheel = 110;
constexpr int8_t kTopUp = 122;
constexpr int8_t kCard = 77;
constexpr int8_t kCharacterInfo = 99;
constexpr int8_t kItemStock = -70;

Outgoing text(int clientId, const std::string& message) {
    return {clientId, kServerMessage, PayloadWriter().text(message).bytes()};
}

void append(Outbox& out, Outbox more) {
    for (Outgoing& o : more) out.push_back(std::move(o));
}

}  // namespace

void GameServer::installRewards() {
    lobbyHandler(kTopClans, [this](int clientId, Message& m) -> Outbox {
        return {{clientId, kTopClans, SampleData::topClans(m.reader()->readByte(), accounts_.all())}};
    });
    lobbyHandler(kClanInfo, [this](int clientId, Message& m) -> Outbox {
        const auto info = SampleData::clanInfo(m.reader()->readShort(), accounts_.all(), now());
        if (info.empty()) return {text(clientId, "Đội không tồn tại.")};
        return {{clientId, kClanInfo, info}};
    });
    lobbyHandler(kClanMembers, [this](int clientId, Message& m) -> Outbox {
        const int8_t page = m.reader()->readByte();
        return {{clientId, kClanMembers,
                 SampleData::clanMembers(page, m.reader()->readShort(), accounts_.all())}};
    });

    // [B 0 xu / 1 lượng][I amount] from the member's purse to his clan's funds.
    lobbyHandler(kContribute, [this](int clientId, Message& m) -> Outbox {
        const int8_t kind = m.reader()->readByte();
        const int32_t amount = m.reader()->readInt();
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            if (SampleData::clanLevel(a.clanId) < 0) return "Bạn chưa có đội.";
            if (kind != 0 && kind != 1) return "Loại tiền không hợp lệ.";
            if (amount <= 0) return "Số tiền không hợp lệ.";
            int64_t& purse = kind == 0 ? a.xu : a.luong;
            if (purse < amount) return kind == 0 ? "Bạn không đủ xu." : "Bạn không đủ lượng.";
            purse -= amount;
            int64_t& funds = kind == 0 ? a.world.clanXu : a.world.clanLuong;
            funds = AccountStore::credit(funds, amount);
            return std::nullopt;
        });
        if (!c.done()) return refusedOr(clientId, c, {});
        Outbox out = WorldMessages::money(clientId, *c.account);
        out.push_back({clientId, kClanFunds, SampleData::clanFunds(c.account->clanId, accounts_.all())});
        out.push_back(text(clientId, "Đã góp " + std::to_string(amount) + (kind == 0 ? " xu" : " lượng") +
                                         " vào ngân sách đội."));
        return out;
    });

    // The strongest list only closes the client's wait box.
    lobbyHandler(kStrongest, [](int clientId, Message&) -> Outbox { return {{clientId, kStrongest, {}}}; });
    lobbyHandler(kPlayerCard, [this](int clientId, Message& m) -> Outbox {
        const int32_t id = m.reader()->readInt();
        if (const auto a = accounts_.find(id))
            return {{clientId, kPlayerCard, WorldMessages::playerCard(*a)}};
        if (auto sample = SampleData::playerInfo(id)) return {{clientId, kPlayerCard, *sample}};
        return {{clientId, kPlayerCard, PayloadWriter().intValue(-1).bytes()}};
    });

    // [B 0][B 255] the list; [B 1][B id] claims a completed mission's reward, once: the new list
    // (which closes the client's wait dialog and shows the reward taken) and the money. A refusal's
    // text follows the list, which would close it otherwise.
    lobbyHandler(kMissions, [this](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        const int8_t action = in->readByte();
        const int8_t id = in->available() > 0 ? in->readByte() : -1;
        if (action != 1) {
            const auto a = accountOf(clientId);
            if (!a) return {};
            return {{clientId, kMissions, WorldMessages::missions(*a)}};
        }
        const WorldRules::Mission* mission = WorldRules::mission(id);
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            if (!mission) return "Nhiệm vụ không tồn tại.";
            MissionState& s = a.world.missions[mission->id];
            const int32_t have = mission->goal == WorldRules::Goal::Level ? int32_t(a.level) : s.have;
            if (s.taken) return "Bạn đã nhận thưởng nhiệm vụ này rồi.";
            if (have < mission->require) return "Nhiệm vụ chưa hoàn thành.";
            if (mission->goods > 0 && !a.world.addMaterial(mission->good, mission->goods))
                return "Rương đồ đã đầy.";
            a.xu = AccountStore::credit(a.xu, mission->xu);
            a.luong = AccountStore::credit(a.luong, mission->luong);
            s.taken = true;
            return std::nullopt;
        });
        if (!c.account) return {};
        Outbox out{{clientId, kMissions, WorldMessages::missions(*c.account)}};
        if (c.refusal) {
            out.push_back(text(clientId, *c.refusal));
            return out;
        }
        append(out, WorldMessages::money(clientId, *c.account));
        if (mission->goods > 0) append(out, bagOf(clientId, *c.account));
        return out;
    });

    lobbyHandler(kLuckyGift, [this](int clientId, Message& m) -> Outbox {
        return giftBoxes(clientId, uint8_t(m.reader()->readByte()));
    });

    // [B 0] a spin for 1000 xu, [B 1] for 1 lượng: the ten prizes and the one drawn, then what the
    // prize changed.
    lobbyHandler(kWheel, [this](int clientId, Message& m) -> Outbox {
        const int8_t stake = m.reader()->readByte();
        const auto prizes = WorldRules::wheel();
        const size_t sector = size_t(draws_() % prizes.size());
        const WorldRules::Prize& prize = prizes[sector];
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            if (stake != 0 && stake != 1) return "Mức tiền không hợp lệ.";
            int64_t& purse = stake == 0 ? a.xu : a.luong;
            const int64_t price = stake == 0 ? WorldRules::kWheelXu : WorldRules::kWheelLuong;
            if (purse < price) return stake == 0 ? "Bạn không đủ xu để quay." : "Bạn không đủ lượng để quay.";
            purse -= price;
            if (prize.type == WorldRules::kXu) a.xu = AccountStore::credit(a.xu, prize.n);
            if (prize.type == WorldRules::kExp) AccountStore::addExp(a, prize.n);
            if (prize.type == WorldRules::kItem) ItemShop::addTo(a.world, prize.id, prize.n);
            return std::nullopt;
        });
        if (!c.done()) return refusedOr(clientId, c, {});
        server_.log("client " + std::to_string(clientId) + ": wheel sector " + std::to_string(sector) + " (type " +
                    std::to_string(prize.type) + ", " + std::to_string(prize.n) + ")");
        PayloadWriter w;
        for (const WorldRules::Prize& p : prizes) w.byte(p.type).byte(p.id).intValue(p.n);
        w.byte(int32_t(sector));
        Outbox out{{clientId, kWheel, w.bytes()}};
        append(out, WorldMessages::money(clientId, *c.account));
        if (prize.type == WorldRules::kItem)
            out.push_back({clientId, kItemStock, ItemShop::stockMessage(c.account->world.items)});
        if (prize.type == WorldRules::kExp)
            out.push_back({clientId, kCharacterInfo, WorldMessages::characterInfo(*c.account)});
        return out;
    });

    lobbyHandler(kTopUp, [this](int clientId, Message& m) -> Outbox {
        const int8_t type = m.reader()->readByte();
        const std::string id = type == 1 ? m.reader()->readUTF() : std::string();
        // The web rows' page is this server's own unless one is configured. The client adds the
        // player's name to it itself: after "?game=4&username=" for the row that opens the page,
        // in place of the marker "@username" for the row that leaves the game through it.
        const std::string page = !config_.webTopUp.empty()
                                     ? config_.webTopUp
                                     : "http://" + config_.advertisedHost() + ":" +
                                           std::to_string(server_.httpPort()) + "/napweb";
        return {{clientId, kTopUp, SampleData::topUp(type, id, page)}};
    });

    // [U card type][U serial or gift code][U PIN, empty for a gift code].
    lobbyHandler(kCard, [this](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        const std::string kind = in->readUTF();
        const std::string serial = in->readUTF();
        const std::string pin = in->readUTF();
        const bool gift = kind == "giftcode";
        int64_t xu = 0, luong = 0;
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            if (gift) {
                const auto reward = WorldRules::giftCode(serial);
                if (!reward) return "Mã quà tặng không đúng.";
                std::string code = serial;
                for (char& ch : code)
                    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
                if (!a.world.usedCodes.insert("gift:" + code).second)
                    return "Bạn đã dùng mã quà tặng này rồi.";
                xu = *reward;
            } else {
                if (!WorldRules::plausibleCard(serial, pin))
                    return "Thẻ không hợp lệ. Hãy kiểm tra số seri và mã thẻ.";
                if (!a.world.usedCodes.insert("card:" + serial).second) return "Thẻ này đã được nạp rồi.";
                if (auto limit = WorldRules::takeCardTopUp(a.world.cardTopUps, now())) return limit;
                luong = WorldRules::kCardLuong;
            }
            a.xu = AccountStore::credit(a.xu, xu);
            a.luong = AccountStore::credit(a.luong, luong);
            return std::nullopt;
        });
        server_.log("client " + std::to_string(clientId) + (gift ? ": gift code " : ": card ") +
                    (c.done() ? "taken" : "refused"));
        if (!c.done()) return refusedOr(clientId, c, {});
        Outbox out{
            text(clientId, gift ? "Bạn nhận được " + std::to_string(xu) + " xu."
                                : "Nạp thẻ thành công: bạn nhận được " + std::to_string(luong) + " lượng.")};
        append(out, WorldMessages::money(clientId, *c.account));
        return out;
    });
}

Outbox GameServer::giftBoxes(int clientId, uint8_t box) {
    // A round is the boxes of the last battle fought; it begins when the client asks for them, with
    // a layout of its own, and ends when every box has been shown.
    const auto current = [](const PlayerWorld& w) {
        return w.battlesFought > 0 && w.gifts.battle == w.battlesFought;
    };
    if (box == GiftBoxes::kAfterBattle) {
        const uint32_t seed = draws_();
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            PlayerWorld& w = a.world;
            if (w.battlesFought == 0) return "Bạn chưa có hộp quà nào.";
            if (!current(w)) w.gifts = {w.battlesFought, seed, 0, false};
            if (w.gifts.over) return "Bạn đã nhận quà của trận này rồi.";
            return std::nullopt;
        });
        if (!c.done()) return refusedOr(clientId, c, {});
        return {{clientId, kLuckyGift, GiftBoxes::started()}};
    }
    if (box == GiftBoxes::kDone) {
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            if (!current(a.world) || a.world.gifts.over) return "Bạn chưa có hộp quà nào.";
            a.world.gifts.over = true;
            return std::nullopt;
        });
        if (!c.done()) return refusedOr(clientId, c, {});
        const GiftRound& g = c.account->world.gifts;
        return {{clientId, kLuckyGift, GiftBoxes::revealed(g.seed, g.opened)}};
    }
    if (box >= GiftBoxes::kBoxes) return {text(clientId, "Hộp quà không tồn tại.")};
    std::optional<GiftBoxes::Prize> prize;
    const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
        PlayerWorld& w = a.world;
        if (!current(w) || w.gifts.over) return "Bạn chưa có hộp quà nào để mở.";
        if (w.gifts.opened >> box & 1) return "Bạn đã mở hộp quà này rồi.";
        if (std::popcount(w.gifts.opened) >= GiftBoxes::kPicks) return "Bạn đã nhận quà của trận này rồi.";
        const GiftBoxes::Prize p = GiftBoxes::layout(w.gifts.seed)[box];
        switch (p.kind) {
            case GiftBoxes::Kind::Xu:
                a.xu = AccountStore::credit(a.xu, p.n);
                break;
            case GiftBoxes::Kind::Exp:
                AccountStore::addExp(a, p.n);
                break;
            case GiftBoxes::Kind::Material:
                if (!w.addMaterial(p.id, p.n)) return "Rương đồ đã đầy.";
                break;
            case GiftBoxes::Kind::Item:
                ItemShop::addTo(w, p.id, p.n);
                break;
        }
        w.gifts.opened = uint16_t(w.gifts.opened | 1u << box);
        prize = p;
        return std::nullopt;
    });
    if (!c.done()) return refusedOr(clientId, c, {});
    server_.log("client " + std::to_string(clientId) + ": gift box " + std::to_string(box) + " (" +
                GiftBoxes::info(*prize) + ")");
    Outbox out{{clientId, kLuckyGift, GiftBoxes::opened(box, *prize)}};
    switch (prize->kind) {
        case GiftBoxes::Kind::Xu:
            append(out, WorldMessages::money(clientId, *c.account));
            break;
        case GiftBoxes::Kind::Exp:
            out.push_back({clientId, kCharacterInfo, WorldMessages::characterInfo(*c.account)});
            break;
        case GiftBoxes::Kind::Material:
            append(out, bagOf(clientId, *c.account));
            break;
        case GiftBoxes::Kind::Item:
            out.push_back({clientId, kItemStock, ItemShop::stockMessage(c.account->world.items)});
            break;
    }
    return out;
}

}  // namespace localserver
