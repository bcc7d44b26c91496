#pragma once
// The achievements page ("THÀNH TÍCH"): the player's own name, clan icon, cups, rank, money, level
// and experience. It keeps what the player-information answer fills and shows only its title yet.
// The canvas holds its one instance (CCanvas::archScreen). Render thread.

#include <cstdint>
#include <memory>
#include <string>

#include "screen/StandInScreen.h"

class mImage;

class ArchivementScr : public StandInScreen {
public:
    ArchivementScr();

    std::string name;
    int32_t xu = 0;
    int32_t level = 0;
    int32_t levelPercen = 0;
    int32_t luong = 0;
    int32_t exp = 0;
    int32_t nextExp = 0;
    int32_t cup = 0;
    std::string rank;
    std::shared_ptr<mImage> imgClan;
};
