#pragma once
// The area list of the lobby: areas grouped under type captions (command 6), or the zones of a
// search with their boards (command -28). It keeps the rows and captions the lobby messages fill,
// and draws nothing yet. The canvas holds its one instance (CCanvas::roomListScr2). Render thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/CScreen.h"

class RoomInfo;

class RoomListScr2 : public CScreen {
public:
    // Area type captions sent by the server (command 88); absent until they arrive.
    static std::optional<std::vector<std::string>> roomLevelText;

    // The caption of an area type: the server's when it has a non-empty one, else the built-in
    // caption of types 0 to 6, else "PHÒNG".
    static std::string roomTypeName(int32_t type);

    // Installs the rows (headers included) shown by the list.
    void setRoomList(std::vector<std::shared_ptr<RoomInfo>> list);
    // Renames every area row with that id.
    void changeName(int32_t areaId, const std::string& name);

    // True for the zoned list of a search (command -28), false for the typed list (command 6).
    bool isEmptyRoom = false;
    std::vector<std::shared_ptr<RoomInfo>> roomList;

    static void reset();
};
