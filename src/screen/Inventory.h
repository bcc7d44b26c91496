#pragma once
// The bag ("Rương đồ"): every owned piece and material, to combine or sell. It keeps the server's
// confirmation questions and the calls of the inventory updates, and shows only its title yet. The
// canvas holds its one instance (CCanvas::inventory). Render thread.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "screen/StandInScreen.h"

class Inventory : public StandInScreen {
public:
    Inventory();

    // Refreshes the detail text of the selected entry (counted, so that tests see the calls).
    virtual void getDetail() { ++detailRefreshes; }
    // The server asks to confirm a sale (104) or a combination (17).
    void requestServer(std::string text);
    void combineYesNo(std::string text);
    // An inventory update took `count` of entry `key` away.
    void removeEquip(int32_t key, int32_t count);
    // The marks of the bag's entries are cleared after an inventory update.
    void unSelectEquip() { ++unselects; }

    int detailRefreshes = 0;
    int unselects = 0;
    // The last questions asked, and the removals in order (key, count).
    std::string saleQuestion;
    std::string combineQuestion;
    std::vector<std::pair<int32_t, int32_t>> removed;
};
