#pragma once
// The aiming options and the angle guide: the stepped trajectory of the local player's shot at the
// preset power (what the shot would do in the current wind, drawn every frame of his turn), and
// the hit-point texts over the combatants. The options live in four one-byte records; the menu of
// the room and the pause menu switch them, the settings screen switches the guide.
//
// All class state; render thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPlayer;
class Command;
class IAction;
class mGraphics;

class KeGoc {
public:
    static constexpr int32_t BLUE = 0x0000FF;
    static constexpr int32_t RED = 0xFF0000;
    static constexpr int32_t YELLOW = 0xFFFF00;
    static constexpr int32_t GREEN = 0x00FF00;
    // With no frame count set, a path stops after this many steps whatever else happens (a beam
    // that never meets an end would otherwise loop forever).
    static constexpr int32_t MAX_STEPS = 4000;

    static bool enabled;
    static int32_t frames;
    static int32_t frame2;
    static bool hpText;
    static bool loaded;

    static void load();
    static void save();
    static bool isOn();
    static void set(bool on);
    static void setFrames(int32_t n);
    static void setFrame2(int32_t n);
    static std::string label();
    static std::string framesText();
    static bool hpTextOn();
    static std::string hpString(int64_t hp, int64_t maxHp);
    // The options menu's rows; `close` runs first in every row's action (may be null).
    static std::vector<std::shared_ptr<Command>> menu(bool upper, std::shared_ptr<IAction> close);
    static void askFrames();
    static void askFrame2();
    // Parses a typed frame count: the first "-?[0-9]+" (over 6 digits: 999999, or -1 when
    // negative); false when there is none.
    static bool parseFrames(const std::string& text, int32_t& out);
    // Parses a typed second frame: its digits (over 6: 999999); false when there are none.
    static bool parseFrame2(const std::string& text, int32_t& out);

    // Draws the guide for the player (the local player on his turn).
    static void paint(mGraphics& g, const CPlayer& player);

    // One guide path as drawn: the segments from point to point, in order, and the numbers
    // written (kinds 6 and 8). Tests and the benchmark read the steps without drawing.
    struct Step {
        int32_t x0, y0, x1, y1;
        int32_t colour;
    };
    struct Label {
        int32_t number, x, y;
        bool highlighted;
    };
    struct Plot {
        std::vector<Step> steps;
        std::vector<Label> labels;
    };
    // The guide's whole plot for a player at (x, y) aiming `angle` with the gun and item given.
    static Plot plot(int32_t x, int32_t y, int32_t angle, int32_t gun, bool usedItem, int32_t item);

    static void resetAll();

private:
    static void path(Plot& out, int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t wx, int32_t wy, int32_t g,
                     int32_t colour, int32_t kind, int32_t px, int32_t py, int32_t angle);
};
