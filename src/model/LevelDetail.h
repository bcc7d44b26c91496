#pragma once
// A player's level, progress and experience figures. Every PlayerInfo holds one, created empty; no
// message fills it. Render thread.

#include <cstdint>

class LevelDetail {
public:
    int32_t lv = 0;
    int32_t expRemain = 0;
    int32_t expRequire = 0;
    int32_t percent = 0;
};
