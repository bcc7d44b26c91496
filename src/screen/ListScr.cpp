#include "screen/ListScr.h"

#include "model/PlayerInfo.h"

void ListScr::setList(int32_t kind, std::vector<std::shared_ptr<PlayerInfo>> players) {
    type = kind;
    list = std::move(players);
}

void ListScr::setInviteList(int32_t kind, std::vector<std::shared_ptr<PlayerInfo>> players) {
    setList(kind, std::move(players));
}

void ListScr::reset() {
    instance.reset();
}
