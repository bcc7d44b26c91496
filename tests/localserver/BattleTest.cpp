// One battle driven directly: the start with and without the 64-bit block, turns and wind, moves
// and items, shots with their paths in both encodings, hit points, bots, the result and rewards.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "Battle.h"
#include "PlayerCards.h"
#include "codec/DataInputStream.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"
#include "network/ShotPath.h"

namespace {

using localserver::Battle;
using localserver::BattleSetup;
using localserver::FireRequest;
using localserver::Outbox;
using localserver::Progress;

using testing_client::card;

// Seats 0 and 1 are two players on opposite teams; more seats may be added by the test.
BattleSetup twoPlayers(bool hp64 = true, int pathMode = -1) {
    BattleSetup s;
    // The rules alone: the next turn and the bots' turns follow at once (pacing: BattlePacingTest).
    s.paced = false;
    s.map = 2;
    s.stake = 500;
    s.seats[0] = card(11, 1001);
    s.seats[1] = card(12, 1002);
    s.hp64 = hp64;
    s.pathMode = pathMode;
    return s;
}

std::vector<localserver::Outgoing> of(const Outbox& out, int clientId, int8_t command) {
    std::vector<localserver::Outgoing> found;
    for (const auto& o : out)
        if (o.clientId == clientId && o.command == command) found.push_back(o);
    return found;
}

struct Settled {
    std::map<int32_t, int64_t> xu;
    // Whether each player was settled as having fought the battle to its result.
    std::map<int32_t, bool> fought;
    Battle::Settle fn() {
        return [this](int32_t id, int64_t delta, int32_t cup, int32_t exp, bool toTheResult) {
            xu[id] += delta;
            fought[id] = toTheResult;
            return Progress{10000 + xu[id], 5 + cup, exp, 1000, int8_t(exp / 10)};
        };
    }
};

TEST(BattleTest, StartCarriesSeatsThenWindAndTheFirstTurn) {
    for (const bool hp64 : {true, false}) {
        Battle b(twoPlayers(hp64), {});
        const Outbox out = b.start();
        for (int client : {11, 12}) {
            const auto start = of(out, client, 20);
            ASSERT_EQ(start.size(), 1u);
            codec::DataInputStream in(start[0].payload);
            EXPECT_EQ(in.readByte(), 2);   // map
            EXPECT_EQ(in.readByte(), 30);  // turn time
            EXPECT_EQ(in.readUnsignedShort(), 500);
            for (int seat = 0; seat < 8; ++seat) {
                const int16_t x = in.readShort();
                if (seat >= 2) {
                    EXPECT_EQ(x, -1) << seat;
                    continue;
                }
                EXPECT_GE(x, 0);
                EXPECT_EQ(in.readShort(), 420);  // the map's ground
                EXPECT_EQ(in.readShort(), Battle::kStartHp);
            }
            if (hp64) {
                ASSERT_EQ(in.available(), 76);
                EXPECT_EQ(in.readInt(), Battle::kHp64Magic);
                EXPECT_EQ(in.readLong(), 500);
                EXPECT_EQ(in.readLong(), Battle::kStartHp);
                EXPECT_EQ(in.readLong(), Battle::kStartHp);
                for (int seat = 2; seat < 8; ++seat) EXPECT_EQ(in.readLong(), 0);
            }
            EXPECT_EQ(in.available(), 0);
            ASSERT_EQ(of(out, client, 25).size(), 1u);
            const auto turn = of(out, client, 24);
            ASSERT_EQ(turn.size(), 1u);
            EXPECT_EQ(turn[0].payload, std::vector<uint8_t>{0});
        }
        EXPECT_EQ(b.turn(), 0);
    }
}

TEST(BattleTest, OnlyThePlayerWhoseTurnItIsActs) {
    Battle b(twoPlayers(), {});
    b.start();
    FireRequest r{0, 100, 420, 45, 20, 0, 1};
    EXPECT_TRUE(b.fire(12, r, 22).empty());
    EXPECT_TRUE(b.move(12, 50, 420, false).empty());
    EXPECT_TRUE(b.useItem(12, 3).empty());
    EXPECT_TRUE(b.skip(99).empty());

    const Outbox moved = b.move(11, 80, 420, false);
    ASSERT_EQ(of(moved, 12, 21).size(), 1u);
    EXPECT_EQ(of(moved, 12, 21)[0].payload, (std::vector<uint8_t>{0, 0, 80, 1, 164}));
    // A position fix out of turn changes nothing.
    const auto before = b.positionOf(1);
    EXPECT_TRUE(b.move(12, 900, 430, true).empty());
    EXPECT_EQ(b.positionOf(1), before);
    EXPECT_EQ(of(b.useItem(11, 3), 12, 26)[0].payload, (std::vector<uint8_t>{0, 3}));

    const Outbox skipped = b.skip(11);
    EXPECT_EQ(of(skipped, 12, 24)[0].payload, std::vector<uint8_t>{1});
    EXPECT_EQ(b.turn(), 1);
}

TEST(BattleTest, AShotFliesFromWhereTheShooterStandsAndOnlyOfTheKindsHisCharacterAndItemAllow) {
    struct Case {
        int8_t kind;
        int16_t x, y;
        int8_t numShoot;
        int8_t item;  // used before the shot, -1 none
        bool flown;
    };
    std::vector<Case> cases = {
        {0, 60, 420, 1, -1, true},    // the cannon's own shell
        {0, 70, 410, 1, -1, true},    // a little off: flown from where the server has him
        {0, 400, 150, 1, -1, false},  // far from where he stands
        {0, 60, 420, 2, -1, false},   // two volleys without the double-shot item
        {0, 60, 420, 2, 2, true},     // with it
        {0, 60, 420, 127, 2, false},  // more than it allows
        {5, 60, 420, 1, 1, true},     // the teleport item's bullet
        {5, 60, 420, 1, -1, false},   // without the item
        {0, 60, 420, 0, -1, false},   // no volley at all
    };
    for (const int8_t other : {1, 2, 9, 10, 11, 17, 19, 21, 49})
        cases.push_back({other, 60, 420, 1, -1, false});
    for (const Case& c : cases) {
        Battle b(twoPlayers(), {});
        b.start();
        ASSERT_EQ(b.positionOf(0), (std::make_pair(int16_t(60), int16_t(420))));
        if (c.item >= 0) b.useItem(11, c.item);
        const Outbox out = b.fire(11, FireRequest{c.kind, c.x, c.y, 45, 20, 0, c.numShoot}, 22);
        const auto shots = of(out, 12, 22);
        ASSERT_EQ(shots.size(), c.flown ? 1u : 0u)
            << int(c.kind) << " from " << c.x << "," << c.y << " x" << int(c.numShoot);
        if (shots.empty()) {
            EXPECT_EQ(b.turn(), 0) << "a refused shot leaves the turn as it was";
            continue;
        }
        codec::DataInputStream in(shots[0].payload);
        const ShotPath shot = ShotPath::decode(in);
        EXPECT_EQ(shot.x, 60);
        EXPECT_EQ(shot.y, 420);
        EXPECT_EQ(shot.numShoot, c.numShoot);
    }
}

TEST(BattleTest, ShotPathsDecodeToTheSamePointsInBothModes) {
    const FireRequest r{11, 60, 420, 50, 25, 0, 1};  // a mortar salvo: five paths
    std::vector<ShotPath> decoded;
    for (int mode : {0, 1}) {
        BattleSetup s = twoPlayers(true, mode);
        s.seats[0]->gun = 5;  // the mortar
        Battle b(s, {});
        b.start();
        const Outbox out = b.fire(11, r, 22);
        const auto shots = of(out, 12, 22);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].payload, of(out, 11, 22)[0].payload);
        codec::DataInputStream in(shots[0].payload);
        decoded.push_back(ShotPath::decode(in));
        EXPECT_EQ(in.available(), 0);
        EXPECT_EQ(decoded.back().mode, mode);
    }
    ASSERT_EQ(decoded[0].nOrbit(), 5);
    EXPECT_EQ(decoded[0].pathX, decoded[1].pathX);
    EXPECT_EQ(decoded[0].pathY, decoded[1].pathY);
    EXPECT_EQ(decoded[0].shooter, 0);
    EXPECT_EQ(decoded[0].kind, 11);
    EXPECT_EQ(decoded[0].angle, 50);
}

TEST(BattleTest, AutomaticModeSendsAbsolutePointsWhenAStepIsTooLongForAByte) {
    // Fired straight down from high above, the shell falls faster than 127 pixels a step. (A kind
    // the simulator does not fly: its plain path takes the power as sent, the simulator's at most 30.)
    struct Case {
        int16_t y;
        int8_t mode;
    };
    for (const Case& c : {Case{300, 0}, Case{-1000, 1}}) {
        Battle b(twoPlayers(), {});
        b.start();
        const ShotPath shot = b.shotOf(0, FireRequest{3, 500, c.y, 270, 127, 0, 1});
        EXPECT_EQ(shot.mode, c.mode) << c.y;
    }
}

TEST(BattleTest, KindsWithExtrasKeepTheirLayout) {
    Battle b(twoPlayers(), {});
    b.start();
    for (const int8_t kind : {int8_t(17), int8_t(14), int8_t(44), int8_t(48), int8_t(49)}) {
        const ShotPath shot = b.shotOf(0, FireRequest{kind, 100, 420, 60, 20, 7, 1});
        auto bytes = std::make_shared<codec::ByteArrayOutputStream>();
        codec::DataOutputStream data(bytes);
        shot.encode(data);
        codec::DataInputStream in(bytes->toByteArray());
        const ShotPath back = ShotPath::decode(in);
        EXPECT_EQ(in.available(), 0) << int(kind);
        EXPECT_EQ(back.pathX, shot.pathX) << int(kind);
        if (kind == 17) {
            EXPECT_EQ(back.force2, 7);
        }
        if (kind == 48) {
            EXPECT_TRUE(back.hitX[0]);
        }
    }
}

TEST(BattleTest, AHitTakesHitPointsWithAndWithoutTheBlock) {
    for (const bool hp64 : {true, false}) {
        Battle b(twoPlayers(hp64), {});
        b.start();
        // Aim at the opponent the way the bots do, then fire it as the player.
        int16_t walkX = 0;
        FireRequest aim = b.botAim(0, walkX, false);
        const Outbox out = b.fire(11, aim, 22);
        const auto hp = of(out, 11, 51);
        ASSERT_FALSE(hp.empty());
        codec::DataInputStream in(hp.back().payload);
        EXPECT_EQ(in.readByte(), 1);
        const int32_t left = in.readUnsignedShort();
        EXPECT_LT(left, Battle::kStartHp);
        EXPECT_EQ(in.readByte(), left * 30 / Battle::kStartHp);
        if (hp64) {
            EXPECT_EQ(in.readInt(), Battle::kHp64Magic);
            EXPECT_EQ(in.readLong(), left);
            EXPECT_EQ(in.readLong(), Battle::kStartHp);
        }
        EXPECT_EQ(in.available(), 0);
    }
}

TEST(BattleTest, BotsPlayTheirTurnsUntilTheResultAndRewards) {
    BattleSetup s = twoPlayers();
    s.seats[1] = card(0, 900000);
    Settled settled;
    Battle b(s, settled.fn());
    b.start();
    // The player only skips: the bot walks toward him and fires until he falls.
    Outbox all;
    for (int guard = 0; guard < 100 && !b.over(); ++guard) {
        const Outbox out = b.skip(11);
        all.insert(all.end(), out.begin(), out.end());
    }
    ASSERT_TRUE(b.over());
    EXPECT_FALSE(of(all, 11, 21).empty());  // the bot walked
    EXPECT_FALSE(of(all, 11, 22).empty());  // and fired
    const auto result = of(all, 11, 50);
    ASSERT_EQ(result.size(), 1u);
    codec::DataInputStream in(result[0].payload);
    EXPECT_EQ(in.readByte(), -1);  // lost (0 would be a draw)
    EXPECT_EQ(in.readByte(), 0);
    EXPECT_EQ(in.readInt(), -500);
    EXPECT_EQ(settled.xu[1001], -500);
    EXPECT_TRUE(settled.fought[1001]);

    codec::DataInputStream money(of(all, 11, 52).at(0).payload);
    EXPECT_EQ(money.readInt(), 1001);
    EXPECT_EQ(money.readInt(), -500);
    EXPECT_EQ(money.readInt(), 9500);
    codec::DataInputStream cup(of(all, 11, -24).at(0).payload);
    EXPECT_EQ(cup.readByte(), -1);
    EXPECT_EQ(cup.readInt(), 4);
    codec::DataInputStream exp(of(all, 11, 97).at(0).payload);
    EXPECT_EQ(exp.readInt(), 10);
    EXPECT_FALSE(of(all, 11, 119).empty());
    // Nothing is sent to the bot, and nothing happens after the result.
    for (const auto& o : all) EXPECT_GT(o.clientId, 0);
    EXPECT_TRUE(b.skip(11).empty());
}

TEST(BattleTest, ATurnLeftUnplayedPassesAfterItsTimeAndTheGrace) {
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    BattleSetup s = twoPlayers();
    s.clock = [now] { return *now; };
    Battle b(s, {});
    b.start();
    struct Step {
        int seconds;  // since the turn began
        bool passes;
    };
    for (const Step& step : {Step{0, false}, Step{34, false}, Step{35, true}}) {
        const auto started = *now;
        *now = started + std::chrono::seconds(step.seconds);
        const Outbox out = b.expireTurn();
        EXPECT_EQ(!of(out, 11, 24).empty(), step.passes) << step.seconds;
        *now = started;
    }
    EXPECT_EQ(b.turn(), 1);
}

TEST(BattleTest, APlayerWhoLeavesFallsAndTheOtherTeamWins) {
    Settled settled;
    Battle b(twoPlayers(), settled.fn());
    b.start();
    const Outbox out = b.leave(11);
    EXPECT_TRUE(b.over());
    EXPECT_TRUE(of(out, 11, 51).empty());
    ASSERT_EQ(of(out, 12, 51).size(), 1u);
    const auto result = of(out, 12, 50);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].payload[0], 1);
    EXPECT_EQ(settled.xu[1002], 600);
    EXPECT_EQ(settled.xu[1001], -500);  // the leaver pays his stake
    // The winner fought the battle to its result, the leaver did not (no gift boxes for him).
    EXPECT_EQ(settled.fought, (std::map<int32_t, bool>{{1001, false}, {1002, true}}));
    // He is sent nothing more, and no longer acts in the battle.
    for (const auto& o : out) EXPECT_NE(o.clientId, 11);
}

}  // namespace

namespace {

TEST(BattleTest, GiftNoticesHoldAmountsTooLargeForTheirFieldsAtTheFieldsMost) {
    struct Case {
        int32_t stake;
        int expectedCoins;  // the unsigned 16-bit amount of the coin notice
    };
    for (const Case& c : {Case{500, 600}, Case{65435, 65535}, Case{2'000'000, 65535}}) {
        SCOPED_TRACE(c.stake);
        BattleSetup s = twoPlayers();
        s.stake = c.stake;
        Settled settled;
        Battle b(s, settled.fn());
        b.start();
        const Outbox out = b.leave(11);  // player 12 wins the stake and the bonus
        bool coinsSeen = false;
        for (const auto& gift : of(out, 12, 119)) {
            codec::DataInputStream in(gift.payload);
            in.readByte();
            EXPECT_EQ(in.readByte(), 1);  // the winner's slot
            const int kind = in.readByte();
            if (kind != 0) continue;
            coinsSeen = true;
            EXPECT_EQ(in.readUnsignedShort(), c.expectedCoins);
        }
        EXPECT_TRUE(coinsSeen);
    }
}

}  // namespace

namespace {

// Every loser pays the stake in full (a leaver at once, whatever his team does after him), the
// winners share what the losers paid and each wins the bonus: the coins of all players change by
// the bonuses alone. The amounts are 64-bit; the result (50) and money (52) fields hold what an int
// can.
TEST(BattleTest, LosersPayTheStakeInFullAndTheWinnersShareItWithTheBonus) {
    struct Case {
        const char* what;
        int32_t stake;
        int seats;                  // players in seats 0..seats-1 (even seats one team, odd the other)
        std::vector<int> leavers;   // seats that leave, in order; the last one decides the battle
        std::vector<int64_t> gain;  // per seat
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {"one against one", 500, 2, {1}, {600, -500}},
        {"two winners share one stake, the first the odd coin", 1001, 3, {1}, {601, -1001, 600}},
        {"two leavers, two winners", 500, 4, {3, 1}, {600, -500, 600, -500}},
        {"one winner takes three stakes", 300, 4, {2, 3, 1}, {1000, -300, -300, -300}},
        {"a stake as large as its field", kMax, 2, {1}, {int64_t{kMax} + 100, -int64_t{kMax}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleSetup s = twoPlayers();
        s.stake = c.stake;
        for (int seat = 2; seat < c.seats; ++seat) s.seats[size_t(seat)] = card(11 + seat, 1001 + seat);
        Settled settled;
        Battle b(s, settled.fn());
        b.start();
        Outbox out;
        for (const int seat : c.leavers) {
            const Outbox o = b.leave(11 + seat);
            out.insert(out.end(), o.begin(), o.end());
        }
        ASSERT_TRUE(b.over());
        int64_t sum = 0, bonuses = 0;
        for (int seat = 0; seat < c.seats; ++seat) {
            EXPECT_EQ(settled.xu[1001 + seat], c.gain[size_t(seat)]) << "seat " << seat;
            sum += settled.xu[1001 + seat];
            bonuses += c.gain[size_t(seat)] > 0 ? 100 : 0;
        }
        EXPECT_EQ(sum, bonuses);
        // The winner in seat 0 hears the result and every winner's gain, each at most an int.
        const auto result = of(out, 11, 50);
        ASSERT_EQ(result.size(), 1u);
        codec::DataInputStream r(result[0].payload);
        EXPECT_EQ(r.readByte(), 1);
        EXPECT_EQ(r.readByte(), 0);
        EXPECT_EQ(r.readInt(), std::min<int64_t>(c.gain[0], kMax));
        for (const auto& m : of(out, 11, 52)) {
            codec::DataInputStream in(m.payload);
            const int32_t id = in.readInt();
            EXPECT_EQ(in.readInt(), std::min<int64_t>(c.gain[size_t(id - 1001)], kMax)) << id;
        }
    }
}

TEST(BattleTest, APlayerWhoLeavesBotsAloneLosesAsAnyLoser) {
    BattleSetup s = twoPlayers();
    s.seats[1] = card(0, 900000);
    std::map<int32_t, std::vector<int32_t>> settledAs;  // id: xu, cup, exp, fought to the result
    Battle b(s, [&](int32_t id, int64_t xu, int32_t cup, int32_t exp, bool fought) {
        settledAs[id] = {int32_t(xu), cup, exp, fought};
        return Progress{};
    });
    b.start();
    EXPECT_TRUE(b.leave(11).empty());  // nobody left to tell
    EXPECT_TRUE(b.over());
    // Not fought to its result: no gift boxes for it.
    EXPECT_EQ(settledAs, (std::map<int32_t, std::vector<int32_t>>{{1001, {-500, -1, 10, 0}}}));
}

TEST(BattleTest, APlayerUsesOneItemATurn) {
    Battle b(twoPlayers(), {});
    b.start();
    EXPECT_EQ(of(b.useItem(11, 3), 12, 26).size(), 1u);
    EXPECT_TRUE(b.useItem(11, 0).empty());
    b.skip(11);
    EXPECT_EQ(of(b.useItem(12, 0), 11, 26).size(), 1u);
}

}  // namespace
