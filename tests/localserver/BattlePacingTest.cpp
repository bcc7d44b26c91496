// The pace of a battle on the local server: after a shot the next turn waits until every player
// still in the battle has played it to its end (23 or 79), or until the shot's time-out, worked out
// from its paths and the match speed; a bot acts a short, visible moment after its turn began; a
// player's turn time still runs. The clock is the test's.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Battle.h"
#include "PlayerCards.h"
#include "codec/DataInputStream.h"
#include "network/ShotPath.h"

namespace {

using localserver::Battle;
using localserver::BattleSetup;
using localserver::FireRequest;
using localserver::Outbox;
using namespace std::chrono_literals;

constexpr int8_t kTurn = 24;
constexpr int8_t kShot = 22;

using testing_client::card;

bool sent(const Outbox& out, int clientId, int8_t command) {
    for (const auto& o : out)
        if (o.clientId == clientId && o.command == command) return true;
    return false;
}

struct Clock {
    std::shared_ptr<std::chrono::steady_clock::time_point> now =
        std::make_shared<std::chrono::steady_clock::time_point>();
    void advance(std::chrono::milliseconds d) { *now += d; }
};

BattleSetup setup(const Clock& clock, bool secondIsBot) {
    BattleSetup s;
    s.map = 2;
    s.seats[0] = card(11, 1001);
    s.seats[1] = secondIsBot ? card(0, 900000) : card(12, 1002);
    s.clock = [now = clock.now] { return *now; };
    return s;
}

FireRequest aimOf(const Battle& b, int slot) {
    int16_t walkX = 0;
    return b.botAim(slot, walkX, false);
}

ShotPath shotIn(const Outbox& out) {
    for (const auto& o : out)
        if (o.command == kShot) {
            codec::DataInputStream in(o.payload);
            return ShotPath::decode(in);
        }
    ADD_FAILURE() << "no shot";
    return {};
}

TEST(BattlePacingTest, TheNextTurnWaitsForEveryPlayersEndOfPlayback) {
    Clock clock;
    Battle b(setup(clock, false), {});
    b.start();
    ASSERT_EQ(b.turn(), 0);
    const Outbox shot = b.fire(11, aimOf(b, 0), kShot);
    EXPECT_TRUE(sent(shot, 12, kShot));
    EXPECT_FALSE(sent(shot, 12, kTurn)) << "no next turn with the shot";
    EXPECT_TRUE(b.fire(11, aimOf(b, 0), kShot).empty()) << "the turn is spent";
    EXPECT_TRUE(b.playbackOver(11).empty()) << "the other player is still watching";
    EXPECT_TRUE(b.playbackOver(11).empty()) << "a second report counts once";
    const Outbox next = b.playbackOver(12);
    EXPECT_TRUE(sent(next, 11, kTurn));
    EXPECT_TRUE(sent(next, 12, kTurn));
    EXPECT_EQ(b.turn(), 1);
    EXPECT_TRUE(b.playbackOver(12).empty()) << "late reports change nothing";
}

TEST(BattlePacingTest, ASilentClientIsWaitedForOnlyUntilTheShotsTimeOut) {
    // The only player watching: the whole time-out, as long as the shot may take.
    Clock clock;
    const BattleSetup s = setup(clock, true);
    Battle b(s, {});
    b.start();
    b.skip(11);
    clock.advance(s.botDelay);
    const Outbox shot = b.expireTurn();
    ASSERT_TRUE(b.awaitingPlayback());
    const auto timeout = Battle::playbackTimeout(shotIn(shot), 10);
    clock.advance(timeout - 1ms);
    EXPECT_TRUE(b.expireTurn().empty());
    clock.advance(1ms);
    EXPECT_TRUE(sent(b.expireTurn(), 11, kTurn));
    EXPECT_EQ(b.turn(), 0);
}

// After a shot of a long time-out, with two players watching: the one who reports first took
// `first`; the other, `second` (-1: never). A machine up to twice as slow as the other finishes
// watching; one that never reports holds the battle only as long again as the other took (at least
// 2 s), and from then on, having missed a report, only 2 s after the other is done.
TEST(BattlePacingTest, APlayerWhoFallsBehindOrNeverReportsIsWaitedForOnlyShortly) {
    struct Case {
        const char* what;
        std::chrono::milliseconds first, second;
        std::chrono::milliseconds nextTurnAt;    // after the shot
        std::chrono::milliseconds secondShotAt;  // the next, the first done at 3 s, the second silent
    };
    const Case cases[] = {
        {"half as fast", 3000ms, 5900ms, 5900ms, 6000ms},
        {"never", 3000ms, -1ms, 6000ms, 5000ms},
        {"never, the other quick", 500ms, -1ms, 2500ms, 5000ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clock clock;
        BattleSetup s = setup(clock, false);
        Battle b(s, {});
        b.start();
        // Shots of a long time-out: the cap.
        auto fireAndWait = [&](int shooter, std::chrono::milliseconds first,
                               std::chrono::milliseconds second) {
            const auto start = *clock.now;
            const Outbox shot = b.fire(shooter, aimOf(b, shooter == 11 ? 0 : 1), kShot);
            EXPECT_TRUE(b.awaitingPlayback());
            // Long enough that the time-out is not what ends the waits here.
            EXPECT_GT(Battle::playbackTimeout(shotIn(shot), 10), 6000ms);
            clock.advance(first);
            b.playbackOver(11);
            for (;;) {
                if (second >= 0ms && *clock.now - start >= second) {
                    b.playbackOver(12);
                    second = -1ms;
                }
                if (!b.awaitingPlayback() || *clock.now - start > 30s) break;
                b.expireTurn();
                if (!b.awaitingPlayback()) break;
                clock.advance(100ms);
            }
            return std::chrono::duration_cast<std::chrono::milliseconds>(*clock.now - start);
        };
        EXPECT_EQ(fireAndWait(11, c.first, c.second), c.nextTurnAt);
        ASSERT_EQ(b.turn(), 1);
        // The second player's turn: he skips it; then the first fires again and the second stays silent.
        b.skip(12);
        ASSERT_EQ(b.turn(), 0);
        EXPECT_EQ(fireAndWait(11, 3000ms, -1ms), c.secondShotAt);
        EXPECT_EQ(b.turn(), 1);
        // A report, late as it is, puts him back among those waited for in full.
        b.playbackOver(12);
        b.skip(12);
        EXPECT_EQ(fireAndWait(11, 3000ms, 5500ms), 5500ms);
    }
}

TEST(BattlePacingTest, ABotActsAMomentAfterItsTurnAndItsShotIsWatchedToo) {
    Clock clock;
    BattleSetup s = setup(clock, true);
    Battle b(s, {});
    b.start();
    ASSERT_EQ(b.turn(), 0);
    const Outbox toBot = b.skip(11);
    EXPECT_TRUE(sent(toBot, 11, kTurn));
    EXPECT_FALSE(sent(toBot, 11, kShot)) << "the bot has not fired yet";
    EXPECT_TRUE(b.botPending());
    clock.advance(s.botDelay - 1ms);
    EXPECT_TRUE(b.expireTurn().empty());
    clock.advance(1ms);
    const Outbox botShot = b.expireTurn();
    ASSERT_TRUE(sent(botShot, 11, kShot));
    EXPECT_FALSE(sent(botShot, 11, kTurn));
    EXPECT_TRUE(b.awaitingPlayback());
    const Outbox back = b.playbackOver(11);
    EXPECT_TRUE(sent(back, 11, kTurn));
    EXPECT_EQ(b.turn(), 0);
}

TEST(BattlePacingTest, APlayersTurnTimeRunsOnceThePlaybackIsOver) {
    Clock clock;
    Battle b(setup(clock, false), {});
    b.start();
    b.fire(11, aimOf(b, 0), kShot);
    clock.advance(60s);  // a long playback: the turn time of the shooter does not run meanwhile
    b.playbackOver(11);
    b.playbackOver(12);
    ASSERT_EQ(b.turn(), 1);
    clock.advance(34s);
    EXPECT_TRUE(b.expireTurn().empty());
    clock.advance(1s);
    EXPECT_TRUE(sent(b.expireTurn(), 11, kTurn));
    EXPECT_EQ(b.turn(), 0);
}

TEST(BattlePacingTest, TheTimeOutFollowsThePathsAndTheMatchSpeed) {
    ShotPath shot;
    shot.pathX = {std::vector<int16_t>(300, 0), std::vector<int16_t>(60, 0)};
    shot.pathY = shot.pathX;
    struct Case {
        int32_t tenths;
        int64_t ms;
    };
    // (300 + 60 + 120 strike ticks) × 33.3 ms at x1.0, scaled by the speed, plus 2 s.
    for (const Case c :
         {Case{10, 18000}, Case{20, 10000}, Case{200, 2800}, Case{5, 18000}, Case{900, 2800}}) {
        EXPECT_EQ(Battle::playbackTimeout(shot, c.tenths).count(), c.ms) << c.tenths;
    }
    shot.numShoot = 2;
    shot.pathX = {std::vector<int16_t>(100, 0)};
    EXPECT_EQ(Battle::playbackTimeout(shot, 10).count(), 16666) << "two volleys";
    // Never more than the cap, however long the paths or many the volleys.
    shot.numShoot = 127;
    shot.pathX = std::vector<std::vector<int16_t>>(8, std::vector<int16_t>(3000, 0));
    EXPECT_EQ(Battle::playbackTimeout(shot, 10), Battle::kMaxPlayback);
}

TEST(BattlePacingTest, TheResultStaysOnTheScreensBeforeTheBoardGoesBackToTheRoom) {
    struct Case {
        std::chrono::milliseconds shown;
        std::chrono::milliseconds wait;
    };
    // The winner's two reward notices (coins and experience) rise within (10 × 2 + 80) ticks, 3.33 s.
    for (const Case c : {Case{5000ms, 5000ms}, Case{1000ms, 3333ms}}) {
        Clock clock;
        BattleSetup s = setup(clock, false);
        s.resultShown = c.shown;
        Battle b(s, {});
        b.start();
        ASSERT_TRUE(sent(b.leave(12), 11, 50));
        EXPECT_TRUE(b.over());
        EXPECT_FALSE(b.closable()) << "the result was sent just now";
        clock.advance(c.wait - 1ms);
        EXPECT_FALSE(b.closable()) << c.shown.count();
        clock.advance(1ms);
        EXPECT_TRUE(b.closable()) << c.shown.count();
    }
    // Nobody left to see it: at once.
    Clock clock;
    Battle b(setup(clock, true), {});
    b.start();
    b.leave(11);
    EXPECT_TRUE(b.closable());
}

}  // namespace
