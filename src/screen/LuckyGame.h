#pragma once
// The lucky wheel. The player charges a power bar by holding a finger on the wheel (or the fire
// key), or picks "Quay" and confirms; the stake (1000 xu or 1 lượng) is paid and the server draws
// one of ten prizes. The wheel then spins up, runs at full speed while the charged power lasts,
// waits for the drawn prize's landing window and decelerates so that it comes to rest, 2880 degrees
// later, with that prize under the needle; the result is shown and the held server messages are let
// through again. Only the labels turn: the wheel's picture is a still ring.
//
// Charging by touch counts only a finger that went down on the wheel's area; charging by key (the
// keypad's OK, Enter or Space on a desktop, held) runs as long as the fire key is held, and letting
// it go spins as lifting the finger does.
//
// The canvas holds its one instance (CCanvas::luckyGame); the main menu shows it. Render thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screen/CScreen.h"
#include "screen/KeypadNav.h"

class Command;
class FrameImage;

class LuckyGame : public CScreen, public KeypadNav {
public:
    // One prize of the wheel: 0 a battle item (id is its kind), 1 xu, 2 experience, 3 nothing.
    struct Gift {
        Gift(int8_t type, int8_t id, int32_t n);
        // The label on the wheel, centred at (x, y) in the border font (none for "nothing").
        void paintGift(mGraphics& g, int32_t x, int32_t y) const;
        int8_t type;
        int8_t id;
        int32_t n;
        // The text shown as the result.
        std::string info;
    };

    // The stakes: 1000 xu or 1 lượng.
    static constexpr int32_t XU_STAKE = 1000;
    static constexpr int32_t LUONG_STAKE = 1;
    static constexpr int32_t MAX_POWER = 200;
    // The least charged power that spins the wheel when the finger lifts.
    static constexpr int32_t MIN_POWER = 21;
    static constexpr int32_t SECTORS = 10;
    // Degrees turned after the window was hit: the deceleration (15 steps at each speed from 19
    // down to 1) and the creep.
    static constexpr int32_t DECELERATION = 2850;
    static constexpr int32_t CREEP = 30;

    // The wheel's pictures, loaded once (asynchronously) when the first wheel is made.
    static std::shared_ptr<mImage> vong, kim, vong_tron;
    static std::shared_ptr<FrameImage> s_frBar;
    static void loadImages();
    static void reset();

    LuckyGame();

    // The stake back to 1000 xu; the wheel becomes current with `previous` to return to.
    void show(std::shared_ptr<CScreen> previous) override;
    using CScreen::show;

    // A draw arrived: its ten prizes in wire order and the index of the winning one. A draw that
    // is not ten prizes or names no sector of them is refused (false) and nothing spins. While the
    // wheel is not the current screen (the player left it before the answer) the result is shown
    // at once instead of a spin, and false is returned: nothing would release held messages.
    bool getGifts(std::vector<Gift> prizes, int32_t point);
    // The confirmation of "Quay": yes pays `stake` and asks for a draw.
    void doQuaySo(int32_t stake);

    // Charging: one hold notification, and the finger lifted (or the fire key let go).
    void holdFire();
    void releaseFire();
    // The player can pay the current stake.
    bool canPay() const;
    // The rotation the wheel is drawn at: 360 off once it passes 360.
    void normaliseDegree();
    // The needle's tick test: a prize border is just passing it.
    void checkNeedle();
    // The spin is under way (from the draw until the result).
    bool isSpinning() const { return ready || start || stop; }

    void update() override;
    void mainLoop() override;
    void paint(mGraphics& g) override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerHold(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;

    // The keypad: arrows and a plain OK do nothing here; OK is the fire key held while the wheel
    // is idle.
    bool keypadNav(int direction) override;
    bool keypadOk() override;
    bool keypadHoldsOk() override;

    // Layout: the 170 × 170 wheel area.
    int32_t x = 0, y = 0;
    int32_t wheelW = 170, wheelH = 170, r = 85;
    // Start of each prize's landing window.
    static constexpr std::array<int32_t, SECTORS> p = {239, 203, 167, 131, 95, 59, 23, 0, 311, 275};
    int32_t money = XU_STAKE;
    std::vector<Gift> gifts;
    int32_t point = 0;
    int32_t power = 0;
    int32_t degree = 0;
    int32_t count = 0;
    int32_t d = 0;
    int32_t g = 0;
    int32_t t = 0;
    int32_t min = 0, max = 0;
    int32_t stopAngle = 0;
    // Needle angles and their rest values.
    int32_t hdegree1 = 250, hdegree2 = 290, hdegree3 = 270;
    bool ready = false, start = false, stop = false, hit = false;
    bool isHoldFire = false;
    // The finger now down went down on the wheel's area (only such a finger charges); the fire key
    // has been charging.
    bool pressedOnWheel = false;
    bool keyCharging = false;
    // A draw was asked for and its result not yet acknowledged: no charging, no second request.
    bool _quay = false;
    std::shared_ptr<Command> cmdStart, cmdMoneyLvl, cmdBack;

private:
    // Pays the stake on the server: one request at a time, only with the money for it.
    bool sendStake();
    void setIdleCommands(bool withStart);
    void finishSpin();
    // The landing window of the drawn prize holds the current rotation.
    bool inWindow() const;
    // The charging area: the screen above the command bar.
    bool inChargeArea(int32_t px, int32_t py) const;
};
