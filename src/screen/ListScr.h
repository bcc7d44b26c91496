#pragma once
// The player list screen shared by rankings (kind 1), friends (2), invitations (3) and clan members
// (5). It keeps the list, its kind and the page the game-logic callbacks install, and draws nothing
// yet. The canvas holds its one instance. Render thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "screen/CScreen.h"

class PlayerInfo;

class ListScr : public CScreen {
public:
    // The canvas's one list screen (CCanvas::listScr), by the name the message handlers use.
    static inline std::shared_ptr<ListScr>& instance = CCanvas::listScr;

    void setList(int32_t kind, std::vector<std::shared_ptr<PlayerInfo>> players);
    void setInviteList(int32_t kind, std::vector<std::shared_ptr<PlayerInfo>> players);

    int32_t type = 0;
    std::vector<std::shared_ptr<PlayerInfo>> list;
    int32_t page = 0;
    // The title of a ranking page.
    std::string typeList;
    bool isVorq2 = false;

    static void reset();
};
