#include "screen/MenuScr.h"

std::string MenuScr::suKienStr;
std::string MenuScr::linkWapStr;
std::string MenuScr::linkTeam;
std::string MenuScr::gameContent;
std::string MenuScr::gameLink;

void MenuScr::reset() {
    suKienStr.clear();
    linkWapStr.clear();
    linkTeam.clear();
    gameContent.clear();
    gameLink.clear();
}
