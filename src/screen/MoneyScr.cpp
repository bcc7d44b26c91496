#include "screen/MoneyScr.h"

#include <utility>

#include "model/Language.h"
#include "model/MoneyInfo.h"

std::string MoneyScr::url_Nap;

MoneyScr::MoneyScr() : StandInScreen(Language::charge()) {}

void MoneyScr::setAvatarList(std::vector<std::shared_ptr<MoneyInfo>> list) {
    rows = std::move(list);
}

void MoneyScr::reset() {
    url_Nap.clear();
}
