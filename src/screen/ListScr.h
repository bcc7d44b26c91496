#pragma once
// The player list screen shared by rankings (kind 1), friends (2), invitations (3) and clan members
// (5). Stand-in: only the list, its kind and the page the game-logic callbacks install; the account
// screens' subsystem completes the class. Until the canvas holds it, its one instance lives in
// `instance`. Render thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screen/CScreen.h"

class PlayerInfo;

class ListScr : public CScreen {
public:
    // The one list screen (CCanvas.listScr once the canvas holds it); absent until first needed.
    static std::shared_ptr<ListScr> instance;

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
