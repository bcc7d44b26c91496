#pragma once
// The top-up screen ("NẠP TIỀN"): the top-up options the server offers, one row each. It keeps the
// rows and the web top-up address, and shows only its title yet. The canvas holds its one instance
// (CCanvas::moneyScr). Render thread.

#include <memory>
#include <string>
#include <vector>

#include "screen/StandInScreen.h"

class MoneyInfo;

class MoneyScr : public StandInScreen {
public:
    // The address of the web top-up.
    static std::string url_Nap;

    MoneyScr();

    // Installs the options of the server's answer, in wire order.
    void setAvatarList(std::vector<std::shared_ptr<MoneyInfo>> list);

    std::vector<std::shared_ptr<MoneyInfo>> rows;

    static void reset();
};
