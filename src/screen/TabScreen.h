#pragma once
// The base of the tabbed panels (level, equipment, inventory and shop screens): a titled frame with
// a row of tab cells that slides in from the left over the screen it was opened from, and slides out
// again in five logic steps when the subclass sets isClose, after which that screen is shown again.
// Owned like every screen by the canvas; render thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "screen/CScreen.h"

class TabScreen : public CScreen {
public:
    using CScreen::show;

    // Paints the previous screen, then the frame shifted by the slide offset; subclasses draw their
    // content on top and call paintSuper for the command bar.
    void paint(mGraphics& g) override;
    // Eases the slide, updates the previous screen, and runs the closing steps.
    void update() override;
    // Remembers `previous` and starts the slide-in from the left edge.
    void show(std::shared_ptr<CScreen> previous) override;

    // wTabScreen from the number of cells.
    virtual void getW();
    // The base screen's paint (the command bar and captions), which paint itself does not draw.
    virtual void paintSuper(mGraphics& g);

    // Closing steps before the previous screen shows again.
    static constexpr int32_t CLOSE_STEPS = 5;

    std::string title;
    int32_t hTabScreen = 0;
    int32_t n = 4;
    int32_t select = 0;
    int32_t size_px = 32;
    int32_t tClose = 0;
    int32_t wBlank = 56;
    int32_t wTabScreen = 0;
    int32_t xPaint = 0;
    int32_t yPaint = 0;
    bool isClose = false;

private:
    // The previous screen, unless that slot holds this panel itself (it is one shared slot, so a
    // panel opened over a panel can find itself there; painting or updating it would never end).
    CScreen* below() const;
};
