#pragma once
// The area list of the lobby: the server's areas grouped under one caption row per area type
// (command 6), or the result of a search for free boards, one group per area with a row that creates
// a board and a row per free board (command -28). Entering an area asks for its boards; entering a
// search row joins that board. The menu refreshes the list or searches by area and board number.
// One instance (CCanvas::roomListScr2). Render thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/CScreen.h"
#include "screen/KeypadNav.h"

class Command;
class RoomInfo;
class mImage;

class RoomListScr2 : public CScreen, public KeypadNav {
public:
    using CScreen::show;

    static constexpr int32_t CAPTION_H = 43;
    static constexpr int32_t ROW_H = 40;
    // A release this close to its press (in x and in y) is a tap.
    static constexpr int32_t TAP_SLOP = 8;

    // Area type captions sent by the server (command 88); absent until they arrive.
    static std::optional<std::vector<std::string>> roomLevelText;
    // The menu row that asks for an area and a board number.
    static std::shared_ptr<Command> findRoom;
    // Area-type icons (12 x 14 frames) and the caption rows' tile.
    static std::shared_ptr<mImage> imgIcon;
    static std::shared_ptr<mImage> imgTrs;

    // The caption of an area type: the server's when it has a non-empty one, else the built-in
    // caption of types 0 to 6, else "PHÒNG".
    static std::string roomTypeName(int32_t type);

    RoomListScr2();

    // Installs the rows (captions included) and places the selection and the scroll.
    void setRoomList(std::vector<std::shared_ptr<RoomInfo>> list);
    // Renames the first area row with that id.
    void changeName(int32_t areaId, const std::string& name);
    // Enters the selected row: an area's board list, or a board of the search list.
    void doSelectRoom();

    void paint(mGraphics& g) override;
    void update() override;
    void mainLoop() override;
    void moveCamera() override;
    void show() override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;
    bool keypadNav(int direction) override;
    bool keypadOk() override { return false; }

    // Row geometry: the height of row i, the top of row n, the row at content y (-1 for none), the
    // first area row, and the scroll that centres row i.
    int32_t rowHeight(int32_t i) const;
    int32_t rowTop(int32_t n) const;
    int32_t rowAt(int32_t y) const;
    int32_t firstRoomRow() const;
    int32_t scrollFor(int32_t i) const;

    // The search prompts: the area number, then the board number; sends the search.
    static void askAreaNumber();

    std::vector<std::shared_ptr<RoomInfo>> roomList;
    int32_t cmdy = 0, cmtoY = 0, cmvy = 0, cmy = 0, cmyLim = 0;
    int32_t pa = 0;
    int32_t selected = 0;
    // True for the search list (command -28), false for the area list (command 6).
    bool isEmptyRoom = false;
    bool trans = false;

    static void reset();

private:
    bool isCaption(int32_t i) const;
    // The visible list height: the screen less 70.
    static int32_t viewH();
};
