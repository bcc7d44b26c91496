#include "screen/MenuScr.h"

std::string MenuScr::suKienStr;
std::string MenuScr::linkWapStr;
std::string MenuScr::linkTeam;
std::string MenuScr::gameContent;
std::string MenuScr::gameLink;

std::vector<std::string> MenuScr::menuString;
int8_t MenuScr::MENU_SUKIEN = -1;
int8_t MenuScr::MENU_QUANGCAO = -1;
int32_t MenuScr::curMenuLevel = 0;
int32_t MenuScr::curMenuSelect = 0;
int32_t MenuScr::curSubMenuSelect = 0;

bool MenuScr::isTraining = false;

void MenuScr::getIdMenu(int32_t type) {
    curMenuLevel = curMenuSelect = curSubMenuSelect = 0;
    if (type != 0 && type != 1) return;
    // Row 2 holds the event or the advertised game; each build keeps only its own entry there.
    MENU_SUKIEN = type == 0 ? 2 : -1;
    MENU_QUANGCAO = type == 1 ? 2 : -1;
    menuString = {"BẮT ĐẦU", "CỬA HÀNG", type == 0 ? "SỰ KIỆN" : "", "NẠP TIỀN", "BIỆT ĐỘI", "XEM THÔNG TIN",
                  "CẤU HÌNH"};
}

void MenuScr::reset() {
    menuString.clear();
    MENU_SUKIEN = MENU_QUANGCAO = -1;
    curMenuLevel = curMenuSelect = curSubMenuSelect = 0;
    isTraining = false;
    suKienStr.clear();
    linkWapStr.clear();
    linkTeam.clear();
    gameContent.clear();
    gameLink.clear();
}
