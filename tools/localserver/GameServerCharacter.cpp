// GameServer: the character and the outfit. The character information (99), the class in use (69),
// a class bought in xu or lượng (74), ability points spent (98), the outfit saved (102), a VIP
// piece switched on or off (-2) and the rental of a piece extended (-25: the price asked, then
// paid). Every change goes through AccountStore::change, so a refused request changes nothing; a
// refusal is answered with the text the client shows (45).

#include <algorithm>

#include "GameServer.h"
#include "PayloadWriter.h"
#include "WorldMessages.h"
#include "WorldRules.h"
#include "network/Message.h"

namespace localserver {

namespace {

constexpr int8_t kServerMessage = 45;
constexpr int8_t kCharacterInfo = 99;
constexpr int8_t kChooseClass = 69;
constexpr int8_t kBuyClass = 74;
constexpr int8_t kAddPoints = 98;
constexpr int8_t kSaveOutfit = 102;
constexpr int8_t kVipPiece = -2;
constexpr int8_t kExtend = -25;
constexpr int8_t kInventoryUpdate = 27;
constexpr int8_t kWornKeys = -7;

constexpr int8_t kOutfitRefused = 0;
constexpr int8_t kOutfitSaved = 1;

Outgoing text(int clientId, const std::string& message) {
    return {clientId, kServerMessage, PayloadWriter().text(message).bytes()};
}

}  // namespace

Outbox GameServer::refusedOr(int clientId, const AccountStore::Change& change, Outbox done) {
    if (!change.account) return {};
    if (change.refusal) return {text(clientId, *change.refusal)};
    return done;
}

Outbox GameServer::bagOf(int clientId, const Account& a) {
    return {{clientId, 101, WorldMessages::inventory(a, now())},
            {clientId, 125, WorldMessages::materials(a)}};
}

void GameServer::installCharacter() {
    lobbyHandler(kCharacterInfo, [this](int clientId, Message&) -> Outbox {
        const auto a = accountOf(clientId);
        if (!a) return {};
        return {{clientId, kCharacterInfo, WorldMessages::characterInfo(*a)}};
    });

    lobbyHandler(kChooseClass, [this](int clientId, Message& m) -> Outbox {
        const int8_t cls = m.reader()->readByte();
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            if (!a.world.owns(cls)) return "Bạn chưa có nhân vật này.";
            a.gun = cls;
            return std::nullopt;
        });
        if (!c.done()) return refusedOr(clientId, c, {});
        return {{clientId, kChooseClass, PayloadWriter().intValue(c.account->id).byte(cls).bytes()},
                {clientId, kWornKeys, WorldMessages::wornKeys(*c.account)}};
    });

    // [B class - 3][B currency]: the class joins the owned ones with its starter outfit.
    lobbyHandler(kBuyClass, [this](int clientId, Message& m) -> Outbox {
        const int8_t offset = m.reader()->readByte();
        const int8_t currency = m.reader()->readByte();
        const int cls = offset + PlayerWorld::kFreeClasses;
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            if (cls < PlayerWorld::kFreeClasses || cls >= PlayerWorld::kClasses)
                return "Nhân vật không tồn tại.";
            if (a.world.owns(cls)) return "Bạn đã có nhân vật này.";
            if (currency != 0 && currency != 1) return "Loại tiền không hợp lệ.";
            int64_t& purse = currency == 0 ? a.xu : a.luong;
            const int64_t price = currency == 0 ? WorldRules::classXu(cls) : WorldRules::classLuong(cls);
            if (purse < price)
                return currency == 0 ? "Bạn không đủ xu để mua nhân vật này."
                                     : "Bạn không đủ lượng để mua nhân vật này.";
            purse -= price;
            a.world.unlock(cls);
            return std::nullopt;
        });
        if (!c.done()) return refusedOr(clientId, c, {});
        Outbox out{{clientId, kBuyClass, PayloadWriter().byte(offset).bytes()}};
        for (Outgoing& o : WorldMessages::money(clientId, *c.account)) out.push_back(std::move(o));
        for (Outgoing& o : bagOf(clientId, *c.account)) out.push_back(std::move(o));
        return out;
    });

    // The five amounts three times (16, 32 and 64 bits); the widest are the ones spent. A refusal
    // sends the character information again, since the client counted the points as spent.
    lobbyHandler(kAddPoints, [this](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        for (int i = 0; i < 5; ++i) in->readShort();
        for (int i = 0; i < 5; ++i) in->readInt();
        std::array<int64_t, 5> add{};
        for (int64_t& v : add) v = in->readLong();
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            int64_t total = 0;
            for (int64_t v : add) {
                if (v < 0 || v > a.world.points - total) return "Bạn không đủ điểm để cộng.";
                total += v;
            }
            if (total == 0) return "Bạn chưa chọn điểm để cộng.";
            a.world.points -= total;
            for (size_t i = 0; i < add.size(); ++i)
                a.world.abilities[i] = AccountStore::credit(a.world.abilities[i], add[i]);
            return std::nullopt;
        });
        if (!c.account) return {};
        Outbox out;
        if (c.refusal) out.push_back(text(clientId, *c.refusal));
        out.push_back({clientId, kCharacterInfo, WorldMessages::characterInfo(*c.account)});
        return out;
    });

    // One key per slot of the class in use (-1: the slot stays as it is). Every key must be a piece
    // of that class and slot the player owns, not run out and within his level; otherwise nothing
    // is saved.
    lobbyHandler(kSaveOutfit, [this](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        std::vector<int32_t> keys;
        while (in->available() >= 4 && keys.size() <= size_t(PlayerWorld::kSlots))
            keys.push_back(in->readInt());
        const int64_t t = now();
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            if (keys.size() != size_t(PlayerWorld::kSlots) || in->available() != 0) return "refused";
            auto& worn = a.world.worn[size_t(a.gun)];
            for (size_t slot = 0; slot < keys.size(); ++slot) {
                if (keys[slot] == -1) continue;
                const OwnedPiece* p = a.world.piece(keys[slot]);
                if (!p || p->cls != a.gun || p->type != int8_t(slot) || p->vip ||
                    PlayerWorld::daysLeft(p->expiry, t) == 0 || WorldRules::pieceLevel(p->id) > a.level)
                    return "refused";
                worn[slot] = p->key;
            }
            return std::nullopt;
        });
        if (!c.account) return {};
        return {
            {clientId, kSaveOutfit, PayloadWriter().byte(c.refusal ? kOutfitRefused : kOutfitSaved).bytes()}};
    });

    // [B on][I key]: on, the answer carries the VIP outfit (the worn one with the VIP piece in its
    // own slot: a set's wings in slot 4); off, nothing more.
    lobbyHandler(kVipPiece, [this](int clientId, Message& m) -> Outbox {
        const int8_t on = m.reader()->readByte();
        const int32_t key = m.reader()->readInt();
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            if (on == 0) {
                a.world.vipKey[size_t(a.gun)] = -1;
                return std::nullopt;
            }
            const OwnedPiece* p = a.world.piece(key);
            if (!p || p->cls != a.gun || !p->vip) return "Món này không phải trang bị VIP của nhân vật.";
            a.world.vipKey[size_t(a.gun)] = key;
            return std::nullopt;
        });
        if (!c.done()) return refusedOr(clientId, c, {});
        PayloadWriter w;
        w.byte(on != 0 ? 1 : 0);
        if (const auto outfit = c.account->world.vipOutfitIds(c.account->gun); on != 0 && outfit)
            for (int16_t id : *outfit) w.shortValue(id);
        return {{clientId, kVipPiece, w.bytes()}};
    });

    // [B 0][I key] asks what extending a rented piece costs; [B 1][I key] pays and extends it.
    lobbyHandler(kExtend, [this](int clientId, Message& m) -> Outbox {
        const int8_t action = m.reader()->readByte();
        const int32_t key = m.reader()->readInt();
        const auto a = accountOf(clientId);
        if (!a) return {};
        const OwnedPiece* p = a->world.piece(key);
        if (!p) return {text(clientId, "Món đồ không còn trong rương.")};
        if (p->expiry == PlayerWorld::kPermanent)
            return {text(clientId, "Món này dùng vĩnh viễn, không cần gia hạn.")};
        const int64_t price = WorldRules::extensionXu(p->id);
        if (action == 0)
            return {{clientId, kExtend,
                     PayloadWriter()
                         .intValue(key)
                         .text("Gia hạn " + WorldRules::pieceName(p->id) + " thêm " +
                               std::to_string(WorldRules::kShopDays) + " ngày với giá " +
                               std::to_string(price) + " xu?")
                         .bytes()}};
        const int64_t t = now();
        const auto c = changeOf(clientId, [&](Account& acc) -> std::optional<std::string> {
            auto it = std::find_if(acc.world.pieces.begin(), acc.world.pieces.end(),
                                   [key](const OwnedPiece& q) { return q.key == key; });
            if (it == acc.world.pieces.end() || it->expiry == PlayerWorld::kPermanent)
                return "Món đồ không còn trong rương.";
            if (acc.xu < price) return "Bạn không đủ xu để gia hạn.";
            acc.xu -= price;
            it->expiry = std::max(it->expiry, t) + WorldRules::kShopDays * PlayerWorld::kDay;
            return std::nullopt;
        });
        if (!c.done()) return refusedOr(clientId, c, {});
        const OwnedPiece& extended = *c.account->world.piece(key);
        Outbox out{{clientId, kInventoryUpdate, WorldMessages::updatedPiece(extended, t)}};
        for (Outgoing& o : WorldMessages::money(clientId, *c.account)) out.push_back(std::move(o));
        out.push_back(text(clientId, "Đã gia hạn " + WorldRules::pieceName(extended.id) + " thêm " +
                                         std::to_string(WorldRules::kShopDays) + " ngày với giá " +
                                         std::to_string(price) + " xu. Còn " +
                                         std::to_string(PlayerWorld::daysLeft(extended.expiry, t)) +
                                         " ngày."));
        return out;
    });
}

}  // namespace localserver
