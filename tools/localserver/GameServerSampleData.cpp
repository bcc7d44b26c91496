// GameServer: the requests answered from the sample data (player data, equipment, shops, clans,
// friends, rankings, missions, formulas, lucky games, top-up).

#include <algorithm>

#include "GameServer.h"
#include "PayloadWriter.h"
#include "SampleData.h"
#include "network/Message.h"

namespace localserver {

namespace {

// Registers lobby handlers whose replies SampleData builds, for the most part, from the fields of
// the request. A request with one reply under its own command goes through answer; one that costs
// coins or replies with other commands registers its handler directly. A purchase runs pay, which
// finds the session's account and takes the price, and moneyOf then reports the balance. When pay
// refuses, the text it left in the outbox is the whole reply. The handlers run after
// installSampleData has returned, so they capture its helper lambdas by value, never by reference.
constexpr int8_t kServerMessage = 45;
constexpr int8_t kMoney = 105;

Outgoing text(int clientId, const std::string& message) {
    return {clientId, kServerMessage, PayloadWriter().text(message).bytes()};
}

}  // namespace

void GameServer::installSampleData() {
    using S = SampleData;
    // A request whose answer is one message of the same command.
    auto answer = [this](int8_t command, std::function<S::Bytes(int clientId, Message&)> make) {
        // The maker is moved into the handler because the parameter is gone by the time a request
        // arrives. The command is kept beside it, so the reply bears the number it was registered
        // under.
        lobbyHandler(command, [command, make = std::move(make)](int clientId, Message& m) -> Outbox {
            return {{clientId, command, make(clientId, m)}};
        });
    };
    // Pays for a purchase: the player's coins and gold after it, or nullopt with a refusal added to
    // `out` when he cannot pay.
    struct Purse {
        int64_t xu = 0, luong = 0;
    };
    auto pay = [this](int clientId, int64_t price, Outbox& out) -> std::optional<Purse> {
        // The account is looked up while the session lock is held; the lock is released when this
        // inner lambda returns, before any coins are taken. A client without a session gives
        // nullopt.
        const auto session = [&]() -> std::optional<Account> {
            std::lock_guard lock(sessionsMutex_);
            const auto it = sessions_.find(clientId);
            if (it == sessions_.end()) return std::nullopt;
            return accounts_.find(it->second.id);
        }();
        // A missing session or account gets the same refusal as a short purse. A balance equal to
        // the price is enough.
        if (!session || session->xu < price) {
            out.push_back(text(clientId, "Bạn không đủ xu."));
            return std::nullopt;
        }
        // The price is passed as a negative amount. Purchases here take xu, so luong is handed on
        // as it was read.
        return Purse{accounts_.addXu(session->id, -price).value_or(session->xu), session->luong};
    };
    auto moneyOf = [](int clientId, const Purse& p) {
        return Outgoing{clientId, kMoney, S::money(p.xu, p.luong)};
    };

    // Player data and equipment.
    answer(99, [this](int clientId, Message&) {
        const auto p = playerOf(clientId);
        // Without a session the reply still goes out, with level 1 and a default Progress.
        const Progress progress = p ? progressOf(p->id) : Progress{};
        return S::characterInfo(p ? p->level : 1, progress.exp, progress.cup);
    });
    lobbyHandler(104, [this, pay, moneyOf](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        const int8_t action = in->readByte();
        Outbox out;
        if (action == 0) {
            const int16_t id = in->readShort();
            in->readByte();  // currency
            // The piece is built before payment, so an unknown id is refused without a charge. The
            // key counter moves on even then, or when the player cannot pay, so keys may have
            // gaps.
            const S::Bytes piece = S::boughtPiece(nextEquipKey_++, id);
            if (piece.empty()) return {text(clientId, "Món đồ không tồn tại.")};
            // The tens digit of the id sets the price: id 123 gives 12, then 2, so 3000 xu. On
            // success the assignment replaces the outbox; on refusal pay's text stays in it.
            if (const auto purse = pay(clientId, 2000 + 500 * (id / 10 % 10), out))
                out = {{clientId, 104, piece}, moneyOf(clientId, *purse)};
        } else if (action == 1) {
            // The count is a signed byte; zero or less reads no keys, and 27 is still sent for an
            // empty list.
            const int32_t n = in->readByte();
            std::vector<int32_t> keys;
            for (int32_t i = 0; i < n; ++i) keys.push_back(in->readInt());
            out.push_back({clientId, 27, S::soldPieces(keys)});
        } else if (action == 2) {
            // The stock (101) goes out before the equipment ids (104); without a session, gun 0 is
            // used.
            const auto p = playerOf(clientId);
            out.push_back({clientId, 101, S::inventory(p ? p->gun : 0)});
            out.push_back({clientId, 104, S::allEquipIds()});
        }
        return out;
    });
    // The number of 32-bit values is taken from the bytes left, without reading them: 20 bytes
    // give 5.
    answer(102, [](int, Message& m) { return S::outfitSaved(size_t(m.reader()->available() / 4)); });
    answer(126, [this](int, Message& m) {
        auto* in = m.reader();
        const int8_t kind = in->readByte();
        const int8_t id = in->readByte();
        // The third byte is read for kinds 3 and 4 alone; the other kinds get 0. A tile that
        // packs_ does not have falls through to the drawn icon.
        const int8_t extra = kind == 3 || kind == 4 ? in->readByte() : 0;
        // Terrain tiles are the map's own pictures; every other icon is drawn on the spot.
        if (kind == 2)
            if (auto tile = packs_.tileAnswer(id)) return *tile;
        return S::icon(kind, id, extra);
    });
    answer(115, [](int, Message& m) { return S::clanIcon(m.reader()->readShort()); });

    // Shops.
    answer(103, [](int, Message&) { return S::equipmentShop(); });
    lobbyHandler(-3, [pay, moneyOf](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        if (in->readByte() != 1) return {{clientId, -3, S::miscShop()}};
        const int8_t id = in->readByte();
        in->readByte();  // currency
        in->readByte();  // the quantity as a byte
        // A quantity of 0 or less becomes 1, and 500 becomes 99.
        const int32_t quantity = std::clamp(in->readInt(), 1, 99);
        const int32_t price = S::miscPrice(id);
        // This must come before pay: a negative price would pass the balance check and add coins.
        if (price < 0) return {text(clientId, "Món hàng không tồn tại.")};
        Outbox out;
        // The product is computed in 64 bits, since 99 times a large 32-bit price could overflow.
        if (const auto purse = pay(clientId, int64_t(price) * quantity, out))
            out = {{clientId, 125, S::materials(id, quantity)}, moneyOf(clientId, *purse)};
        return out;
    });
    lobbyHandler(-12, [](int clientId, Message& m) -> Outbox {
        if (m.reader()->readByte() != 1) return {{clientId, -12, S::clanShop()}};
        return {text(clientId, "Chỉ đội trưởng mới mua được hàng của đội.")};
    });

    // Clans.
    answer(116, [](int, Message& m) { return S::topClans(m.reader()->readByte()); });
    answer(117, [](int, Message& m) { return S::clanInfo(m.reader()->readShort()); });
    answer(118, [](int, Message& m) {
        // The page is read in a statement of its own because C++ does not fix the order in which
        // arguments are evaluated, and the two fields must be read in the order they arrive.
        const int8_t page = m.reader()->readByte();
        return S::clanMembers(page, m.reader()->readShort());
    });
    lobbyHandler(-21, [pay, moneyOf](int clientId, Message& m) -> Outbox {
        m.reader()->readByte();  // coins or gold
        const int32_t amount = m.reader()->readInt();
        Outbox out;
        // An amount of zero or less is stopped here, as subtracting a negative price in pay would
        // raise the balance.
        if (amount <= 0) return {text(clientId, "Số tiền không hợp lệ.")};
        if (const auto purse = pay(clientId, amount, out))
            out = {moneyOf(clientId, *purse), {clientId, -22, S::clanFunds(amount)}};
        return out;
    });

    // The strongest list only closes the client's wait box; player cards.
    answer(30, [](int, Message&) { return S::Bytes{}; });
    answer(34, [](int, Message& m) { return S::playerInfo(m.reader()->readInt()); });

    // Missions, formulas, lucky games, top-up.
    lobbyHandler(-23, [](int clientId, Message& m) -> Outbox {
        if (m.reader()->readByte() != 1) return {{clientId, -23, S::missions()}};
        return {text(clientId, "Nhiệm vụ chưa hoàn thành."), {clientId, -23, S::missions()}};
    });
    answer(-18, [](int, Message& m) { return S::formulas(m.reader()->readByte()); });
    answer(-17, [](int, Message& m) { return S::luckyGift(m.reader()->readByte()); });
    // Each request passes the spin count so far and then advances it.
    answer(110, [this](int, Message&) { return S::luckyWheel(wheelSpins_++); });
    answer(122, [](int, Message& m) {
        const int8_t type = m.reader()->readByte();
        // The string is read for type 1 alone; other types pass an empty one.
        return S::topUp(type, type == 1 ? m.reader()->readUTF() : std::string());
    });
}

}  // namespace localserver
