#pragma once
// The unread-message badge in the top right corner: the number of private messages received, over
// the battle screen's letter image. The chat callback counts a message and shows it; screens hide
// it; a tap on it opens the message screen. The canvas's instance is CCanvas::msgPopup, and the
// canvas draws only the first badge of its popup list, above every other popup. Render thread only.

#include <array>
#include <cstdint>
#include <memory>

#include "model/Popup.h"

class mImage;

class MsgPopup : public Popup {
public:
    MsgPopup();

    void paint(mGraphics& g) override;
    // A release on the badge opens the message screen, which returns to the current screen.
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;

    // The badge's box.
    static int32_t boxX();
    static constexpr int32_t BOX_Y = 5;
    static constexpr int32_t BOX_W = 34;
    static constexpr int32_t BOX_H = 20;

    int32_t nMessage = 0;
    static std::array<std::shared_ptr<mImage>, 2> imgMsg;

    static void reset();
};
