#include "screen/RoomListScr2.h"

#include <array>

#include "model/RoomInfo.h"

std::optional<std::vector<std::string>> RoomListScr2::roomLevelText;

std::string RoomListScr2::roomTypeName(int32_t type) {
    if (roomLevelText && type >= 0 && static_cast<size_t>(type) < roomLevelText->size() &&
        !(*roomLevelText)[type].empty())
        return (*roomLevelText)[type];
    static const std::array<const char*, 7> builtIn = {
        "PHÒNG SƠ CẤP", "PHÒNG TRUNG CẤP", "PHÒNG VIP",     "PHÒNG KHÔNG ITEM",
        "PHÒNG TỰ DO",  "PHÒNG ĐẤU TRÙM",  "PHÒNG ĐẤU ĐỘI",
    };
    if (type >= 0 && static_cast<size_t>(type) < builtIn.size()) return builtIn[type];
    return "PHÒNG";
}

void RoomListScr2::setRoomList(std::vector<std::shared_ptr<RoomInfo>> list) {
    roomList = std::move(list);
}

void RoomListScr2::changeName(int32_t areaId, const std::string& name) {
    for (const auto& room : roomList) {
        if (room->id == areaId && areaId != -1) room->name = name;
    }
}

void RoomListScr2::reset() {
    roomLevelText.reset();
}
