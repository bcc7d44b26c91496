#pragma once
// The map choice of a room: a grid of map thumbnails with the selected map's number and name on a
// bar at the top. The room's owner opens it from the room screen and picks the map of the next
// battle, which goes to the server (command 75); the answer returns to the room. In a boss room only
// the boss maps (the last ones of the map list) are offered. One instance (CCanvas::roomListScr),
// made by the room screen; every show lays the grid out anew. Render thread.

#include <cstdint>

#include "screen/CScreen.h"
#include "screen/KeypadNav.h"

class RoomListScr : public CScreen, public KeypadNav {
public:
    using CScreen::show;

    // Thumbnail box size, cell pitch across and down.
    static constexpr int32_t imgMapIW = 80;
    static constexpr int32_t imgMapIH = 50;
    static constexpr int32_t CELL_W = 90;
    static constexpr int32_t CELL_H = 57;

    // The selected map among the shown maps.
    static int32_t curMapIndex;

    RoomListScr();

    // Lays the grid out for the screen and the map list, and selects the middle map.
    void init();
    void show() override;
    void paint(mGraphics& g) override;
    void update() override {}
    void mainLoop() override;
    void moveCamera() override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;
    bool keypadNav(int direction) override;
    bool keypadOk() override { return false; }

    // Sends the selected map (command 75) and waits for the room's answer.
    void doSelect();
    // Aims the scroll at the selected map's grid row.
    void setCamY();
    // The map-list position of shown index i.
    int32_t mapPosition(int32_t i) const;

    int32_t NUMB = 0;
    int32_t cmdy = 0, cmtoY = 0, cmvy = 0, cmy = 0, cmyLim = 0;
    int32_t defX = 0;
    int32_t dis = 0;
    int32_t nBoardPerLine = 1;
    int32_t numH = 0;
    int32_t pa = 0;
    int32_t speed = 1;
    // Show only the boss maps; the room sets it before showing.
    bool isBoss = false;
    bool trans = false;

    static void reset() { curMapIndex = 0; }

private:
    // Map positions before the first shown map.
    int32_t offset() const;
};
