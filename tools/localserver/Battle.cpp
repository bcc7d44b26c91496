#include "Battle.h"

#include <algorithm>
#include <cstdlib>

#include "PayloadWriter.h"
#include "ShotPlayback.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"
#include "network/ShotPath.h"

namespace localserver {

namespace {

constexpr int8_t kStart = 20;
constexpr int8_t kMove = 21;
constexpr int8_t kTurn = 24;
constexpr int8_t kWind = 25;
constexpr int8_t kItemUsed = 26;
constexpr int8_t kResult = 50;
constexpr int8_t kHitPoints = 51;
constexpr int8_t kMoney = 52;
constexpr int8_t kFix = 53;
constexpr int8_t kExperience = 97;
constexpr int8_t kGift = 119;
constexpr int8_t kCup = -24;

// What a battle pays: the winners' bonus on top of the stake, and experience and cups.
constexpr int32_t kWinBonus = 100;
constexpr int32_t kWinExp = 30;
constexpr int32_t kLoseExp = 10;
// The hit-point bar is this many pixels long when full.
constexpr int32_t kBarPixels = 30;
constexpr int32_t kBossBarPixels = 25;
// The wind blows up to this strength either way.
constexpr int kWindMax = 30;

}  // namespace

Battle::Battle(BattleSetup setup, Settle settle)
    : setup_(std::move(setup)), settle_(std::move(settle)), random_(setup_.seed) {
    const FieldLand ground(setup_);
    for (int s = 0; s < Lobby::kSeats; ++s) {
        if (!setup_.seats[size_t(s)]) continue;
        Seat seat;
        seat.card = *setup_.seats[size_t(s)];
        seat.team = s % 2;
        // Seats spread over the map, the two teams mixed, each on the land nearest its share of the
        // width (a map may have no ground under a share: an island in the sea).
        const int32_t at = kEdgeMargin + s * (ground.width() - 2 * kEdgeMargin) / (Lobby::kSeats - 1);
        const auto place = standingPlace(ground, ground.width(), at, kEdgeMargin / 3);
        seat.x = place ? place->first : int16_t(at);
        seat.y = place ? place->second : int16_t(setup_.field.groundY);
        // Against bosses every player is on the same side.
        if (hasBosses()) seat.team = 0;
        seats_[size_t(s)] = seat;
    }
    placeBosses();
}

std::optional<std::pair<int16_t, int16_t>> standingPlace(const Land& ground, int32_t width, int32_t x,
                                                         int32_t margin) {
    const int32_t lo = std::min(margin, width / 2), hi = std::max(lo, width - 1 - margin);
    x = std::clamp(x, lo, hi);
    auto standsAt = [&](int32_t column) -> std::optional<std::pair<int16_t, int16_t>> {
        if (column < lo || column > hi) return std::nullopt;
        CombatantBody body;
        body.x = body.nextx = column;
        if (!body.settle(ground)) return std::nullopt;
        return std::make_pair(int16_t(column), int16_t(body.y));
    };
    for (int32_t d = 0; x - d >= lo || x + d <= hi; ++d) {
        if (const auto place = standsAt(x - d)) return place;
        if (d > 0)
            if (const auto place = standsAt(x + d)) return place;
    }
    return std::nullopt;
}

bool Battle::FieldLand::isLand(int32_t x, int32_t y) const {
    return setup_.terrain.tiles.empty() ? setup_.field.land(x, y) : setup_.terrain.isLand(x, y);
}

int32_t Battle::FieldLand::landHeight() const {
    return setup_.terrain.tiles.empty() ? setup_.field.height : setup_.terrain.height;
}

int32_t Battle::FieldLand::width() const {
    return setup_.terrain.tiles.empty() ? setup_.field.width : setup_.terrain.width;
}

CombatantBody Battle::walk(const Seat& seat, int16_t x) const {
    CombatantBody body;
    body.x = body.nextx = seat.x;
    body.y = body.nexty = seat.y;
    body.falling = false;
    body.isCom = false;
    body.movePoint = seat.movePoint;
    body.isRunSpeed = seat.runSpeed;
    body.walkTo(x, FieldLand(setup_));
    return body;
}

std::optional<std::pair<int16_t, int16_t>> Battle::positionOf(int slot) const {
    if (slot < 0 || slot >= kSlots || !seats_[size_t(slot)]) return std::nullopt;
    return std::make_pair(seats_[size_t(slot)]->x, seats_[size_t(slot)]->y);
}

void Battle::putAt(int slot, int16_t x, int16_t y) {
    if (slot < 0 || slot >= kSlots || !seats_[size_t(slot)]) return;
    seats_[size_t(slot)]->x = x;
    seats_[size_t(slot)]->y = y;
}

std::optional<int32_t> Battle::hitPointsOf(int slot) const {
    if (slot < 0 || slot >= kSlots || !seats_[size_t(slot)]) return std::nullopt;
    return seats_[size_t(slot)]->hp;
}

bool Battle::hasHumans() const {
    return std::any_of(seats_.begin(), seats_.end(), [](const auto& s) { return s && s->present(); });
}

int Battle::slotOf(int clientId) const {
    if (clientId <= 0) return -1;
    for (int s = 0; s < Lobby::kSeats; ++s)
        if (seats_[size_t(s)] && seats_[size_t(s)]->present() && seats_[size_t(s)]->card.clientId == clientId)
            return s;
    return -1;
}

bool Battle::isTurnOf(int clientId) const {
    const int slot = slotOf(clientId);
    return !over_ && !waiting_ && !botPending_ && slot >= 0 && slot == turn_ && seats_[size_t(slot)]->alive;
}

void Battle::toAll(Outbox& out, int8_t command, const std::vector<uint8_t>& payload, int except) const {
    for (const auto& s : seats_)
        if (s && s->present() && s->card.clientId != except)
            out.push_back({s->card.clientId, command, payload});
}

std::vector<uint8_t> Battle::place(int slot) const {
    const Seat& s = *seats_[size_t(slot)];
    return PayloadWriter().byte(slot).shortValue(s.x).shortValue(s.y).bytes();
}

std::vector<Target> Battle::targets(int shooter) const {
    std::vector<Target> t(kSlots);
    for (int s = 0; s < kSlots; ++s) {
        const auto& seat = seats_[size_t(s)];
        // A shell leaves from inside its shooter's box: he never stops his own shot.
        t[size_t(s)] = seat ? Target{seat->x, seat->y, seat->alive && s != shooter} : Target{0, 0, false};
    }
    return t;
}

Outbox Battle::start() {
    Outbox out;
    PayloadWriter w;
    w.byte(setup_.map).byte(setup_.turnTime).shortValue(std::clamp(setup_.stake, 0, 65535));
    if (setup_.areaLevel == 7) w.byte(Lobby::kSeats);
    // Per seat: x (-1 for an empty seat), then y and the starting hit points.
    for (int slot = 0; slot < Lobby::kSeats; ++slot) {
        const auto& s = seats_[size_t(slot)];
        if (!s) {
            w.shortValue(-1);
            continue;
        }
        w.shortValue(s->x).shortValue(s->y).shortValue(std::clamp(s->hp, 0, 32767));
    }
    if (setup_.hp64) {
        // The stake as a 64-bit bonus, then the maximum hit points of every seat.
        w.intValue(kHp64Magic).longValue(setup_.stake);
        for (int slot = 0; slot < Lobby::kSeats; ++slot)
            w.longValue(seats_[size_t(slot)] ? seats_[size_t(slot)]->maxHp : 0);
    }
    toAll(out, kStart, w.bytes());
    // The bosses join the roster after the seats.
    if (hasBosses()) announceBosses(out, Lobby::kSeats);
    advance(out);
    return out;
}

Outbox Battle::move(int clientId, int16_t x, int16_t y, bool fix) {
    // A player moves himself only on his turn: after a shot the server lets every combatant fall by
    // the same rules itself, so the landing reports that follow it change nothing.
    if (!isTurnOf(clientId)) return {};
    const int slot = turn_;
    Seat& s = *seats_[size_t(slot)];
    Outbox out;
    // A walk or a landing report is taken only as far as the turn's walking allowance and the
    // ground let the walker go; he stands where the walking rules put him (a report made while he
    // was still falling lands him). One that ends elsewhere puts him back where the server has him.
    const FieldLand ground(setup_);
    const CombatantBody body = walk(s, x);
    const bool fellOut = body.y > ground.landHeight() + CombatantBody::OUT_BELOW;
    if (body.x != x || (body.falling && !fellOut)) {
        out.push_back({clientId, kFix, place(slot)});
        s.putBack = true;
        return out;
    }
    const bool moved = body.x != s.x || body.y != s.y;
    s.movePoint = body.movePoint;
    s.x = int16_t(body.x);
    s.y = int16_t(std::min<int32_t>(body.y, INT16_MAX));
    // The walker knows where he walked: the others see it, and he hears it only after the server
    // put him back this turn (or when his landing report was not where the rules land him).
    if (moved) toAll(out, fix ? kFix : kMove, place(slot), clientId);
    if (s.putBack || (fix && y != s.y)) out.push_back({clientId, kFix, place(slot)});
    if (fellOut) {
        hurt(slot, s.hp, out);
        advance(out);
    }
    return out;
}

bool Battle::mayUseItem(int clientId) const {
    // One item a turn, as the client's own rule has it.
    return isTurnOf(clientId) && seats_[size_t(turn_)]->itemUsed == -1;
}

Outbox Battle::useItem(int clientId, int8_t item) {
    if (!mayUseItem(clientId)) return {};
    Outbox out;
    // The run-speed item doubles the walking step for the rest of the turn.
    constexpr int8_t kRunSpeed = 3;
    if (item == kRunSpeed) seats_[size_t(turn_)]->runSpeed = true;
    seats_[size_t(turn_)]->itemUsed = item;
    toAll(out, kItemUsed, PayloadWriter().byte(turn_).byte(item).bytes());
    return out;
}

Outbox Battle::fire(int clientId, const FireRequest& request, int8_t command) {
    if (!isTurnOf(clientId) || !fireAllowed(*seats_[size_t(turn_)], request)) return {};
    Outbox out;
    shoot(turn_, request, command, out);
    if (setup_.paced)
        awaitPlayback(out);
    else
        advance(out);
    return out;
}

Outbox Battle::skip(int clientId) {
    if (!isTurnOf(clientId)) return {};
    Outbox out;
    advance(out);
    return out;
}

Outbox Battle::leave(int clientId) {
    const int slot = slotOf(clientId);
    if (slot < 0 || over_) return {};
    Outbox out;
    // The leaver is taken out of the seats first, so no message goes to him any more. He loses
    // there and then, whatever his team does next: his stake joins what the winners will share.
    Seat& s = *seats_[size_t(slot)];
    s.left = true;
    if (!s.bot()) settleLoser(s, false);
    if (s.alive) hurt(slot, s.hp, out);
    if (!hasHumans()) {
        over_ = true;
        finishedAt_ = setup_.clock();
        return out;
    }
    if (slot == turn_)
        advance(out);
    else if (const auto team = winningTeam())
        finish(*team, out);
    return out;
}

Outbox Battle::expireTurn() {
    if (over_ || turn_ < 0) return {};
    Outbox out;
    if (pace(out)) return out;
    if (setup_.clock() - turnStarted_ < std::chrono::seconds(setup_.turnTime) + kTurnGrace) return {};
    advance(out);
    return out;
}

std::vector<uint8_t> Battle::hitPoints(int slot) const {
    const Seat& s = *seats_[size_t(slot)];
    return hitPointsPayload(slot, s.hp, s.maxHp, s.isBoss(), setup_.hp64);
}

std::vector<uint8_t> Battle::hitPointsPayload(int slot, int32_t hp, int32_t maxHp, bool boss, bool hp64) {
    PayloadWriter w;
    const int32_t bar = boss ? kBossBarPixels : kBarPixels;
    w.byte(slot)
        .shortValue(std::clamp(hp, 0, 65535))
        .byte(maxHp > 0 ? int32_t(int64_t(hp) * bar / maxHp) : 0);
    if (hp64) w.intValue(kHp64Magic).longValue(hp).longValue(maxHp);
    return w.bytes();
}

void Battle::hurt(int slot, int32_t damage, Outbox& out) {
    Seat& s = *seats_[size_t(slot)];
    s.hp = std::max(0, s.hp - damage);
    if (s.hp == 0) s.alive = false;
    toAll(out, kHitPoints, hitPoints(slot));
    if (!s.alive && s.isBoss()) afterBossDamage(slot, out);
}

std::vector<Flight> Battle::flightsOf(int slot, const FireRequest& r) const {
    // The flight ends where it meets the battle's ground, as the simulated kinds' do; the diggers
    // that go on through it end only at a combatant or off the field.
    const FieldLand ground(setup_);
    const bool pierces = ShotPlayback::pierces(r.kind);
    return ShotSim::simulate(setup_.field,
                             [&](int32_t x, int32_t y) { return !pierces && ground.isLand(x, y); },
                             targets(slot), {r.kind, r.x, r.y, r.angle, r.force, r.numShoot, windX_, windY_});
}

ShotPath shotHead(int8_t shooter, const FireRequest& r) {
    ShotPath shot;
    shot.shooter = shooter;
    shot.kind = r.kind;
    shot.x = r.x;
    shot.y = r.y;
    shot.angle = r.angle;
    if (ShotPath::hasForce2(r.kind)) shot.force2 = r.force2;
    if (ShotPath::hasAngleAndForce(r.kind)) {
        shot.bmAngle = int8_t(r.angle);
        shot.bmForce = r.force;
    } else if (ShotPath::hasAngleOnly(r.kind)) {
        shot.bmAngle = int8_t(r.angle);
    }
    shot.numShoot = int8_t(std::clamp<int>(r.numShoot, 1, 2));
    return shot;
}

ShotPath Battle::shotOf(int slot, const FireRequest& r, const std::vector<Flight>& flights) const {
    ShotPath shot = shotHead(int8_t(slot), r);
    bool stepsFit = true;
    for (const Flight& f : flights) {
        for (size_t j = 1; j < f.xs.size(); ++j)
            if (std::abs(f.xs[j] - f.xs[j - 1]) > 127 || std::abs(f.ys[j] - f.ys[j - 1]) > 127)
                stepsFit = false;
        shot.pathX.push_back(f.xs);
        shot.pathY.push_back(f.ys);
        if (r.kind == ShotPath::KIND_HIT_LIST) {
            shot.hitX.emplace_back(std::vector<int16_t>{});
            shot.hitY.emplace_back(std::vector<int16_t>{});
        }
    }
    shot.mode = int8_t(setup_.pathMode == 0 || setup_.pathMode == 1 ? setup_.pathMode : stepsFit ? 0 : 1);
    return shot;
}

std::optional<int> Battle::winningTeam() const {
    bool standing[2] = {false, false};
    // Gift boxes and the balloon that carries its parts fight nobody: they do not hold a side up.
    for (const auto& s : seats_)
        if (s && s->alive && !s->gift() && s->boss != 17) standing[s->team] = true;
    if (standing[0] && standing[1]) return std::nullopt;
    return standing[0] ? 0 : 1;
}

void Battle::advance(Outbox& out) {
    waiting_ = botPending_ = false;
    pending_.clear();
    while (!over_) {
        if (const auto team = winningTeam()) {
            finish(*team, out);
            return;
        }
        if (botTurns_ >= kMaxBotTurns) {
            int32_t left[2] = {0, 0};
            for (const auto& s : seats_)
                if (s && s->alive) left[s->team] += s->hp;
            finish(left[1] > left[0] ? 1 : 0, out);
            return;
        }
        nextTurn(out);
        if (!seats_[size_t(turn_)]->bot()) {
            botTurns_ = 0;
            return;
        }
        ++botTurns_;
        if (setup_.paced) {
            // The bot acts after a moment the players can see (expireTurn plays it).
            botPending_ = true;
            botAt_ = setup_.clock() + setup_.botDelay;
            return;
        }
        botTurn(out);
    }
}

void Battle::nextTurn(Outbox& out) {
    for (int i = 1; i <= kSlots; ++i) {
        const int s = (turn_ + i + kSlots) % kSlots;
        const auto& seat = seats_[size_t(s)];
        // The balloon's bomb and fan and the gift boxes never take a turn of their own.
        if (seat && seat->alive && !seat->gift() && seat->boss != 19 && seat->boss != 20) {
            turn_ = s;
            break;
        }
    }
    // A fresh walking allowance for the new turn.
    if (turn_ >= 0 && seats_[size_t(turn_)]) {
        seats_[size_t(turn_)]->movePoint = 0;
        seats_[size_t(turn_)]->putBack = false;
        seats_[size_t(turn_)]->runSpeed = false;
        seats_[size_t(turn_)]->itemUsed = -1;
    }
    std::uniform_int_distribution<int> wind(-kWindMax, kWindMax);
    windX_ = int8_t(wind(random_));
    windY_ = int8_t(wind(random_) / 3);
    toAll(out, kWind, PayloadWriter().byte(windX_).byte(windY_).bytes());
    toAll(out, kTurn, PayloadWriter().byte(turn_).bytes());
    turnStarted_ = setup_.clock();
}

Progress Battle::settleLoser(Seat& seat, bool fought) {
    seat.settled = true;
    pot_ += setup_.stake;
    return settle_ ? settle_(seat.card.id, -int64_t{setup_.stake}, -1, kLoseExp, fought) : Progress{};
}

void Battle::finish(int team, Outbox& out) {
    over_ = true;
    finishedAt_ = setup_.clock();
    notices_ = 0;
    struct Reward {
        int slot;
        int64_t xu;
        int32_t cup;
        int32_t exp;
        Progress after;
    };
    // Every loser pays the stake in full; the winners share what the losers paid (the first of them
    // in seat order one coin more each while a remainder is left), and each wins the bonus on top.
    // Losers are settled first: a settlement cut short never pays out what nobody paid in.
    std::vector<Reward> rewards;
    std::vector<int> winners;
    for (int s = 0; s < Lobby::kSeats; ++s) {
        auto& seat = seats_[size_t(s)];
        if (!seat || seat->bot() || seat->settled) continue;
        if (seat->team == team) {
            winners.push_back(s);
            continue;
        }
        rewards.push_back({s, -int64_t{setup_.stake}, -1, kLoseExp, settleLoser(*seat, true)});
    }
    const int64_t n = int64_t(winners.size());
    for (size_t w = 0; w < winners.size(); ++w) {
        Seat& seat = *seats_[size_t(winners[w])];
        const int64_t share = pot_ / n + (int64_t(w) < pot_ % n ? 1 : 0);
        Reward r{winners[w], share + kWinBonus, 1, kWinExp, {}};
        seat.settled = true;
        r.after = settle_ ? settle_(seat.card.id, r.xu, r.cup, r.exp, true) : Progress{};
        rewards.push_back(r);
    }
    std::sort(rewards.begin(), rewards.end(),
              [](const Reward& a, const Reward& b) { return a.slot < b.slot; });
    for (const Reward& r : rewards) {
        // 1 won, -1 lost: the client shows 0 as a draw.
        out.push_back({seats_[size_t(r.slot)]->card.clientId, kResult,
                       PayloadWriter().byte(r.cup > 0 ? 1 : -1).byte(0).saturatedInt(r.xu).bytes()});
    }
    for (const Reward& r : rewards) {
        const Seat& seat = *seats_[size_t(r.slot)];
        toAll(out, kMoney,
              PayloadWriter().intValue(seat.card.id).saturatedInt(r.xu).saturatedInt(r.after.xu).bytes());
        out.push_back({seat.card.clientId, kCup,
                       PayloadWriter().byte(std::clamp(r.cup, -128, 127)).intValue(r.after.cup).bytes()});
        out.push_back({seat.card.clientId, kExperience,
                       PayloadWriter()
                           .intValue(r.exp)
                           .intValue(r.after.exp)
                           .intValue(r.after.nextExp)
                           .byte(0)
                           .byte(r.after.levelPercent)
                           .bytes()});
        // The gift notices over the battle: the coins won (an unsigned 16-bit field) and the
        // experience (a signed byte), each held at the most its field can show.
        if (r.xu > 0) {
            toAll(out, kGift,
                  PayloadWriter()
                      .byte(0)
                      .byte(r.slot)
                      .byte(0)
                      .shortValue(int32_t(std::min<int64_t>(r.xu, 65535)))
                      .bytes());
            ++notices_;
        }
        ++notices_;
        toAll(out, kGift,
              PayloadWriter().byte(0).byte(r.slot).byte(3).byte(std::clamp(r.exp, 0, 127)).bytes());
    }
}

}  // namespace localserver
