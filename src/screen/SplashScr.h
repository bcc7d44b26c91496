#pragma once
// The first screen of every run: the game's logo opening on a sky-blue field, held for about fifty
// logic steps, closing again, after which the server list is shown (at the 56th step). It has no
// command bar. Built and shown by the canvas at start; released by the login screen. Render thread
// only.

#include <cstdint>

#include "screen/CScreen.h"

class SplashScr : public CScreen {
public:
    static constexpr int32_t BACKGROUND = 0x77D2FF;
    // The logo strip: four frames of 71 × 51 stacked vertically.
    static constexpr int32_t LOGO_W = 71;
    static constexpr int32_t LOGO_H = 51;
    static constexpr int32_t LAST_FRAME = 3;
    // The step at which the server list is shown, and the last step before the logo closes.
    static constexpr int32_t SHOW_LIST_AT = 55;
    static constexpr int32_t CLOSE_AFTER = 49;

    SplashScr();

    void paint(mGraphics& g) override;
    void update() override;
    void show() override;

    // The logo frame shown (0..3), the step counter, whether the logo shows, and whether the first
    // logic step is still to come.
    int32_t frame = 0;
    int32_t i = 0;
    bool isPaint = false;
    bool loadScreen = true;
};
