#pragma once
// The board list of an area. Stand-in: only the list and the title the lobby messages set; the
// lobby screens' subsystem completes the class (drawing, scrolling, joining). Until the canvas holds
// it, its one instance lives in `instance`. Render thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/CScreen.h"

class BoardInfo;

class BoardListScr : public CScreen {
public:
    // The one board list (CCanvas.boardListScr once the canvas holds it); absent until first needed.
    static std::shared_ptr<BoardListScr> instance;
    // The boards of the current area; absent before any board list arrived.
    static std::optional<std::vector<std::shared_ptr<BoardInfo>>> boardList;
    // The title: the board number followed by its name when it has one.
    static std::string title;

    static void setBoardList(std::vector<std::shared_ptr<BoardInfo>> list);
    static void setBoardName(int32_t board, const std::string& name);

    // The area whose boards are listed.
    int8_t roomID = 0;

    static void reset();
};
