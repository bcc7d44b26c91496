#include "screen/MoneyScr.h"

std::string MoneyScr::url_Nap;

void MoneyScr::reset() {
    url_Nap.clear();
}
