#include "screen/MissionScreen.h"

#include <utility>

#include "model/Language.h"
#include "model/Mission.h"

MissionScreen::MissionScreen() : StandInScreen(Language::mission()) {}

void MissionScreen::setMission(std::vector<std::shared_ptr<Mission>> list) {
    missions = std::move(list);
}
