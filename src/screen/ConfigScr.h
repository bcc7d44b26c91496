#pragma once
// The settings screen, opened from the main menu: six rows (sound volume, vibration strength,
// image quality, terrain drawing, match speed, angle guide) over the menu sky. The player moves a
// selection over them and steps the selected value left or right; every change is applied and
// stored in the record store at once, and "OK" returns to the main menu.
//
// Built on first use and kept in CCanvas::configScr. Its class set-up, at the first use of the
// class, makes sure the sound and vibration records exist and hands the sound setting to the sound
// layer; the quality names are shared with the login screen's first-run question. Render thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screen/CScreen.h"
#include "screen/KeypadNav.h"

class mImage;

class ConfigScr : public CScreen, public KeypadNav {
public:
    static constexpr int32_t ROWS = 6;
    static constexpr int32_t ROW_H = 33;
    static constexpr int32_t ROW_SPEED = 4;
    static constexpr int32_t ROW_AIM = 5;
    // Records of the settings this screen owns.
    static constexpr const char* SOUND_RECORD = "sound";
    static constexpr const char* VIBRATE_RECORD = "vibrate";
    static constexpr const char* GRAPHIC_RECORD = "Graphic";
    static constexpr const char* DRAW_RGB_RECORD = "drawRGB";

    // The vibration setting 0..10 (read when someone joins the room).
    static int32_t vibrate;
    // "Cao", "Vừa", "Thấp": the names of the graphics levels 0, 1, 2.
    static std::vector<std::string> graphicText;
    // The filled and the empty step of the sound and vibration rows.
    static std::array<std::shared_ptr<mImage>, 2> imgTick;

    ConfigScr();

    void show() override;
    void update() override;
    void paint(mGraphics& g) override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;
    // Up and down move the selection (wrapping over the six rows), left steps the value down and
    // any other direction up.
    bool keypadNav(int direction) override;
    bool keypadOk() override { return false; }

    // The value shown in text form by rows 2 to 5 ("" for the step rows 0 and 1).
    std::string valueText(int32_t row) const;
    // The y of the first row.
    static int32_t top();
    // The name of a graphics level, "" outside 0..2.
    static std::string graphicName(int32_t level);

    // The class set-up (once; every constructor runs it).
    static void initClass();
    static void reset();

    // The selected row 0..5.
    int32_t selected = 0;
    // The sound step 0..10 and the vibration step 0..10 of rows 0 and 1.
    std::array<int32_t, 2> level{0, 0};
    // Row 3: the terrain is drawn from its pixels.
    bool curDrawRGBType = false;

private:
    // Dark ink of the selection marks' outline.
    static constexpr int32_t MARKER_INK = 0x10203A;
    // One selection mark with its left edge at x and its top at y + 2, pointing right or left.
    static void paintMarker(mGraphics& g, int32_t x, int32_t y, bool pointsRight);
    // Steps the selected row by d (-1 or +1).
    void change(int32_t d);
    // Stores and applies rows 2 and 3 and rebuilds the battle background for them.
    void saveGraphicAndDrawRGB_RMS();

    static bool classReady_;
};
