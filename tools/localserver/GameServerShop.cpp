// GameServer: the battle-item shop (72) and the automatic-fight settings (-68). A purchase is paid
// and added to the stock in one change of the account (ItemShop::buy), so that two requests never
// spend the same money twice and a restart never keeps the payment without the goods.

#include <algorithm>

#include "GameServer.h"
#include "PayloadWriter.h"
#include "network/Message.h"

namespace localserver {

namespace {

constexpr int8_t kServerMessage = 45;
constexpr int8_t kBuyItem = 72;
constexpr int8_t kItemStock = -70;
constexpr int8_t kAutoFight = -68;

Outgoing text(int clientId, const std::string& message) {
    return {clientId, kServerMessage, PayloadWriter().text(message).bytes()};
}

}  // namespace

std::optional<Account> GameServer::accountOf(int clientId) {
    int32_t id = 0;
    {
        std::lock_guard lock(sessionsMutex_);
        const auto it = sessions_.find(clientId);
        if (it == sessions_.end()) return std::nullopt;
        id = it->second.id;
    }
    return accounts_.find(id);
}

void GameServer::installShop() {
    // Keeps the session's copy of the balances in step with the store (room cards show the coins).
    auto remember = [this](int clientId, const Account& paid) {
        std::lock_guard lock(sessionsMutex_);
        const auto it = sessions_.find(clientId);
        if (it == sessions_.end()) return;
        it->second.xu = paid.xu;
        it->second.luong = paid.luong;
    };

    lobbyHandler(kBuyItem, [this, remember](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        const int8_t currency = in->readByte();
        const int8_t kind = in->readByte();
        in->readByte();  // the quantity as a byte; the 32-bit one follows
        const int32_t quantity = in->readInt();
        const auto account = accountOf(clientId);
        if (!account) return {};
        // A refusal comes with the true stock: the client counted the purchase in at once.
        auto refuse = [&](const std::string& why) -> Outbox {
            return {text(clientId, why), {clientId, kItemStock, ItemShop::stockMessage(shop_.stockOf(account->id))}};
        };
        const AccountStore::Change c = shop_.buy(account->id, currency, kind, quantity);
        if (!c.done()) return refuse(c.refusal.value_or(ItemShop::kNoItem));
        const Account& paid = *c.account;
        remember(clientId, paid);
        const int32_t count = paid.world.items[size_t(kind)];
        PayloadWriter bought;
        bought.byte(1).byte(kind).byte(std::min(count, 127)).saturatedInt(paid.xu).saturatedInt(paid.luong);
        return {{clientId, kBuyItem, bought.bytes()}, {clientId, kItemStock, ItemShop::stockMessage(paid.world.items)}};
    });

    lobbyHandler(kAutoFight, [this, remember](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        const auto account = accountOf(clientId);
        if (!account) return {};
        const int32_t id = account->id;
        std::string message;
        const int8_t sub = in->readByte();
        // Other sub-commands (the match speed, 5) carry no settings and get no answer.
        if (sub < 0 || sub > 3) return {};
        switch (sub) {
            case 1: {
                std::vector<int8_t> config;
                while (in->available() > 0 && config.size() < 14) config.push_back(in->readByte());
                if (!shop_.saveAutoFight(id, config)) message = AccountStore::notSavedText();
                break;
            }
            case 2:
                if (const auto refusal = shop_.switchAutoFight(id)) message = *refusal;
                break;
            case 3: {
                const int8_t days = in->available() > 0 ? in->readByte() : 0;
                const AccountStore::Change c = shop_.buyVipDays(id, days);
                if (c.done()) remember(clientId, *c.account);
                else message = c.refusal.value_or(ItemShop::kNoItem);
                break;
            }
            default: break;  // 0: the settings as they are
        }
        return {{clientId, kAutoFight, shop_.autoFightAnswer(id, message)}};
    });
}

}  // namespace localserver
