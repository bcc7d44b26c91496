#pragma once
// The mission list ("Nhiệm vụ"): one row of 65 pixels per mission with its name, a progress bar
// with the count reached over the count required, the reward and a tick or cross for completion.
// Selecting a completed mission offers "Nhận thưởng", which claims its reward; each answer brings
// the whole list again. The main menu makes the one instance (CCanvas::missionScreen) when it is
// missing; the dispatcher fills and shows it. Render thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "screen/CScreen.h"

class Command;
class Mission;

class MissionScreen : public CScreen {
public:
    static constexpr int32_t ROW_H = 65;
    static constexpr int32_t SELECT_COLOR = 0xFFD200;
    static constexpr int32_t BAND_COLOR = 0x157ABA;
    // Width of a progress bar's track.
    static constexpr int32_t BAR_W = 100;

    MissionScreen();

    // Replaces the list (each claim answer sends the whole list again); selection and scroll stay.
    void setMission(std::vector<std::shared_ptr<Mission>> list);
    // The mission of the selected row, or none.
    std::shared_ptr<Mission> getCurrMiss() const;
    // "Nhận thưởng" for a selected completed mission, else no centre command.
    void getCommand();
    // Claims the reward of `m`.
    void doClaim(const std::shared_ptr<Mission>& m);

    void moveCamera() override;
    void update() override;
    void paint(mGraphics& g) override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;

    std::vector<std::shared_ptr<Mission>> mission;
    int32_t cmdy = 0, cmtoY = 0, cmvy = 0, cmy = 0, cmyLim = 0;
    int32_t disY = ROW_H;
    int32_t pa = 0;
    int32_t selected = 0;
    bool trans = false;

private:
    // The row under a touch at height y (may lie outside the list).
    int32_t rowAt(int32_t y) const;
};
