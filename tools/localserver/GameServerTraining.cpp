// GameServer: a player's training battle. The map first (-6); once the client has loaded it (83
// with 0), the start (20 in its training layout) of a battle against a target that never acts;
// then every shot (84) is answered with its flight over the training terrain and the turn given
// back to the player (24). The client ends the training with 83 and 1 (left from the pause menu,
// the tutorial's end, or a combatant fallen off the map) and is answered 83, which takes it back
// to the menu.

#include "GameServer.h"
#include "PayloadWriter.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"
#include "network/Message.h"

namespace localserver {

namespace {

constexpr int8_t kTrainingMap = -6;
constexpr int8_t kTraining = 83;
constexpr int8_t kTrainingFire = 84;
constexpr int8_t kBattleStart = 20;
constexpr int8_t kNextTurn = 24;

// The training battle: turn time, and the hit points of the player and of his target.
constexpr int8_t kTrainingTurn = 30;
constexpr int16_t kTrainingHp = 70;
constexpr int16_t kTargetHp = 1000;

}  // namespace

FireRequest GameServer::fireRequestOf(Message& m) {
    auto* in = m.reader();
    FireRequest r;
    r.kind = in->readByte();
    r.x = in->readShort();
    r.y = in->readShort();
    r.angle = in->readShort();
    r.force = in->readByte();
    if (ShotPath::hasForce2(r.kind)) r.force2 = in->readByte();
    r.numShoot = in->readByte();
    return r;
}

void GameServer::forgetLeftTrainings() {
    std::lock_guard lock(sessionsMutex_);
    for (auto it = trainings_.begin(); it != trainings_.end();)
        it = sessions_.count(it->first) ? std::next(it) : trainings_.erase(it);
    for (auto it = trainingMap_.begin(); it != trainingMap_.end();)
        it = sessions_.count(it->first) ? std::next(it) : trainingMap_.erase(it);
}

void GameServer::installTraining() {
    lobbyHandler(kTrainingMap, [this](int clientId, Message&) -> Outbox {
        const auto& maps = packs_.mapIds();
        const int8_t map = maps.empty() ? 0 : maps.front();
        trainingMap_[clientId] = map;
        trainings_.erase(clientId);
        return {{clientId, kTrainingMap, PayloadWriter().byte(map).bytes()}};
    });
    lobbyHandler(kTraining, [this](int clientId, Message& m) -> Outbox {
        if (m.reader()->readByte() != 0) {
            trainingMap_.erase(clientId);
            trainings_.erase(clientId);
            return {{clientId, kTraining, {}}};
        }
        // A training holds a copy of its map's terrain: those of players who left go first.
        forgetLeftTrainings();
        const auto it = trainingMap_.find(clientId);
        const auto me = playerOf(clientId);
        if (it == trainingMap_.end() || !me) return {};
        TrainingBattle training(packs_.terrain(it->second), packs_.battlefield(it->second), &packs_.holeMasks(),
                                me->gun, config_.pathMode);
        const int16_t x1 = int16_t(training.width() / 4), x2 = int16_t(training.width() * 3 / 4);
        training.place(TrainingBattle::kPlayerSeat, x1, training.groundAt(x1));
        training.place(TrainingBattle::kTargetSeat, x2, training.groundAt(x2));
        PayloadWriter w;
        for (int16_t e : starterEquip(me->gun)) w.shortValue(e);  // the target's outfit
        w.byte(0).byte(kTrainingTurn).shortValue(0);
        w.shortValue(x1).shortValue(training.y(TrainingBattle::kPlayerSeat)).shortValue(kTrainingHp);
        w.shortValue(x2).shortValue(training.y(TrainingBattle::kTargetSeat)).shortValue(kTargetHp);
        for (int s = 2; s < 8; ++s) w.shortValue(-1);
        trainings_.insert_or_assign(clientId, std::move(training));
        return {{clientId, kBattleStart, w.bytes()}};
    });
    // 84 is the shot of a training battle; should a client in a battle send it, the battle takes it
    // as its shot.
    lobbyHandler(kTrainingFire, [this](int clientId, Message& m) -> Outbox {
        const FireRequest r = fireRequestOf(m);
        Outbox out;
        if (Battle* battle = battleOf(clientId)) {
            out = battle->fire(clientId, r, kTrainingFire);
            afterBattleStep(clientId, out);
            return out;
        }
        const auto training = trainings_.find(clientId);
        if (training == trainings_.end()) return out;
        auto bytes = std::make_shared<codec::ByteArrayOutputStream>();
        codec::DataOutputStream data(bytes);
        training->second.fire(r).encode(data);
        out.push_back({clientId, kTrainingFire, bytes->toByteArray()});
        // The turn comes back to the player: his client plays the shot to its end first (the shot
        // holds its message queue), then takes the turn and may aim again.
        out.push_back({clientId, kNextTurn, PayloadWriter().byte(TrainingBattle::kPlayerSeat).bytes()});
        return out;
    });
}

}  // namespace localserver
