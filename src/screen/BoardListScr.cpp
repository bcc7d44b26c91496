#include "screen/BoardListScr.h"

#include "model/BoardInfo.h"

std::optional<std::vector<std::shared_ptr<BoardInfo>>> BoardListScr::boardList;
std::string BoardListScr::title;

void BoardListScr::setBoardList(std::vector<std::shared_ptr<BoardInfo>> list) {
    boardList = std::move(list);
}

void BoardListScr::setBoardName(int32_t board, const std::string& name) {
    title = name.empty() ? std::to_string(board) : std::to_string(board) + " " + name;
}

void BoardListScr::reset() {
    boardList.reset();
    title.clear();
}
