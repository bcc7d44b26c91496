#pragma once
// The private-message screen. It keeps its opening, which the unread-message badge calls, and draws
// nothing yet. Render thread.

#include <memory>

#include "screen/CScreen.h"

class MsgScreen : public CScreen {
public:
    using CScreen::show;
    // Opens the inbox, to return to `previous`: every popup disappears and the unread count is 0.
    void show(std::shared_ptr<CScreen> previous) override;

    // The screen to return to.
    std::shared_ptr<CScreen> back;
};
