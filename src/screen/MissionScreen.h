#pragma once
// The mission list ("Nhiệm vụ"): the player's missions with their progress and rewards. It keeps
// the list the server sends and shows only its title yet. The main menu makes the one instance
// (CCanvas::missionScreen) when it is missing. Render thread.

#include <memory>
#include <vector>

#include "screen/StandInScreen.h"

class Mission;

class MissionScreen : public StandInScreen {
public:
    MissionScreen();

    // Replaces the list (each claim answer sends the whole list again).
    void setMission(std::vector<std::shared_ptr<Mission>> list);

    std::vector<std::shared_ptr<Mission>> missions;
};
