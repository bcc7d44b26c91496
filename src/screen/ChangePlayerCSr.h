#pragma once
// The character screen: the ten character classes, to choose an owned one or buy a locked one. It
// keeps the per-class ownership and prices of the login answer, the power and number tables of the
// game configuration, and the calls of the server's answers, and shows only its title yet. The
// canvas holds its one instance (CCanvas::changePScr). Render thread.

#include <array>
#include <cstdint>
#include <vector>

#include "screen/StandInScreen.h"

class ChangePlayerCSr : public StandInScreen {
public:
    // Per character: owned (1) or not, and the prices in xu and luong.
    static std::array<int8_t, 10> isUnlock;
    static std::array<int32_t, 10> gunXu;
    static std::array<int32_t, 10> gunLuong;
    // Per character, the power and number tables the game configuration installs.
    static std::vector<int8_t> power;
    static std::vector<int8_t> number;

    ChangePlayerCSr();

    // The own class changed (the screen follows it); a class was bought (the centre command is
    // rebuilt).
    void onChangeGun() { ++gunChanges; }
    void doChangePlayer() { ++commandRebuilds; }
    int gunChanges = 0;
    int commandRebuilds = 0;

    static void reset();
};
