#pragma once
// The board list of an area. It keeps the list and the title the lobby messages set, and draws
// nothing yet. The canvas holds its one instance (CCanvas::boardListScr). Render thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/CScreen.h"

class BoardInfo;

class BoardListScr : public CScreen {
public:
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
