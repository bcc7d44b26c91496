#pragma once
// The board list of one area: the boards (the tables where players gather for a battle), each with
// its mode icon, name, players, stake and a lock when it has a password. The rows slide in from the
// right; a tap selects a row and a second tap joins it, asking the password first when the board has
// one. One instance (CCanvas::boardListScr), made by the first board list. Render thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/CScreen.h"
#include "screen/KeypadNav.h"

class BoardInfo;
class mImage;

class BoardListScr : public CScreen, public KeypadNav {
public:
    using CScreen::show;

    static constexpr int32_t ROW_H = 40;
    // Content y of the first row.
    static constexpr int32_t LIST_TOP = 44;
    static constexpr int32_t TAP_SLOP = 8;

    // The boards of the current area; absent before any board list arrived.
    static std::optional<std::vector<std::shared_ptr<BoardInfo>>> boardList;
    // The board title the room screen shows.
    static std::string boardName;
    static int32_t selected;
    static int32_t cmdy, cmtoY, cmvy, cmy, cmyLim;
    // The list is shown; the rows are drawn.
    static bool isOpenBox;
    static bool isAllowPaintBoard;
    // Board mode icons (18 x 17 frames) and the password lock.
    static std::shared_ptr<mImage> imgMode;
    static std::shared_ptr<mImage> lock;

    static void setBoardList(std::vector<std::shared_ptr<BoardInfo>> list);
    // The title "Khu vực: " + the board's name, or its number when the name is empty.
    static void setBoardName(int32_t number, const std::string& name);

    BoardListScr();

    void paint(mGraphics& g) override;
    void update() override;
    void moveCamera() override;
    void show() override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;
    bool keypadNav(int direction) override;
    bool keypadOk() override { return false; }

    // Joins the selected board, asking its password first when it has one.
    void doJoinBoard();
    void input() {}

    // The area whose boards are listed.
    int8_t roomID = 0;
    // Slide-in offset of the rows.
    int32_t xList = 0;
    int32_t pa = 0;
    bool trans = false;

    static void reset();

private:
    static int32_t rowCount();
    // Sends the join with `password` and waits for the answer.
    void join(int8_t board, const std::string& password);
};
