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

// The training battle's turn time.
constexpr int8_t kTrainingTurn = 30;
constexpr int8_t kHitPoints = 51;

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
        TrainingBattle training(packs_.terrain(it->second), packs_.battlefield(it->second),
                                &packs_.holeMasks(), me->gun, config_.pathMode);
        // The player a quarter into the map, his target a little to his right, both on land.
        const auto [x1, y1] = training.standingNear(training.width() / 4);
        const auto [x2, y2] = training.standingNear(x1 + TrainingBattle::kTargetDistance);
        training.place(TrainingBattle::kPlayerSeat, x1, y1);
        training.place(TrainingBattle::kTargetSeat, x2, y2);
        PayloadWriter w;
        for (int16_t e : starterEquip(me->gun)) w.shortValue(e);  // the target's outfit
        w.byte(0).byte(kTrainingTurn).shortValue(0);
        w.shortValue(x1).shortValue(y1).shortValue(TrainingBattle::kPlayerHp);
        w.shortValue(x2).shortValue(y2).shortValue(TrainingBattle::kTargetHp);
        for (int s = 2; s < 8; ++s) w.shortValue(-1);
        trainings_.insert_or_assign(clientId, std::move(training));
        return {{clientId, kBattleStart, w.bytes()}};
    });
    // 84 is the shot of a training battle; should a client in a battle send it, the battle takes it
    // as its shot (under the battle's own lock). The training's answer goes to its player alone.
    lobbyHandler(
        kTrainingFire,
        [this](int clientId, Message& m) -> Outbox {
            const FireRequest r = fireRequestOf(m);
            Outbox out;
            if (inBattle(clientId)) {
                battleStep(clientId, [&](Battle& b) { return b.fire(clientId, r, kTrainingFire); });
                return out;
            }
            std::lock_guard order(eventOrder_);
            const auto training = trainings_.find(clientId);
            if (training == trainings_.end()) return out;
            const auto shot = training->second.fire(r);
            if (!shot) return out;
            auto bytes = std::make_shared<codec::ByteArrayOutputStream>();
            codec::DataOutputStream data(bytes);
            shot->path.encode(data);
            out.push_back({clientId, kTrainingFire, bytes->toByteArray()});
            if (shot->targetHurt)
                out.push_back({clientId, kHitPoints,
                               Battle::hitPointsPayload(TrainingBattle::kTargetSeat, training->second.targetHp(),
                                                        TrainingBattle::kTargetHp, false, config_.hp64)});
            // The turn comes back to the player: his client plays the shot to its end first (the shot
            // holds its message queue), then takes the turn and may aim again.
            out.push_back({clientId, kNextTurn, PayloadWriter().byte(TrainingBattle::kPlayerSeat).bytes()});
            return out;
        },
        false);
}

}  // namespace localserver
