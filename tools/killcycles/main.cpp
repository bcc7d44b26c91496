// vk2killcycles: proves that the local server keeps every change it confirms. Each cycle starts
// vk2server on free loopback ports over one data folder; players log in and make confirmed changes
// as fast as the server answers them (one entry per kind of change in kinds() below: battle items,
// VIP days, automatic-fight settings, wheel spins, phone cards, a gift code, goods of the
// miscellaneous shop, clan contributions, friends, messages held for an offline player,
// registrations, and battles for a stake left to computer players), and the server is killed with
// SIGKILL at a random moment. Then, with the server stopped, the database is
// read with the server's own stores and every account is compared with what its player was told:
// each change the server confirmed must be there, once; a change in flight at the kill is there
// whole or not at all; no money appears or disappears but the bonuses and prizes counted here and
// what was paid for goods and stakes lost.
// Between cycles the harness gives money back to players who ran short (counted as a bonus).
//
//   vk2killcycles --server PATH [--cycles N] [--players N] [--seed S] [--dir DIR]
//
// Prints a line per failure and a summary; the exit status is 0 only when every cycle held.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AccountStore.h"
#include "GiftBoxes.h"
#include "ItemShop.h"
#include "PasswordHash.h"
#include "SocialStore.h"
#include "TcpListener.h"
#include "WorldRules.h"
#include "support/ScriptedClient.h"

namespace {

namespace fs = std::filesystem;
using localserver::Account;
using localserver::AccountStore;
using localserver::GiftBoxes;
using localserver::ItemShop;
using localserver::WorldRules;
using testing_client::ScriptedClient;

// What an account must hold, as far as the changes made here reach.
struct Seen {
    bool exists = false;
    int64_t xu = 0, luong = 0;
    std::array<int32_t, ItemShop::kKinds> items{};
    bool vip = false;
    int32_t days = 0;
    int hp = 0;
    std::map<int8_t, int32_t> materials;
    int64_t clanXu = 0;
    int32_t exp = 0;
    bool giftCodeUsed = false;
    std::set<int32_t> friends;
    bool operator==(const Seen&) const = default;

    static Seen of(const Account& a, const std::vector<int32_t>& friends) {
        Seen s;
        s.exists = true;
        // A stake held for a battle under way is still the player's: it comes back unless he loses.
        s.xu = a.xu + a.world.stakeHeld, s.luong = a.luong, s.items = a.world.items;
        s.vip = a.world.autoFight.vip, s.days = a.world.autoFight.daysLeft, s.hp = a.world.autoFight.hp;
        s.materials = a.world.materials;
        s.clanXu = a.world.clanXu;
        s.exp = a.world.exp;
        s.giftCodeUsed = a.world.usedCodes.count("gift:VK2TANTHU") > 0;
        s.friends = {friends.begin(), friends.end()};
        return s;
    }
    std::string text() const {
        std::string t = "xu " + std::to_string(xu) + " luong " + std::to_string(luong) + " items";
        for (int32_t n : items) t += " " + std::to_string(n);
        t += " vip " + std::to_string(vip) + "/" + std::to_string(days) + " hp " + std::to_string(hp) +
             " blue stones " + std::to_string(materials.count(1) ? materials.at(1) : 0) + " clan " +
             std::to_string(clanXu) + " exp " + std::to_string(exp) + " friends " +
             std::to_string(friends.size());
        return exists ? t : "no account";
    }
};

// Money that came from outside the players' own (the harness's bonuses and the prizes paid), and
// what left them (paid for goods, and stakes lost to computer players).
struct Ledger {
    int64_t bonus = 0;
    int64_t prizes = 0;
    int64_t spentOnGoods = 0;
};

// The answers of one change, up to the sync answer that follows them.
using Frames = std::vector<codec::Frame>;

const codec::Frame* find(const Frames& frames, int8_t command) {
    for (const codec::Frame& f : frames)
        if (f.command == command) return &f;
    return nullptr;
}

// The money message (105) of the answers: xu and lượng.
std::optional<std::pair<int64_t, int64_t>> money(const Frames& frames) {
    const codec::Frame* f = find(frames, 105);
    if (!f) return std::nullopt;
    codec::DataInputStream in(f->payload);
    const int64_t xu = in.readInt();
    return std::pair{xu, int64_t(in.readInt())};
}

// One kind of confirmed change: its request, what the account holds after a confirmed answer
// (false when the answer contradicts what was seen), and every state the account may hold when
// the server stopped while the change was in flight.
struct Change {
    using Payload = std::function<void(codec::DataOutputStream&)>;
    using Confirmed = std::function<bool(const Frames&, Seen&, Ledger&)>;
    using Outcomes = std::function<std::vector<Seen>(const Seen&)>;
    Change() = default;
    Change(int8_t c, Payload p, Confirmed d, Outcomes o)
        : command(c), payload(std::move(p)), confirmed(std::move(d)), outcomes(std::move(o)) {}

    int8_t command = 0;
    std::function<void(codec::DataOutputStream&)> payload;
    std::function<bool(const Frames&, Seen&, Ledger&)> confirmed;
    std::function<std::vector<Seen>(const Seen&)> outcomes;
    // Requests sent after the first, as one change (a battle from the room to its end).
    std::vector<std::pair<int8_t, Payload>> more;
    // Changes of other accounts than the player's own: a message held for the mailbox account, a
    // new account's name.
    bool toMailbox = false;
    std::string registers;
};

struct Player {
    std::string name;
    int32_t id = 0;
    Seen seen;
    int index = 0;
    int cardsUsed = 0;
    int battles = 0;
    // The change that was in flight at the kill, if any.
    std::optional<std::string> inFlightKind;
    std::function<std::vector<Seen>(const Seen&)> inFlight;
    std::map<std::string, int> confirmedByKind;
};

struct World {
    std::vector<Player> players;
    int32_t mailbox = 0;
    // Messages held for the mailbox: confirmed, and in flight at the kill.
    int heldConfirmed = 0, heldInFlight = 0;
    // Accounts registered during the cycles: confirmed, and the names in flight at the kill.
    std::vector<std::string> registered;
    int registeredInFlight = 0;
    int nextName = 0;
    std::map<std::string, int> confirmed, refused, inFlightApplied, inFlightNot;
    Ledger ledger;
};

// ---- the changes -------------------------------------------------------------------------------

// The outcomes of a change that `apply` makes to an account when it may (false: it may not).
template <typename Apply>
Change::Outcomes ifItMay(Apply apply) {
    return [apply](const Seen& s) {
        Seen after = s;
        return apply(after) ? std::vector<Seen>{after} : std::vector<Seen>{};
    };
}

Change buyItem(std::mt19937& random) {
    const int8_t kind = int8_t(2 + random() % 10);
    const int8_t currency = int8_t(random() % 2);
    const int32_t n = int32_t(1 + random() % 3);
    const int64_t unit = currency == 0 ? ItemShop::xuPrice(kind) : ItemShop::luongPrice(kind);
    auto apply = [=](Seen& s) {
        if (s.items[size_t(kind)] + n > ItemShop::kMaxCarry || (currency == 0 ? s.xu : s.luong) < unit * n)
            return false;
        (currency == 0 ? s.xu : s.luong) -= unit * n;
        s.items[size_t(kind)] += n;
        return true;
    };
    return {72,
            [=](codec::DataOutputStream& o) {
                o.writeByte(currency), o.writeByte(kind), o.writeByte(int8_t(n)), o.writeInt(n);
            },
            [=](const Frames& frames, Seen& s, Ledger& l) {
                const codec::Frame* f = find(frames, 72);
                if (!f) return true;
                codec::DataInputStream in(f->payload);
                in.skipBytes(3);
                const int64_t xu = in.readInt(), luong = in.readInt();
                if (!apply(s)) return false;
                l.spentOnGoods += unit * n;
                return s.xu == xu && s.luong == luong;
            },
            ifItMay(apply)};
}

Change vipDays(std::mt19937& random) {
    const int8_t days = random() % 2 ? 7 : 30;
    const int64_t price = days == 7 ? ItemShop::kPrice7 : ItemShop::kPrice30;
    auto apply = [=](Seen& s) {
        if (s.luong < price) return false;
        s.luong -= price;
        s.days = (s.vip ? s.days : 0) + days;
        s.vip = true;
        return true;
    };
    return {-68, [=](codec::DataOutputStream& o) { o.writeByte(3), o.writeByte(days); },
            [=](const Frames& frames, Seen& s, Ledger& l) {
                const codec::Frame* f = find(frames, -68);
                if (!f) return false;
                codec::DataInputStream in(f->payload);
                const bool vip = in.readByte() == 1;
                const int32_t answeredDays = in.readInt();
                in.skipBytes(1 + 5 + 4 + 4 + 1);
                if (!in.readUTF().empty()) return true;  // refused
                if (!apply(s)) return false;
                l.spentOnGoods += price;
                return vip && answeredDays == s.days;
            },
            ifItMay(apply)};
}

Change autoFightSettings(std::mt19937& random) {
    const int8_t hp = int8_t(random() % 101);
    return {-68,
            [=](codec::DataOutputStream& o) {
                o.writeByte(1);
                for (int8_t b : std::array<int8_t, 14>{hp, 1, 1, 1, 0, 1, 0, 0, -1, -1, -1, -1, -1, -1})
                    o.writeByte(b);
            },
            [=](const Frames& frames, Seen& s, Ledger&) {
                if (!find(frames, -68)) return false;
                s.hp = hp;
                return true;
            },
            [=](const Seen& s) {
                Seen after = s;
                after.hp = hp;
                return std::vector<Seen>{after};
            }};
}

Change wheel(std::mt19937&) {
    auto apply = [](Seen& s, const WorldRules::Prize& p, Ledger* l) {
        if (s.xu < WorldRules::kWheelXu) return false;
        s.xu -= WorldRules::kWheelXu;
        if (p.type == WorldRules::kXu) s.xu += p.n;
        if (p.type == WorldRules::kItem)
            s.items[size_t(p.id)] = std::min(s.items[size_t(p.id)] + p.n, ItemShop::kMaxCarry);
        if (p.type == WorldRules::kExp) s.exp += p.n;
        if (l) l->prizes += p.type == WorldRules::kXu ? p.n : 0, l->spentOnGoods += WorldRules::kWheelXu;
        return true;
    };
    return {110, [](codec::DataOutputStream& o) { o.writeByte(0); },
            [=](const Frames& frames, Seen& s, Ledger& l) {
                const codec::Frame* f = find(frames, 110);
                if (!f) return true;
                codec::DataInputStream in(f->payload);
                const auto prizes = WorldRules::wheel();
                in.skipBytes(int(prizes.size()) * 6);
                const int sector = in.readByte();
                if (sector < 0 || size_t(sector) >= prizes.size() || !apply(s, prizes[size_t(sector)], &l))
                    return false;
                const auto paid = money(frames);
                return paid && paid->first == s.xu;
            },
            [=](const Seen& s) {
                std::vector<Seen> all;
                for (const WorldRules::Prize& p : WorldRules::wheel()) {
                    Seen after = s;
                    if (apply(after, p, nullptr)) all.push_back(after);
                }
                return all;
            }};
}

Change phoneCard(Player& p) {
    const std::string serial = std::to_string(1'000'000'000 + int64_t(p.id) * 10'000 + p.cardsUsed++);
    return {77,
            [=](codec::DataOutputStream& o) {
                o.writeUTF("Viettel"), o.writeUTF(serial), o.writeUTF("123456789012");
            },
            [](const Frames& frames, Seen& s, Ledger& l) {
                const auto paid = money(frames);
                if (!paid) return true;
                s.luong += WorldRules::kCardLuong;
                l.bonus += WorldRules::kCardLuong;
                return paid->second == s.luong;
            },
            [](const Seen& s) {
                Seen after = s;
                after.luong += WorldRules::kCardLuong;
                return std::vector<Seen>{after};
            }};
}

Change giftCode(std::mt19937&) {
    auto apply = [](Seen& s) {
        if (s.giftCodeUsed) return false;
        s.giftCodeUsed = true;
        s.xu += *WorldRules::giftCode("VK2TANTHU");
        return true;
    };
    return {
        77,
        [](codec::DataOutputStream& o) { o.writeUTF("giftcode"), o.writeUTF("VK2TANTHU"), o.writeUTF(""); },
        [=](const Frames& frames, Seen& s, Ledger& l) {
            const auto paid = money(frames);
            if (!paid) return true;
            if (!apply(s)) return false;
            l.bonus += *WorldRules::giftCode("VK2TANTHU");
            return paid->first == s.xu;
        },
        ifItMay(apply)};
}

Change blueStones(std::mt19937& random) {
    const int32_t n = int32_t(1 + random() % 5);
    const int64_t price = int64_t(WorldRules::good(1)->xu) * n;
    auto apply = [=](Seen& s) {
        if (s.xu < price) return false;
        s.xu -= price;
        s.materials[1] += n;
        return true;
    };
    return {-3,
            [=](codec::DataOutputStream& o) {
                o.writeByte(1), o.writeByte(0), o.writeByte(1), o.writeByte(int8_t(n)), o.writeInt(n);
            },
            [=](const Frames& frames, Seen& s, Ledger& l) {
                const auto paid = money(frames);
                if (!paid) return true;
                if (!apply(s)) return false;
                l.spentOnGoods += price;
                return paid->first == s.xu;
            },
            ifItMay(apply)};
}

Change contribute(std::mt19937& random) {
    const int32_t amount = int32_t(100 + random() % 900);
    auto apply = [=](Seen& s) {
        if (s.xu < amount) return false;
        s.xu -= amount;
        s.clanXu += amount;
        return true;
    };
    return {-21, [=](codec::DataOutputStream& o) { o.writeByte(0), o.writeInt(amount); },
            [=](const Frames& frames, Seen& s, Ledger&) {
                const auto paid = money(frames);
                if (!paid) return true;
                return apply(s) && paid->first == s.xu;
            },
            ifItMay(apply)};
}

Change addFriend(int32_t friendId) {
    auto apply = [=](Seen& s) { return s.friends.insert(friendId).second; };
    return {32, [=](codec::DataOutputStream& o) { o.writeInt(friendId); },
            [=](const Frames& frames, Seen& s, Ledger&) {
                const codec::Frame* f = find(frames, 32);
                if (!f) return false;
                const int8_t result = codec::DataInputStream(f->payload).readByte();
                if (result == localserver::SocialStore::kAdded) return apply(s);
                return s.friends.count(friendId) > 0 ||
                       s.friends.size() >= localserver::SocialStore::kMaxFriends;
            },
            ifItMay(apply)};
}

Change heldMessage(int32_t mailbox) {
    Change c{5, [=](codec::DataOutputStream& o) { o.writeInt(mailbox), o.writeUTF("thư gửi lúc vắng mặt"); },
             [](const Frames& frames, Seen&, Ledger&) { return !find(frames, 45); },
             [](const Seen& s) { return std::vector<Seen>{s}; }};
    c.toMailbox = true;
    return c;
}

Change registration(const std::string& name) {
    Change c{121,
             [=](codec::DataOutputStream& o) { o.writeUTF(name), o.writeUTF(""), o.writeUTF("pw-" + name); },
             [](const Frames& frames, Seen&, Ledger&) { return find(frames, -101) != nullptr; },
             [](const Seen& s) { return std::vector<Seen>{s}; }};
    c.registers = name;
    return c;
}

// A battle against computer players for a stake, left at once: the stake is held from the saved
// coins at the start and paid as a loser's when the player leaves, with a loser's experience. Each
// battle is at a board of its own (a board whose battle the computer players go on with is busy).
Change stakedBattle(Player& p, std::mt19937& random) {
    constexpr int8_t kArea = 2;
    constexpr int32_t kLoseExp = 10;
    const int8_t board = int8_t(1 + p.index * 20 + p.battles++ % 20);
    const int32_t stake = int32_t(100 + random() % 1900);
    // The stake is paid when the room took it; a room that refused it (10: the owner cannot pay it)
    // fights for nothing, and the leaver still gets a loser's experience.
    auto apply = [=](Seen& s, bool staked) {
        if (staked && s.xu < stake) return false;
        if (staked) s.xu -= stake;
        s.exp += kLoseExp;
        return true;
    };
    Change c{8, [=](codec::DataOutputStream& o) { o.writeByte(kArea), o.writeByte(board), o.writeUTF(""); },
             [=](const Frames& frames, Seen& s, Ledger& l) {
                 // No battle start: the room refused somewhere on the way, and nothing was paid.
                 if (!find(frames, 20)) return true;
                 const bool staked = !find(frames, 10);
                 if (staked) l.spentOnGoods += stake;
                 return apply(s, staked);
             },
             [=](const Seen& s) {
                 std::vector<Seen> all;
                 for (bool staked : {true, false}) {
                     Seen after = s;
                     if (apply(after, staked)) all.push_back(after);
                 }
                 return all;
             }};
    c.more = {{9, [](codec::DataOutputStream& o) { o.writeUTF("bot"); }},
              {19, [=](codec::DataOutputStream& o) { o.writeInt(stake); }},
              {68,
               [](codec::DataOutputStream& o) {
                   for (int slot = 0; slot < 8; ++slot) o.writeByte(-2);
               }},
              {20, {}},
              {15, {}}};
    return c;
}

// A gift box of the last battle fought: the round asked for (253), then one box opened and its prize
// paid into the account (coins, experience, a material, battle items). Without a battle fought
// since the last round, or with the round's box already opened, it is refused and pays nothing.
Change giftBox(std::mt19937& random) {
    const auto box = int8_t(random() % GiftBoxes::kBoxes);
    auto apply = [](Seen& s, const GiftBoxes::Prize& p) {
        switch (p.kind) {
            case GiftBoxes::Kind::Xu:
                s.xu += p.n;
                break;
            case GiftBoxes::Kind::Exp:
                s.exp += p.n;
                break;
            case GiftBoxes::Kind::Material:
                s.materials[p.id] += p.n;
                break;
            case GiftBoxes::Kind::Item:
                s.items[size_t(p.id)] = std::min(s.items[size_t(p.id)] + p.n, ItemShop::kMaxCarry);
                break;
        }
    };
    Change c{
        -17, [](codec::DataOutputStream& o) { o.writeByte(int8_t(GiftBoxes::kAfterBattle)); },
        [=](const Frames& frames, Seen& s, Ledger& l) {
            for (const codec::Frame& f : frames) {
                codec::DataInputStream in(f.payload);
                // [B 0][B box][B type][B id][U info]: a box opened; the round's start is -1.
                if (f.command != -17 || in.readByte() != 0) continue;
                in.readByte();
                const int8_t type = in.readByte(), id = in.readByte();
                const std::string info = in.readUTF();
                for (const GiftBoxes::Prize& p : GiftBoxes::prizes())
                    if (GiftBoxes::wireType(p) == type && GiftBoxes::info(p) == info &&
                        (p.kind == GiftBoxes::Kind::Xu || p.kind == GiftBoxes::Kind::Exp || p.id == id)) {
                        apply(s, p);
                        if (p.kind == GiftBoxes::Kind::Xu) l.prizes += p.n;
                        return true;
                    }
                return false;
            }
            return true;
        },
        [=](const Seen& s) {
            std::vector<Seen> all;
            for (const GiftBoxes::Prize& p : GiftBoxes::prizes()) {
                Seen after = s;
                apply(after, p);
                all.push_back(after);
            }
            return all;
        }};
    c.more = {{-17, [box](codec::DataOutputStream& o) { o.writeByte(box); }}};
    return c;
}

// The kinds of change, each with its weight among the players' choices.
struct Kind {
    const char* name;
    int weight;
    std::function<Change(Player&, World&, std::mt19937&)> make;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"battle items", 6, [](Player&, World&, std::mt19937& r) { return buyItem(r); }},
        {"VIP days", 2, [](Player&, World&, std::mt19937& r) { return vipDays(r); }},
        {"auto-fight settings", 1, [](Player&, World&, std::mt19937& r) { return autoFightSettings(r); }},
        {"wheel spin", 4, [](Player&, World&, std::mt19937& r) { return wheel(r); }},
        {"phone card", 1, [](Player& p, World&, std::mt19937&) { return phoneCard(p); }},
        {"gift code", 1, [](Player&, World&, std::mt19937& r) { return giftCode(r); }},
        {"blue stones", 3, [](Player&, World&, std::mt19937& r) { return blueStones(r); }},
        {"clan contribution", 2, [](Player&, World&, std::mt19937& r) { return contribute(r); }},
        {"friend", 1,
         [](Player& p, World& w, std::mt19937& r) {
             int32_t other = p.id;
             while (other == p.id) other = w.players[r() % w.players.size()].id;
             return addFriend(other);
         }},
        {"held message", 1, [](Player&, World& w, std::mt19937&) { return heldMessage(w.mailbox); }},
        {"staked battle", 2, [](Player& p, World&, std::mt19937& r) { return stakedBattle(p, r); }},
        {"gift box", 2, [](Player&, World&, std::mt19937& r) { return giftBox(r); }},
        {"registration", 1,
         [](Player&, World& w, std::mt19937&) { return registration("new" + std::to_string(w.nextName++)); }},
    };
    return all;
}

const Kind& pick(std::mt19937& random) {
    int total = 0;
    for (const Kind& k : kinds()) total += k.weight;
    int at = int(random() % unsigned(total));
    for (const Kind& k : kinds())
        if ((at -= k.weight) < 0) return k;
    return kinds().front();
}

// ---- the server --------------------------------------------------------------------------------

int freePort() {
    localserver::TcpListener probe;
    probe.open("127.0.0.1", 0);
    return probe.port();
}

// A client connected to the server on `port`, waiting for it to listen; nullptr when it never did.
std::unique_ptr<ScriptedClient> connect(int port, pid_t server) {
    for (int attempt = 0; attempt < 600; ++attempt) {
        try {
            return std::make_unique<ScriptedClient>(port);
        } catch (const std::runtime_error&) {
            if (::waitpid(server, nullptr, WNOHANG) != 0) return nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return nullptr;
}

pid_t startServer(const std::string& program, const fs::path& dir, int port, const fs::path& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const std::string portText = std::to_string(port);
        std::freopen(log.c_str(), "a", stderr);
        ::execl(program.c_str(), program.c_str(), "--port", portText.c_str(), "--server-row", "0",
                "--http-port", "-1", "--data-dir", dir.c_str(), "--boards-per-area", "127", "--light-hashes",
                "--quiet", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    return pid;
}

// ---- a cycle -----------------------------------------------------------------------------------

// One player's run: logs in, then makes changes until the connection ends. Each change is followed
// by a player-card request (34), whose answer closes the change's answers.
void play(Player& p, World& w, int port, pid_t server, uint32_t seed, std::atomic<int>& in,
          std::mutex& mutex) {
    std::mt19937 random(seed);
    auto client = connect(port, server);
    if (!client) return;
    try {
        client->sendLogin(p.name, "pw-" + p.name);
        client->waitFor(3);
    } catch (const std::runtime_error&) {
        return;
    }
    ++in;
    for (;;) {
        const Kind& kind = pick(random);
        Change change;
        {
            std::lock_guard lock(mutex);
            change = kind.make(p, w, random);
        }
        Frames frames;
        bool closed = false;
        try {
            client->send(change.command, change.payload);
            for (const auto& [command, payload] : change.more) client->send(command, payload);
            client->send(34, [&](codec::DataOutputStream& o) { o.writeInt(p.id); });
            for (;;) {
                auto f = client->next();
                if (!f) {
                    closed = true;
                    break;
                }
                if (f->command == 34) break;
                frames.push_back(*f);
            }
        } catch (const std::exception&) {
            closed = true;
        }
        std::lock_guard lock(mutex);
        if (closed) {
            p.inFlightKind = kind.name;
            p.inFlight = change.outcomes;
            w.heldInFlight += change.toMailbox;
            w.registeredInFlight += !change.registers.empty();
            return;
        }
        const Seen before = p.seen;
        if (!change.confirmed(frames, p.seen, w.ledger)) {
            std::printf("FAIL: %s of %s answered against what was seen (before: %s; after: %s)\n", kind.name,
                        p.name.c_str(), before.text().c_str(), p.seen.text().c_str());
            p.seen.exists = false;  // flagged; the check after the kill reports it again
            std::string got;
            for (const codec::Frame& f : frames) got += " " + std::to_string(f.command);
            std::printf("  answers:%s\n", got.c_str());
        }
        bool done = !(before == p.seen);
        if (change.toMailbox && !find(frames, 45)) ++w.heldConfirmed, done = true;
        if (const codec::Frame* f = find(frames, -101);
            f && codec::DataInputStream(f->payload).readByte() == 1)
            w.registered.push_back(change.registers), done = true;
        ++(done ? w.confirmed : w.refused)[kind.name];
    }
}

// With the server stopped: every account as its player saw it, or as a change in flight may have
// left it. Returns the failures.
int check(World& w, const fs::path& dir, int cycle) {
    int failures = 0;
    AccountStore store(dir);
    localserver::SocialStore social(dir);
    for (Player& p : w.players) {
        const auto a = store.find(p.id);
        const Seen actual = a ? Seen::of(*a, social.friendsOf(p.id)) : Seen{};
        const bool inFlight = p.inFlightKind.has_value();
        bool matched = actual == p.seen;
        if (!matched && inFlight)
            for (const Seen& s : p.inFlight(p.seen))
                if (s == actual) {
                    matched = true;
                    ++w.inFlightApplied[*p.inFlightKind];
                    // What the change in flight did to the money: paid for goods, or a prize.
                    const int64_t delta = (actual.xu + actual.luong + actual.clanXu) -
                                          (p.seen.xu + p.seen.luong + p.seen.clanXu);
                    (delta < 0 ? w.ledger.spentOnGoods : w.ledger.prizes) += delta < 0 ? -delta : delta;
                    break;
                }
        if (matched && inFlight && actual == p.seen) ++w.inFlightNot[*p.inFlightKind];
        if (!matched) {
            ++failures;
            std::printf("FAIL cycle %d: %s holds %s\n  but was told %s%s\n", cycle, p.name.c_str(),
                        actual.text().c_str(), p.seen.text().c_str(),
                        inFlight ? (" (" + *p.inFlightKind + " in flight)").c_str() : "");
        }
        p.seen = actual;
        p.inFlightKind.reset();
        p.inFlight = nullptr;
    }
    // The mailbox holds every message confirmed, and those in flight or not; they are taken out
    // for the next cycle.
    const int held = int(social.takeHeld(w.mailbox).size());
    if (held < w.heldConfirmed || held > w.heldConfirmed + w.heldInFlight) {
        ++failures;
        std::printf("FAIL cycle %d: the mailbox holds %d messages, %d confirmed and %d in flight\n", cycle,
                    held, w.heldConfirmed, w.heldInFlight);
    }
    w.heldConfirmed = w.heldInFlight = 0;
    // Every account registered and confirmed is there with a login of its own; one in flight may be.
    size_t registeredThere = 0;
    for (const Account& a : store.all()) registeredThere += a.name.rfind("new", 0) == 0;
    for (const std::string& name : w.registered)
        if (!store.login(name, "pw-" + name)) {
            ++failures;
            std::printf("FAIL cycle %d: the account %s was registered and is gone\n", cycle, name.c_str());
        }
    if (registeredThere < w.registered.size() ||
        registeredThere > w.registered.size() + size_t(w.registeredInFlight)) {
        ++failures;
        std::printf("FAIL cycle %d: %zu new accounts, %zu confirmed and %d in flight\n", cycle,
                    registeredThere, w.registered.size(), w.registeredInFlight);
    }
    // Those in flight that made it are counted as registered from now on.
    w.registered.clear();
    for (const Account& a : store.all())
        if (a.name.rfind("new", 0) == 0) w.registered.push_back(a.name);
    w.registeredInFlight = 0;
    // Money runs short and stocks fill up over the cycles: the harness gives players more to spend
    // (a bonus) and empties their bought stock, as an operator could with the server stopped; and
    // it counts a battle fought for each, so that a round of gift boxes waits for every player (a
    // battle played to its result takes longer than most cycles last).
    for (Player& p : w.players) {
        const auto c = store.change(p.id, [](Account& a) -> std::optional<std::string> {
            ++a.world.battlesFought;
            a.xu = std::max<int64_t>(a.xu, 300'000);
            a.luong = std::max<int64_t>(a.luong, 3'000);
            for (int k = 2; k < 12; ++k) a.world.items[size_t(k)] = 0;
            return std::nullopt;
        });
        if (!c.done()) {
            ++failures;
            std::printf("FAIL cycle %d: the harness could not top %s up\n", cycle, p.name.c_str());
            continue;
        }
        const Seen after = Seen::of(*c.account, social.friendsOf(p.id));
        w.ledger.bonus += after.xu - p.seen.xu + after.luong - p.seen.luong;
        p.seen = after;
    }
    return failures;
}

// The money the players hold (their clan contributions included), and what it should be.
int64_t moneyHeld(const World& w) {
    int64_t held = 0;
    for (const Player& p : w.players) held += p.seen.xu + p.seen.luong + p.seen.clanXu;
    return held;
}

int64_t moneyExpected(const World& w, int64_t start) {
    return start + w.ledger.bonus + w.ledger.prizes - w.ledger.spentOnGoods;
}

}  // namespace

int main(int argc, char** argv) {
    std::string server;
    int cycles = 200, playerCount = 6;
    uint32_t seed = uint32_t(std::random_device{}());
    fs::path dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--server")
            server = value;
        else if (arg == "--cycles")
            cycles = std::max(1, std::atoi(value.c_str()));
        else if (arg == "--players")
            playerCount = std::clamp(std::atoi(value.c_str()), 2, 50);
        else if (arg == "--seed")
            seed = uint32_t(std::strtoul(value.c_str(), nullptr, 10));
        else if (arg == "--dir")
            dir = value;
    }
    if (server.empty()) {
        std::fprintf(
            stderr, "usage: vk2killcycles --server PATH [--cycles N] [--players N] [--seed S] [--dir DIR]\n");
        return 2;
    }
    localserver::PasswordHash::setCost(localserver::PasswordHash::Cost::Minimum);
    if (dir.empty()) dir = fs::temp_directory_path() / ("vk2-killcycles-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "server.log";
    std::printf("kill cycles: %d cycles, %d players, seed %u, data in %s\n", cycles, playerCount, seed,
                dir.c_str());
    std::fflush(stdout);

    std::mt19937 random(seed);
    World w;
    int64_t startMoney = 0;
    {
        // The players, made with the server's own store before the first start.
        AccountStore store(dir);
        for (int i = 0; i < playerCount + 1; ++i) {
            const std::string name = i == playerCount ? "mailbox" : "player" + std::to_string(i);
            if (store.registerAccount(name, "", "pw-" + name)) return 1;
            const Account a = *store.login(name, "pw-" + name);
            if (i == playerCount) {
                w.mailbox = a.id;
                continue;
            }
            Player player;
            player.name = name;
            player.id = a.id;
            player.seen = Seen::of(a, {});
            player.index = i;
            w.players.push_back(std::move(player));
            startMoney += a.xu + a.luong;
        }
    }

    int failures = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const int port = freePort();
        const pid_t pid = startServer(server, dir, port, log);
        std::atomic<int> in{0};
        std::mutex mutex;
        std::vector<std::thread> threads;
        for (Player& p : w.players)
            threads.emplace_back([&, s = uint32_t(random())] { play(p, w, port, pid, s, in, mutex); });
        // The kill: mostly while the players change things, sometimes as they log in.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        if (random() % 8 != 0)
            while (in < int(w.players.size()) && std::chrono::steady_clock::now() < deadline &&
                   ::waitpid(pid, nullptr, WNOHANG) == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 400));
        int status = 0;
        const bool alive = ::waitpid(pid, &status, WNOHANG) == 0;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        for (std::thread& t : threads) t.join();
        if (!alive) {
            ++failures;
            std::printf("FAIL cycle %d: the server stopped before the kill (see %s)\n", cycle, log.c_str());
            break;
        }
        std::string inFlight;
        for (const Player& p : w.players)
            if (p.inFlightKind) inFlight += " " + p.name + ": " + *p.inFlightKind + ";";
        try {
            failures += check(w, dir, cycle);
            if (const int64_t held = moneyHeld(w), expected = moneyExpected(w, startMoney);
                held != expected) {
                ++failures;
                std::printf("FAIL cycle %d: the players hold %lld, and %lld came and went (in flight:%s)\n",
                            cycle, static_cast<long long>(held), static_cast<long long>(expected),
                            inFlight.c_str());
                w.ledger.bonus += held - expected;  // counted once
            }
        } catch (const std::exception& e) {
            ++failures;
            std::printf("FAIL cycle %d: the stores refused the data after the kill: %s\n", cycle, e.what());
            break;
        }
        if ((cycle + 1) % 20 == 0 || cycle + 1 == cycles) {
            int confirmed = 0;
            for (const auto& [k, n] : w.confirmed) confirmed += n;
            std::printf("after %d cycles: %d confirmed changes, %d failures\n", cycle + 1, confirmed,
                        failures);
            std::fflush(stdout);
        }
    }

    // Money: what the players hold now against what they started with, the bonuses and prizes,
    // and what they paid for goods.
    const int64_t now = moneyHeld(w), expected = moneyExpected(w, startMoney);
    std::printf("\n%-22s %10s %10s %14s %14s\n", "change", "confirmed", "refused", "in flight: in",
                "in flight: out");
    for (const Kind& k : kinds())
        std::printf("%-22s %10d %10d %14d %14d\n", k.name, w.confirmed[k.name], w.refused[k.name],
                    w.inFlightApplied[k.name], w.inFlightNot[k.name]);
    std::printf("money held %lld = start %lld + bonuses %lld + prizes %lld - paid for goods %lld (%s)\n",
                static_cast<long long>(now), static_cast<long long>(startMoney),
                static_cast<long long>(w.ledger.bonus), static_cast<long long>(w.ledger.prizes),
                static_cast<long long>(w.ledger.spentOnGoods),
                now == expected ? "conserved" : "NOT conserved");
    if (now != expected) ++failures;
    const int cyclesHeld = failures == 0 ? cycles : 0;
    std::printf("kill cycles: %d passed, %d failed\n", cyclesHeld, failures == 0 ? 0 : std::max(1, failures));
    if (failures == 0) fs::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
