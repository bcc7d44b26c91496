#pragma once
// The gift boxes after a battle: twelve closed boxes in rows of four under the offer's text and
// countdown. The player selects a box (a tap, a quick second tap opens it) and opens it with
// "Chọn"; the server sends its content, which shakes a moment and then shows. "Xong" tells the
// server the player is done; the server then reveals every box and "Thoát" leads back to the screen
// the boxes were shown over (the room), or to the area list.
//
// Driven by the server's gift messages through the dispatcher. The canvas holds its one instance
// (CCanvas::luckyGifrScreen). Render thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screen/CScreen.h"

class CTime;
class LuckyGift;

class LuckyGifrScreen : public CScreen {
public:
    static constexpr int32_t BOXES = 12;
    // Boxes per row.
    static constexpr int32_t LINE = 4;
    // Update steps after a "Chọn" during which further presses do nothing.
    static constexpr int32_t PICK_COOLDOWN = 20;
    // The colour of the square behind the selected box.
    static constexpr int32_t SELECT_COLOR = 0x337DFF;

    // The offer's text lines and its countdown.
    static std::vector<std::string> info;
    static std::unique_ptr<CTime> time;
    static void reset();

    LuckyGifrScreen();
    ~LuckyGifrScreen() override;

    // The offer starts: its text wrapped into `info`, a countdown of `seconds`, pick mode; shows.
    void start(int32_t seconds, const std::string& text);
    // Every box is revealed: result mode; shows.
    void showAll();
    // (Re)builds the screen for the current mode and makes it current.
    void show() override;
    using CScreen::show;

    // Puts a prize into the box its id names; false (and nothing stored) for an id outside 0..11.
    bool setGiftByItemID(std::shared_ptr<LuckyGift> gift);
    // The prize of box `box`, or none.
    std::shared_ptr<LuckyGift> getGiftByItemID(int32_t box) const;
    // Marks box `box` opened (the server revealed it).
    void markOpened(int32_t box);

    // "Chọn", "Xong" and "Thoát".
    void doSelect();
    void doDone();
    void doExit();
    // The box index a touch at (px, py) names (may lie outside 0..11).
    int32_t boxAt(int32_t px, int32_t py) const;

    void update() override;
    void paint(mGraphics& g) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;

    std::array<std::shared_ptr<LuckyGift>, BOXES> gifts;
    // Box pitch and the centre of the first box.
    int32_t disW = 50;
    int32_t x = 0, y = 0;
    int32_t select = 0;
    int32_t xSelect = 0, ySelect = 0;
    // -1 marks a box already opened.
    std::array<int32_t, BOXES> giftDelete{};
    // Result mode: every content revealed, only "Thoát".
    bool isShow = false;
    // The pick cooldown.
    bool isDem = false;
    int32_t dem = 0;

private:
    std::shared_ptr<Command> cmdSelect, cmdDone, cmdExit;
};
