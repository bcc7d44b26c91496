#pragma once
// The notice ticker: server notices scroll right to left across the top of the screen, 2 pixels per
// logic step, one after the other; the ticker leaves the canvas's popup list when its queue runs
// empty. The canvas's instance is CCanvas::infoPopup; the server-information callback queues a notice
// and shows it. Render thread only.

#include <cstdint>
#include <deque>
#include <string>

#include "model/Popup.h"

class InfoPopup : public Popup {
public:
    using Popup::show;

    // Queues a notice; the first one starts at the right edge.
    virtual void setInfo(const std::string& text);
    // Shows the ticker unless one is showing already.
    void show() override;
    void update() override;
    void paint(mGraphics& g) override;

    // Pixels the text moves per logic step.
    static constexpr int32_t STEP = 2;

    // Notices waiting to scroll, the first one showing.
    std::deque<std::string> list;
    // Current x of the showing text, and minus its width (where it has left the screen).
    int32_t x = 0;
    int32_t lim = 0;
};
