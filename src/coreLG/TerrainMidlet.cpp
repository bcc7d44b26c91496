/*
 * Holds the player and provider state as statics; reset repeats the initial values below, so a
 * changed default must be changed in both places.
 */
#include "coreLG/TerrainMidlet.h"

#include "gdx/Application.h"
#include "gdx/Gdx.h"
#include "model/PlayerInfo.h"

std::shared_ptr<PlayerInfo> TerrainMidlet::myInfo;
std::array<bool, 10> TerrainMidlet::isVip{};
int8_t TerrainMidlet::PROVIDER = 0;
std::string TerrainMidlet::AGENT;
bool TerrainMidlet::isTeamClient = true;

int64_t TerrainMidlet::balance(int32_t currency) {
    if (!myInfo) return 0;
    // Every currency other than 0 reads luong, not just 1.
    return currency == 0 ? myInfo->xu : myInfo->luong;
}

void TerrainMidlet::notifyDestroyed() {
    // Without an application object the call does nothing.
    if (gdx::Gdx::app != nullptr) gdx::Gdx::app->exit();
}

void TerrainMidlet::sendSMS(const std::string&, const std::string&, std::shared_ptr<IAction>,
                            std::shared_ptr<IAction>) {}

void TerrainMidlet::reset() {
    myInfo.reset();
    isVip.fill(false);
    PROVIDER = 0;
    AGENT.clear();
    isTeamClient = true;
}
