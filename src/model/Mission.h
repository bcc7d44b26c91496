#pragma once
// A mission: id, level, name, reward, required and current counts and its completion. Owned by the
// mission list (std::shared_ptr); render thread.

#include <cstdint>
#include <string>

class Mission {
public:
    int32_t id = 0;
    std::string name;
    std::string reward;
    // Count required and current count.
    int32_t require = 0;
    int32_t have = 0;
    int32_t level = 0;
    bool isComplete = false;
    bool isGetReward = false;
};
