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
    // Draws the prize (when shown) or the shaking closed box centred at (x, y). With `cellW`, the
    // distance between neighbouring boxes, a prize text wider than its box's cell breaks at its
    // spaces into lines one under the other, each kept inside the cell, so that the texts of
    // neighbouring boxes never run into each other; 0 draws the text on one line as it is.
    void paint(mGraphics& g, int32_t x, int32_t y, int32_t cellW = 0);
    // The lines `text` takes in a cell `room` pixels wide: broken at spaces, each as long as fits
    // (a single word wider than the room keeps a line of its own).
    static std::vector<std::string> labelLines(const std::string& text, int32_t room);
    // One tick of a waiting box: shake, and open once the prize may be shown.
    void update();

private:
    // The prize text, its first line's top at `top` and centred on `cx` as far as the cell allows.
    void paintInfo(mGraphics& g, int32_t cx, int32_t top, int32_t cellW) const;
};
