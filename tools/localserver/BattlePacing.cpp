// Battle: the pace of turns. After a shot the next turn waits until every player still in the
// battle has played it to its end, or until its time-out (shorter for a player who falls behind
// the others or missed the last report); a bot acts a moment after its turn
// began, so the players see whose turn it is before its shot flies.

#include <algorithm>

#include "Battle.h"

namespace localserver {

namespace {

// The client's logic ticks per second at match speed x1.0.
constexpr int64_t kTicksPerSecond = 30;
// Ticks a shot may spend beyond its paths: a plane or a sky laser coming, delayed releases.
constexpr int32_t kStrikeTicks = 120;
// Room for the network and a slow frame.
constexpr std::chrono::milliseconds kPlaybackGrace{2000};
// The client releases the reward notices of a result one every 10 logic ticks, and each rises for
// 80 ticks before it is gone.
constexpr int64_t kNoticeEveryTicks = 10;
constexpr int64_t kNoticeRiseTicks = 80;

}  // namespace

std::chrono::milliseconds Battle::playbackTimeout(const ShotPath& shot, int32_t speedTenths) {
    int64_t ticks = kStrikeTicks;
    for (const auto& path : shot.pathX) ticks += int64_t(path.size());
    ticks *= std::max<int32_t>(1, shot.numShoot);
    const int32_t speed = std::clamp(speedTenths, 10, 200);
    return std::min(std::chrono::milliseconds(ticks * 1000 * 10 / (kTicksPerSecond * speed)) + kPlaybackGrace,
                    kMaxPlayback);
}

void Battle::awaitPlayback(Outbox& out) {
    pending_.clear();
    for (const auto& s : seats_)
        if (s && s->present()) pending_.push_back(s->card.clientId);
    if (pending_.empty()) {
        advance(out);
        return;
    }
    waiting_ = true;
    waitStart_ = setup_.clock();
    lastAckAt_.reset();
    playbackDue_ = waitStart_ + lastShotTimeout_;
}

std::chrono::steady_clock::time_point Battle::playbackDeadline() const {
    const bool onlyLaggards = std::all_of(pending_.begin(), pending_.end(), [this](int id) {
        const int slot = slotOf(id);
        return slot >= 0 && seats_[size_t(slot)]->missedAck;
    });
    if (onlyLaggards) return std::min(playbackDue_, lastAckAt_.value_or(waitStart_) + kLaggardWait);
    if (!lastAckAt_) return playbackDue_;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(*lastAckAt_ - waitStart_);
    return std::min(playbackDue_, *lastAckAt_ + std::max(kLaggardWait, took));
}

bool Battle::closable() const {
    if (!over_) return false;
    if (!setup_.paced || setup_.resultShown.count() <= 0 || !hasHumans()) return true;
    const std::chrono::milliseconds notices((kNoticeEveryTicks * notices_ + kNoticeRiseTicks) * 1000 /
                                            kTicksPerSecond);
    return setup_.clock() >= finishedAt_ + std::max(setup_.resultShown, notices);
}

Outbox Battle::playbackOver(int clientId) {
    Outbox out;
    // A report, even a late one, shows the client is watching again.
    if (const int slot = slotOf(clientId); slot >= 0) seats_[size_t(slot)]->missedAck = false;
    if (!waiting_ || over_) return out;
    const auto before = pending_.size();
    pending_.erase(std::remove(pending_.begin(), pending_.end(), clientId), pending_.end());
    if (pending_.size() != before) lastAckAt_ = setup_.clock();
    if (pending_.empty()) advance(out);
    return out;
}

bool Battle::pace(Outbox& out) {
    if (!setup_.paced) return false;
    const auto now = setup_.clock();
    if (waiting_) {
        // A player who left is no longer waited for.
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [this](int id) {
                                          const int slot = slotOf(id);
                                          return slot < 0 || !seats_[size_t(slot)]->present();
                                      }),
                       pending_.end());
        if (!pending_.empty() && now >= playbackDeadline()) {
            for (const int id : pending_) seats_[size_t(slotOf(id))]->missedAck = true;
            pending_.clear();
        }
        if (pending_.empty()) advance(out);
        return true;
    }
    if (botPending_) {
        if (now < botAt_) return true;
        botPending_ = false;
        // A turn without a shot (a walk, a flight, a bite) has nothing to play back.
        if (botTurn(out))
            awaitPlayback(out);
        else
            advance(out);
        return true;
    }
    return false;
}

}  // namespace localserver
