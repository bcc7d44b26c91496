#pragma once
// The sky behind the menu screens: a sun, four clouds drifting to the right and, on the login forms
// and the main menu, two small balloons. The state is class-wide and shared by every screen that
// shows a sky, so the clouds go on drifting without a jump when the player moves from one menu
// screen to the next. Screens step it from their logic step (the drift is in pixels per logic
// step) and draw it right after the menu background and before their own content.
//
// Two pictures: the plain sky (sun at the top left, three clouds) of the settings and list screens,
// and the balloon sky (sun at the top right, four clouds, two balloons) of the login forms and the
// main menu. The start positions are taken from the canvas size when the class is first used.
// Render thread only.

#include <array>
#include <cstdint>
#include <memory>

class mGraphics;
class mImage;

class Cloud {
public:
    Cloud() = delete;

    // Moves the four clouds; a cloud that passed the right edge comes back just outside the left.
    static void updateCloud();
    // Moves the two balloons (login screen and main menu only).
    static void balloonUpdate();
    // The plain sky: the sun at (30, 40) and clouds 2, 1, 0.
    static void paintCloud(mGraphics& g);
    // The balloon sky: sun at the top right, clouds, the balloons, and cloud 0 in front of them.
    static void paintBalloonWithCloud(mGraphics& g);

    static std::array<int32_t, 4> xCloud;
    static std::array<int32_t, 4> yCloud;
    static std::array<int32_t, 4> dxCloud;
    static int32_t xB1;
    static int32_t xB2;
    static std::shared_ptr<mImage> imgSun;
    static std::array<std::shared_ptr<mImage>, 3> imgCloud;

    // Takes the start positions and the images, once (every operation calls it first).
    static void init();
    // Back to "not used yet" (game reset, tests).
    static void reset();

private:
    static bool ready_;
};
