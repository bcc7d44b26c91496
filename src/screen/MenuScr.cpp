#include "screen/MenuScr.h"

std::string MenuScr::suKienStr;
std::string MenuScr::linkWapStr;
std::string MenuScr::linkTeam;
std::string MenuScr::gameContent;
std::string MenuScr::gameLink;

bool MenuScr::isTraining = false;

void MenuScr::reset() {
    isTraining = false;
    suKienStr.clear();
    linkWapStr.clear();
    linkTeam.clear();
    gameContent.clear();
    gameLink.clear();
}
