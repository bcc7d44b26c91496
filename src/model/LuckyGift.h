#pragma once
// One prize box of the lucky-gift screen: a shaking closed box until the server's prize has arrived
// and its image (if any) is ready, then the prize shown for good. Owned by the gift screen
// (std::shared_ptr); render thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class mGraphics;
class mImage;

class LuckyGift {
public:
    // Prize kinds: 0 and 1 text only, 2 an image prize, 3 a battle item.
    static constexpr int32_t TYPE_IMAGE = 2;
    static constexpr int32_t TYPE_ITEM = 3;
    // Ticks a box shakes at least before it opens.
    static constexpr int32_t OPEN_TICKS = 16;

    // Starts at a random position of the shake.
    LuckyGift();

    int32_t id = 0;
    std::string info;
    std::shared_ptr<mImage> icon;
    int32_t num = 0;
    int32_t type = 0;
    int32_t itemID = -1;
    int32_t luckyCode = 0;
    int32_t tCount = 0;
    int32_t index = 0;
    bool isWait = false;
    bool isServerSend = false;
    bool isShow = false;
    std::array<int32_t, 10> dx = {-2, 2, -2, 2, -2, 2, 0, 0, 0, 0};
    // Position of the last drawing.
    int32_t x = 0;
    int32_t y = 0;

    // The prize image from the first `len` bytes of `data`.
    void setIcon(const std::vector<uint8_t>& data, int32_t len);
    // Draws the prize (when shown) or the shaking closed box centred at (x, y).
    void paint(mGraphics& g, int32_t x, int32_t y);
    // One tick of a waiting box: shake, and open once the prize may be shown.
    void update();
};
