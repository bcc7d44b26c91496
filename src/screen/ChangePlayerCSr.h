#pragma once
// The character (gun) screen. It keeps the per-character ownership and prices the login answer
// fills and the per-character power and number tables of the game configuration, and draws nothing
// yet. Render thread.

#include <array>
#include <cstdint>
#include <vector>

class ChangePlayerCSr {
public:
    // Per character: owned (1) or not, and the prices in xu and luong.
    static std::array<int8_t, 10> isUnlock;
    static std::array<int32_t, 10> gunXu;
    static std::array<int32_t, 10> gunLuong;
    // Per character, the power and number tables the game configuration installs.
    static std::vector<int8_t> power;
    static std::vector<int8_t> number;

    static void reset();
};
