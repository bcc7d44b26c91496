// GameServer: the bag, crafting and the shops. A sale (104 action 1) and a combination (17 kind 0)
// are first asked about and made only on the player's yes (104 action 2, 17 kind 1), checked again
// then; crafting (-18) lists a formula and makes it; the equipment shop (103, bought by the list's
// index with 104 action 0), the miscellaneous shop (-3) and the clan shop (-12) are paid in the
// currency chosen. Every change goes through AccountStore::change, so a refused request changes
// nothing. The icons of materials and clans (126, 115) are drawn on the spot.

#include <algorithm>
#include <set>

#include "GameServer.h"
#include "PayloadWriter.h"
#include "SampleData.h"
#include "WorldMessages.h"
#include "WorldRules.h"
#include "network/Message.h"

namespace localserver {

namespace {

// Command numbers, used in both directions: most answers go out under the command of the request
// they answer. Plain texts go out as 45, and bag changes as entries of 27.
constexpr int8_t kServerMessage = 45;
constexpr int8_t kEquipment = 104;
constexpr int8_t kInventoryUpdate = 27;
constexpr int8_t kCombine = 17;
constexpr int8_t kFormulas = -18;
constexpr int8_t kEquipShop = 103;
constexpr int8_t kMiscShop = -3;
constexpr int8_t kClanShop = -12;
constexpr int8_t kIcon = 126;
constexpr int8_t kClanIcon = 115;
constexpr int8_t kChooseItems = 68;

// Most pieces one purchase may bring: the client asks for at most 100 and at most the purchase
// limit of the stock message (-70), which every login sends.
constexpr int32_t kMostPieces = std::min(100, ItemShop::kMaxBuy);
// Most goods one purchase may bring (the client's own limit).
constexpr int32_t kMostGoods = 9999999;

// Builds one server message (45) for one client. Handlers that also send bag or money messages put
// it where the client's wait box needs it, which in most of them is last.
Outgoing text(int clientId, const std::string& message) {
    return {clientId, kServerMessage, PayloadWriter().text(message).bytes()};
}

// Moves the messages of `more` behind those of `out` and keeps their order, which is the order the
// client receives them in. `more` is taken by value, so a temporary can be passed directly.
void append(Outbox& out, Outbox more) {
    for (Outgoing& o : more) out.push_back(std::move(o));
}

// Inventory-update entries (27), one count byte each: a larger count takes several entries.
class UpdateWriter {
public:
    // Entry kind 0. The key is a piece's key or a material's id, since sales, combinations and
    // crafting all report what they took through here. A count of 300 becomes three entries of
    // 127, 127 and 46; zero or less writes nothing.
    void removal(int32_t key, int32_t count) {
        for (; count > 0; count -= 127)
            entries_.push_back(PayloadWriter().byte(0).intValue(key).byte(std::min(count, 127)).bytes());
    }
    // Entry kind 3, split in the same way as a removal. Name and detail are repeated in each
    // entry, so every entry can be read alone. An id with no known good writes nothing.
    void materials(int8_t id, int32_t count) {
        const WorldRules::Good* g = WorldRules::good(id);
        for (; g && count > 0; count -= 127)
            entries_.push_back(PayloadWriter()
                                   .byte(3)
                                   .byte(id)
                                   .byte(std::min(count, 127))
                                   .text(g->name)
                                   .text(g->detail)
                                   .bytes());
    }
    // Packs the entries into as many messages as needed, because the number of entries in a
    // message is also one byte, kept to at most 127. 130 entries give a message of 127 and one of
    // 3; without entries no message is made.
    Outbox messages(int clientId) const {
        Outbox out;
        for (size_t i = 0; i < entries_.size(); i += 127) {
            PayloadWriter w;
            const size_t n = std::min<size_t>(127, entries_.size() - i);
            w.byte(int32_t(n));
            for (size_t k = i; k < i + n; ++k) w.raw(entries_[k]);
            out.push_back({clientId, kInventoryUpdate, w.bytes()});
        }
        return out;
    }

private:
    // Finished entries in the order they were added, each already encoded, so that messages() only
    // has to count and join them.
    std::vector<std::vector<uint8_t>> entries_;
};

// A zero amount is left out, unless both are zero: the first test then gives "0 xu", so the
// sentence around it still names a price.
std::string amountText(int64_t xu, int64_t luong) {
    if (luong == 0) return std::to_string(xu) + " xu";
    if (xu == 0) return std::to_string(luong) + " lượng";
    return std::to_string(xu) + " xu và " + std::to_string(luong) + " lượng";
}

// What a shop says of a purchase of `quantity` at `unit` each in `currency`.
std::string boughtText(int32_t quantity, const std::string& name, int8_t currency, int32_t unit) {
    // The product is formed in 64 bits: 9999999 goods at 1000 each cost 9999999000, far above what
    // an int32_t holds. The purchase itself computes its price the same way, so text and payment
    // agree.
    const int64_t paid = int64_t(unit) * quantity;
    return "Đã mua " + std::to_string(quantity) + " " + name + " với giá " +
           amountText(currency == 0 ? paid : 0, currency == 1 ? paid : 0) + ".";
}

// The formula of a formula item: the plain class-0 piece of its type into the better one.
struct Formula {
    // The equipment type is shared by both pieces. The ids `from` (used up) and `to` (made) belong
    // to class 0, as do the searches and the new piece in the crafting handler.
    int8_t type;
    int16_t from, to;
};
// Call it only after isFormula(item) has held, as the type is just the distance from the first
// formula item: kFirstFormula + 2 gives type 2, whose starter piece becomes the piece with the
// next id.
Formula formulaOf(int8_t item) {
    const int8_t type = int8_t(item - WorldRules::kFirstFormula);
    return {type, PlayerWorld::starterId(0, type), int16_t(PlayerWorld::starterId(0, type) + 1)};
}

// The piece a formula uses up: one not worn when there is one.
const OwnedPiece* formulaPiece(const PlayerWorld& w, int16_t id) {
    // The first match is taken even if it is worn, and any later match that is not worn replaces
    // it. A worn piece is therefore returned only when every copy is worn, and null when there is
    // no copy. The pointer leads into w.pieces, so copy the key before changing the pieces.
    const OwnedPiece* found = nullptr;
    for (const OwnedPiece& p : w.pieces)
        if (p.id == id && p.cls == 0 && (!found || !w.isWorn(p.key))) found = &p;
    return found;
}

// The formula list (-18 kind 1) of a formula item: its one formula with the counts the bag holds.
std::vector<uint8_t> formulaList(const PlayerWorld& world, int8_t item) {
    // `enough` gathers the same three conditions that the making checks: the formula item is in
    // the bag, the plain piece is there, and every material suffices. Change both places together,
    // or the client is shown a state that the request then contradicts.
    const Formula f = formulaOf(item);
    const OwnedPiece* from = formulaPiece(world, f.from);
    bool enough = world.material(item) > 0 && from;
    PayloadWriter w;
    // The ids travel as their low bytes: the formulas are of class 0, whose ids fit.
    w.byte(1).byte(item).byte(1);
    w.byte(f.to).text(WorldRules::pieceName(f.to)).byte(WorldRules::pieceLevel(f.to)).byte(0).byte(f.type);
    const auto materials = WorldRules::formulaMaterials();
    w.byte(int32_t(materials.size()));
    for (const auto& [id, need] : materials) {
        // The comparison uses the full count, and only the number written is capped to fit its
        // byte. With 300 held and 260 needed, the client reads 255 while `enough` stays true.
        const int32_t have = world.material(id);
        enough = enough && have >= need;
        w.byte(id).text(WorldRules::good(id)->name).byte(need).byte(std::min(have, 255));
    }
    // Two flags close this part, and their order matters: first whether the plain piece is owned,
    // then whether everything needed is there. The second can be false while the first is true.
    w.byte(f.from).text(WorldRules::pieceName(f.from)).byte(0).boolean(from != nullptr).boolean(enough);
    // What the better piece adds over the plain one.
    static const char* const kAbilities[5] = {"Sinh lực", "Sức mạnh", "Phòng thủ", "May mắn", "Đồng đội"};
    // The type indexes the five ability names, so it must lie in 0 to 4. The byte 2 announces the
    // two texts that follow it.
    w.byte(2).text(std::string("+5 ") + kAbilities[size_t(f.type)]).text("+1 các chỉ số khác");
    return w.bytes();
}

}  // namespace

// All handlers here are installed with lobbyHandler's default ordering, so they run under
// eventOrder_, which also guards pendingSale_ and pendingCombine_. accountOf gives a copy to look
// at, good enough for a question or a list; whatever is paid or taken is tested again inside the
// edit given to changeOf.
void GameServer::installBag() {
    lobbyHandler(kEquipment, [this](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        const int8_t action = in->readByte();
        // Read once per request, so that the expiry of the bought pieces and the messages
        // describing them are reckoned from the same moment, and all pieces of one purchase end
        // together.
        const int64_t t = now();
        if (action == 0) {
            // [S index in the shop's list][B currency][I quantity].
            const int16_t index = in->readShort();
            const int8_t currency = in->readByte();
            const int32_t quantity = in->readInt();
            // Filled inside the edit and used after it, because the new pieces get their keys only
            // when they are added and each is then announced by its key.
            std::vector<int32_t> keys;
            const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
                if (index < 0 || index >= WorldRules::kShopEntries) return "Món đồ không tồn tại.";
                // This must come before a purse is chosen: the expressions below treat every
                // currency other than 0 as lượng.
                if (currency != 0 && currency != 1) return "Loại tiền không hợp lệ.";
                // Besides the upper limit, this keeps the price from becoming zero or negative. A
                // quantity of -1 would pass the purse test and add money instead of taking it.
                if (quantity < 1 || quantity > kMostPieces)
                    return "Mỗi lần chỉ mua được từ 1 đến " + std::to_string(kMostPieces) + " món.";
                const WorldRules::ShopPiece s = WorldRules::shopPiece(index);
                int64_t& purse = currency == 0 ? a.xu : a.luong;
                // Widened before multiplying, so that the whole price is compared with the 64-bit
                // purse and cannot wrap around.
                const int64_t price = int64_t(currency == 0 ? s.xu : s.luong) * quantity;
                if (purse < price) return currency == 0 ? "Bạn không đủ xu." : "Bạn không đủ lượng.";
                purse -= price;
                for (int32_t i = 0; i < quantity; ++i) {
                    const OwnedPiece* p =
                        a.world.addPiece(s.cls, s.type, s.id, t + WorldRules::kShopDays * PlayerWorld::kDay);
                    // The money and the earlier pieces have already been changed at this point.
                    // Returning a refusal drops the whole edit, so a bag that fills up at the
                    // third of five pieces leaves the player with his money and no new piece.
                    if (!p) return "Rương đồ đã đầy.";
                    keys.push_back(p->key);
                }
                return std::nullopt;
            });
            if (!c.done()) return refusedOr(clientId, c, {});
            Outbox out;
            for (int32_t key : keys)
                out.push_back(
                    {clientId, kEquipment, WorldMessages::boughtPiece(*c.account->world.piece(key), t)});
            // The account in the result is the one after the change, so the balance sent here
            // already has the price taken off.
            append(out, WorldMessages::money(clientId, *c.account));
            // The text replaces the shop's wait box.
            const WorldRules::ShopPiece s = WorldRules::shopPiece(index);
            out.push_back(text(clientId, boughtText(quantity, WorldRules::pieceName(s.id), currency,
                                                    currency == 0 ? s.xu : s.luong)));
            return out;
        }
        if (action == 1) {
            // [B n], n keys: the price is asked; the sale waits for the yes.
            const int32_t n = in->readByte();
            std::vector<int32_t> keys;
            for (int32_t i = 0; i < n; ++i) keys.push_back(in->readInt());
            // The count and the keys have been read by now. A count of zero or below gives an
            // empty list, which is answered below as nothing chosen.
            const auto a = accountOf(clientId);
            if (!a) return {};
            // A new question cancels the former one even if it is itself refused below, so a later
            // yes cannot sell pieces from an older selection.
            pendingSale_.erase(clientId);
            int64_t price = 0;
            // The set drops repeated keys, so a smaller size means that a piece was named twice.
            // Such a list is refused here, before the price would count the same piece two times.
            if (keys.empty() || std::set<int32_t>(keys.begin(), keys.end()).size() != keys.size())
                return {text(clientId, "Hãy chọn món đồ cần bán.")};
            for (int32_t key : keys) {
                const OwnedPiece* p = a->world.piece(key);
                if (!p) return {text(clientId, "Món đồ không còn trong rương.")};
                if (a->world.isWorn(key)) return {text(clientId, "Không bán được món đồ đang mặc.")};
                price += WorldRules::salePrice(p->id);
            }
            // Stored only after every key has passed. The client's yes carries no keys, so this
            // list is the only record of what he agreed to sell.
            pendingSale_[clientId] = keys;
            return {{clientId, kEquipment,
                     PayloadWriter()
                         .byte(1)
                         .text("Bạn có muốn bán " + std::to_string(keys.size()) + " món đồ với giá " +
                               std::to_string(price) + " xu không?")
                         .bytes()}};
        }
        if (action == 2) {
            // Action 2 has two meanings, told apart by whether a question is open: with one it is
            // the player's yes, without one it asks for the bag.
            const auto pending = pendingSale_.find(clientId);
            if (pending == pendingSale_.end()) {
                // Nothing asked about: the whole bag and the outfits of every class.
                const auto a = accountOf(clientId);
                if (!a) return {};
                Outbox out = bagOf(clientId, *a);
                out.push_back({clientId, kEquipment, WorldMessages::equipIds(2, *a)});
                return out;
            }
            // Copied before the erase, which destroys the stored list. The question is used up
            // before the sale is tried, so a second yes, or one after a refusal, gets the bag and
            // does not sell again.
            const std::vector<int32_t> keys = pending->second;
            pendingSale_.erase(pending);
            int64_t price = 0;
            const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
                price = 0;
                for (int32_t key : keys) {
                    const OwnedPiece* p = a.world.piece(key);
                    // Between question and yes a piece may have been put on or have left the bag.
                    // One such piece refuses the whole sale, including the pieces already removed
                    // by this loop.
                    if (!p || a.world.isWorn(key)) return "Món đồ không còn bán được.";
                    // The price is taken before removePiece, after which `p` must no longer be
                    // used.
                    price += WorldRules::salePrice(p->id);
                    a.world.removePiece(key);
                }
                a.xu = AccountStore::credit(a.xu, price);
                return std::nullopt;
            });
            if (!c.done()) return refusedOr(clientId, c, {});
            UpdateWriter update;
            for (int32_t key : keys) update.removal(key, 1);
            Outbox out = update.messages(clientId);
            append(out, WorldMessages::money(clientId, *c.account));
            // Last: the text replaces the client's wait box.
            out.push_back(text(clientId, "Đã bán " + std::to_string(keys.size()) + " món đồ, nhận " +
                                             std::to_string(price) + " xu."));
            return out;
        }
        return {text(clientId, "Yêu cầu không hợp lệ.")};
    });

    // Kind 0: [B n], n × ([I key][B count]), then the n counts again as ints (the ones used); only
    // materials with a recipe combine, in whole batches. Kind 1: the yes.
    lobbyHandler(kCombine, [this](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        const int8_t kind = in->readByte();
        if (kind == 0) {
            const int32_t n = in->readByte();
            std::vector<int32_t> keys;
            for (int32_t i = 0; i < n; ++i) {
                // The keys and the bytes beside them come first, then all the ints. The byte is
                // read only to move on, since it cannot carry larger counts; the ints are the
                // counts used.
                keys.push_back(in->readInt());
                in->readByte();
            }
            std::vector<int32_t> counts;
            for (int32_t i = 0; i < n; ++i) counts.push_back(in->readInt());
            const auto a = accountOf(clientId);
            if (!a) return {};
            // As with a sale, asking again withdraws the earlier combination, whether or not the
            // new one is accepted.
            pendingCombine_.erase(clientId);
            std::vector<std::pair<int8_t, int32_t>> batch;
            std::string question;
            for (size_t i = 0; i < keys.size(); ++i) {
                // Material ids are bytes while the request carries ints. Without this range test,
                // the cast would turn a key such as 257 into material 1.
                const bool isByte = keys[i] >= -128 && keys[i] <= 127;
                const WorldRules::Recipe* r = isByte ? WorldRules::recipeFrom(int8_t(keys[i])) : nullptr;
                // With a recipe that needs 5, a count of 10 passes and gives 2 of the better
                // stone, while 3 and 12 are refused. Each material may appear once only: two lines
                // of 10 would each pass against a stock of 10 although 20 are asked for.
                if (!r || counts[i] < r->count || counts[i] % r->count != 0 ||
                    a->world.material(r->from) < counts[i] ||
                    std::any_of(batch.begin(), batch.end(),
                                [&](const auto& b) { return b.first == r->from; }))
                    return {text(clientId, "Không ghép được. Hãy chọn 5, 10, 15... viên đá cùng loại.")};
                batch.emplace_back(r->from, counts[i]);
                question += (question.empty() ? "" : ", ") + std::to_string(counts[i]) + " " +
                            WorldRules::good(r->from)->name + " thành " +
                            std::to_string(counts[i] / r->count) + " " + WorldRules::good(r->to)->name;
            }
            if (batch.empty()) return {text(clientId, "Hãy chọn đá cần ghép.")};
            // Holds the source material and the number to use up; the product is looked up again
            // from the recipe when the yes comes.
            pendingCombine_[clientId] = batch;
            return {{clientId, kCombine,
                     PayloadWriter().byte(0).text("Bạn có muốn ghép " + question + " không?").bytes()}};
        }
        if (kind != 1) return {text(clientId, "Yêu cầu không hợp lệ.")};
        const auto pending = pendingCombine_.find(clientId);
        if (pending == pendingCombine_.end()) return {text(clientId, "Hãy chọn đá cần ghép.")};
        // Copied and then erased for the same reason as the pending sale: one yes makes one
        // combination, whatever comes of it.
        const auto batch = pending->second;
        pendingCombine_.erase(pending);
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            for (const auto& [from, count] : batch) {
                const WorldRules::Recipe* r = WorldRules::recipeFrom(from);
                // The stock may have shrunk since the question, so taking is the real test. Lines
                // are worked in order, and a failure at a later line undoes the earlier ones with
                // the refused edit.
                if (!a.world.takeMaterial(from, count)) return "Không còn đủ đá để ghép.";
                if (!a.world.addMaterial(r->to, count / r->count)) return "Rương đồ đã đầy.";
            }
            return std::nullopt;
        });
        if (!c.done()) return refusedOr(clientId, c, {});
        UpdateWriter update;
        std::string made;
        for (const auto& [from, count] : batch) {
            const WorldRules::Recipe* r = WorldRules::recipeFrom(from);
            // The update repeats the arithmetic of the edit: 10 stones at 5 each are reported as
            // 10 removed and 2 gained. If one of the two changes, the client's bag no longer
            // matches the account.
            update.removal(from, count);
            update.materials(r->to, count / r->count);
            made += (made.empty() ? "" : ", ") + std::to_string(count / r->count) + " " +
                    WorldRules::good(r->to)->name;
        }
        Outbox out = update.messages(clientId);
        out.push_back(text(clientId, "Ghép thành công: bạn nhận được " + made + "."));
        return out;
    });

    // [B item][B 1] lists the formula of a formula item; [B item][B 2][B index] makes it.
    lobbyHandler(kFormulas, [this](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        const int8_t item = in->readByte();
        const int8_t action = in->readByte();
        // Refusals of this command travel in -18 itself, marked by a leading 0 where the formula
        // list has a leading 1, and not as a server message (45).
        auto refuse = [clientId](const std::string& why) -> Outbox {
            return {{clientId, kFormulas, PayloadWriter().byte(0).text(why).bytes()}};
        };
        if (!WorldRules::isFormula(item)) return refuse("Chưa có công thức cho món này.");
        const Formula f = formulaOf(item);
        const auto a = accountOf(clientId);
        if (!a) return {};
        if (action == 1) return {{clientId, kFormulas, formulaList(a->world, item)}};
        if (action != 2) return refuse("Yêu cầu không hợp lệ.");
        const int8_t index = in->readByte();
        // formulaList writes exactly one formula per item, so 0 is the only index that can be
        // chosen.
        if (index != 0) return refuse("Công thức không tồn tại.");
        int32_t usedKey = 0, newKey = 0;
        const auto c = changeOf(clientId, [&](Account& acc) -> std::optional<std::string> {
            if (acc.world.material(item) < 1)
                return "Bạn chưa có " + std::string(WorldRules::good(item)->name) + ".";
            // Looked up in the account being changed and not in the copy `a` read earlier, whose
            // pointers and keys may be out of date.
            const OwnedPiece* from = formulaPiece(acc.world, f.from);
            if (!from) return "Bạn chưa có " + WorldRules::pieceName(f.from) + " để chế.";
            // Materials are taken one after another. If the second is short, the first has already
            // been taken from the edited account, and the refusal is what gives it back.
            for (const auto& [id, need] : WorldRules::formulaMaterials())
                if (!acc.world.takeMaterial(id, need)) return "Bạn chưa đủ nguyên liệu để chế đồ.";
            // The key is saved before removePiece because `from` points to the piece being
            // removed, and the update message needs the key afterwards.
            usedKey = from->key;
            acc.world.removePiece(usedKey);
            // The old piece goes before the new one is added, so its place is free by then. Unlike
            // a shop piece, a crafted one is permanent.
            const OwnedPiece* made = acc.world.addPiece(0, f.type, f.to, PlayerWorld::kPermanent);
            if (!made) return "Rương đồ đã đầy.";
            newKey = made->key;
            return std::nullopt;
        });
        // refusedOr is not used here, since it would answer with 45. No account means that the
        // client is no longer logged in, and he gets nothing; a refusal goes out in this command's
        // own form.
        if (!c.account) return {};
        if (c.refusal) return refuse(*c.refusal);
        UpdateWriter update;
        update.removal(usedKey, 1);
        for (const auto& [id, need] : WorldRules::formulaMaterials()) update.removal(id, need);
        Outbox out = update.messages(clientId);
        out.push_back(
            {clientId, kEquipment, WorldMessages::boughtPiece(*c.account->world.piece(newKey), now())});
        // The formula again, so that its counts and whether it can be made once more follow, then
        // what was made.
        out.push_back({clientId, kFormulas, formulaList(c.account->world, item)});
        out.push_back(
            text(clientId, "Chế đồ thành công: bạn nhận được " + WorldRules::pieceName(f.to) + "."));
        return out;
    });

    // A piece's position in this list is the index that a purchase (104 action 0) sends back, so
    // list and purchase must both go through shopPiece with the same numbering.
    lobbyHandler(kEquipShop, [](int clientId, Message&) -> Outbox {
        PayloadWriter w;
        w.shortValue(WorldRules::kShopEntries);
        for (int i = 0; i < WorldRules::kShopEntries; ++i) {
            const WorldRules::ShopPiece s = WorldRules::shopPiece(i);
            w.byte(s.cls).byte(s.type).shortValue(s.id).text(WorldRules::pieceName(s.id));
            w.intValue(s.xu).intValue(s.luong).byte(WorldRules::kShopDays).byte(WorldRules::pieceLevel(s.id));
        }
        return {{clientId, kEquipShop, w.bytes()}};
    });

    // [B 0] the list; [B 1][B currency][B good][B quantity as a byte][I quantity] a purchase.
    lobbyHandler(kMiscShop, [this](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        // Any first byte other than 1 asks for the list. It has no leading count, and it leaves
        // out goods that have a negative price in both currencies, which can be held but not
        // bought.
        if (in->readByte() != 1) {
            PayloadWriter w;
            for (const WorldRules::Good& g : WorldRules::goods())
                if (g.xu >= 0 || g.luong >= 0)
                    w.byte(g.id)
                        .text(g.name)
                        .text(g.detail)
                        .intValue(g.xu)
                        .intValue(g.luong)
                        .byte(g.days)
                        .byte(g.askQuantity ? 0 : 1);
            return {{clientId, kMiscShop, w.bytes()}};
        }
        const int8_t currency = in->readByte();
        const int8_t id = in->readByte();
        // The byte form of the quantity is skipped in favour of the int after it, as a byte cannot
        // hold amounts up to kMostGoods.
        in->readByte();
        const int32_t quantity = in->readInt();
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            const WorldRules::Good* g = WorldRules::good(id);
            if (!g) return "Món hàng không tồn tại.";
            if (currency != 0 && currency != 1) return "Loại tiền không hợp lệ.";
            const int32_t unit = currency == 0 ? g->xu : g->luong;
            // A negative price marks a good as not sold in that currency, while 0 is a valid
            // price. This test has to precede the payment: a price of -1 would pass the purse test
            // and raise the balance.
            if (unit < 0)
                return currency == 0 ? "Món hàng này không bán bằng xu."
                                     : "Món hàng này không bán bằng lượng.";
            if (quantity < 1 || quantity > kMostGoods) return "Số lượng không hợp lệ.";
            int64_t& purse = currency == 0 ? a.xu : a.luong;
            const int64_t price = int64_t(unit) * quantity;
            if (purse < price) return currency == 0 ? "Bạn không đủ xu." : "Bạn không đủ lượng.";
            // Paid only once the goods have found room. A refusal here leaves the account as it
            // was.
            if (!a.world.addMaterial(id, quantity)) return "Rương đồ không chứa thêm được món này.";
            purse -= price;
            return std::nullopt;
        });
        if (!c.done()) return refusedOr(clientId, c, {});
        Outbox out = WorldMessages::money(clientId, *c.account);
        append(out, bagOf(clientId, *c.account));
        // Last, so that it stands after the bag's answer has closed the shop's wait box.
        const WorldRules::Good* g = WorldRules::good(id);
        // `g` cannot be null here: the edit refuses an unknown id, and only a completed change
        // reaches this line.
        out.push_back(
            text(clientId, boughtText(quantity, g->name, currency, currency == 0 ? g->xu : g->luong)));
        return out;
    });

    // [B 0] the list; [B 1][B currency][B good] a purchase for the buyer's clan, paid by him.
    lobbyHandler(kClanShop, [this](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        if (in->readByte() != 1) {
            PayloadWriter w;
            w.byte(int32_t(WorldRules::clanGoods().size()));
            for (const WorldRules::ClanGood& g : WorldRules::clanGoods())
                w.byte(g.id).text(g.name).intValue(g.xu).intValue(g.luong).byte(g.hours).byte(g.level);
            return {{clientId, kClanShop, w.bytes()}};
        }
        const int8_t currency = in->readByte();
        const int8_t id = in->readByte();
        const int64_t t = now();
        // Looked up outside the edit because the text after the purchase needs it too. The null
        // test is the edit's first step, so `g` may be used freely once the change is done.
        const WorldRules::ClanGood* g = WorldRules::clanGood(id);
        const auto c = changeOf(clientId, [&](Account& a) -> std::optional<std::string> {
            if (!g) return "Món hàng không tồn tại.";
            const int clanLevel = SampleData::clanLevel(a.clanId);
            // A negative level stands for a player without a clan and must be caught before the
            // comparison with the good's level, which would give him the wrong reason.
            if (clanLevel < 0) return "Bạn chưa có đội.";
            if (clanLevel < g->level)
                return "Đội cần đạt cấp " + std::to_string(g->level) + " để mua món này.";
            if (currency != 0 && currency != 1) return "Loại tiền không hợp lệ.";
            const int32_t unit = currency == 0 ? g->xu : g->luong;
            if (unit < 0) return "Món hàng này không bán bằng loại tiền đó.";
            int64_t& purse = currency == 0 ? a.xu : a.luong;
            if (purse < unit) return currency == 0 ? "Bạn không đủ xu." : "Bạn không đủ lượng.";
            purse -= unit;
            // Buying again extends what is still running. With an hour left and a good of 24
            // hours, the new end is t + 3600 + 86400; with nothing left, counting starts at t.
            int64_t until = t;
            for (const ClanPurchase& p : a.world.clanPurchases)
                if (p.item == id) until = std::max(until, p.until);
            // Runs after the old end has been read, as it removes the old entry of this good along
            // with the expired ones of others. Each good thus has at most one entry in the buyer's
            // own world, where clan purchases are kept.
            std::erase_if(a.world.clanPurchases,
                          [&](const ClanPurchase& p) { return p.item == id || p.until <= t; });
            a.world.clanPurchases.push_back({id, until + int64_t(g->hours) * 3600});
            return std::nullopt;
        });
        if (!c.done()) return refusedOr(clientId, c, {});
        Outbox out{text(clientId, "Đã mua " + std::string(g->name) + " cho đội với giá " +
                                      amountText(currency == 0 ? g->xu : 0, currency == 1 ? g->luong : 0) +
                                      ".")};
        append(out, WorldMessages::money(clientId, *c.account));
        return out;
    });

    lobbyHandler(kIcon, [this](int clientId, Message& m) -> Outbox {
        auto* in = m.reader();
        const int8_t kind = in->readByte();
        const int8_t id = in->readByte();
        // Only kinds 3 and 4 carry a third byte; for the others it counts as 0 and nothing more is
        // read from the message.
        const int8_t extra = kind == 3 || kind == 4 ? in->readByte() : 0;
        // Terrain tiles are the map's own pictures; every other icon is drawn on the spot.
        if (kind == 2)
            if (auto tile = packs_.tileAnswer(id)) return {{clientId, kIcon, *tile}};
        // Also reached by a terrain tile that the packs do not have, so a request of kind 2 is
        // still answered with a drawn picture.
        return {{clientId, kIcon, SampleData::icon(kind, id, extra)}};
    });
    // Needs nothing from the server's state: the picture is made from the clan id in the request
    // alone.
    lobbyHandler(kClanIcon, [](int clientId, Message& m) -> Outbox {
        return {{clientId, kClanIcon, SampleData::clanIcon(m.reader()->readShort())}};
    });

    // The battle items chosen in the room: one byte per slot (an item kind, -1 locked, -2 empty).
    lobbyHandler(kChooseItems, [this](int clientId, Message& m) -> Outbox {
        // Takes at most eight slots and ignores further bytes; a shorter message gives a shorter
        // list, and an empty one means that nothing is chosen.
        std::vector<int8_t> slots;
        while (m.reader()->available() > 0 && slots.size() < 8) slots.push_back(m.reader()->readByte());
        std::lock_guard lock(itemsMutex_);
        // Replaces the earlier choice as a whole. Nothing is taken from the stock here and no
        // answer is sent; the choice takes effect when the battle starts.
        chosenItems_[clientId] = std::move(slots);
        return {};
    });
}

}  // namespace localserver
