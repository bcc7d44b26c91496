#pragma once
// The achievements page ("THÀNH TÍCH"): the player's own name with the clan icon, cups, rank text,
// money, level and experience bar. The player-information answer fills its fields; the canvas
// holds its one instance (CCanvas::archScreen). Render thread.

#include <cstdint>
#include <memory>
#include <string>

#include "screen/CScreen.h"

class mImage;

class ArchivementScr : public CScreen {
public:
    // Width of the experience bar's track.
    static constexpr int32_t BAR_W = 100;

    ArchivementScr();

    void paint(mGraphics& g) override;

    std::shared_ptr<mImage> imgClan;
    std::string name;
    std::string rank;
    int32_t cup = 0;
    int32_t exp = 0;
    int32_t level = 0;
    int32_t levelPercen = 0;
    int32_t luong = 0;
    int32_t nextExp = 0;
    int32_t xu = 0;
};
