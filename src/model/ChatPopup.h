#pragma once
// A speech bubble over a player in the room or the battle: the chat line wrapped in a small yellow
// box with a pointer image under it, kept inside the screen, living max(4000, 34 x duration)
// milliseconds of wall-clock time. The battle and room screens make a new bubble for each line and
// add it to CCanvas::arrPopups themselves. Render thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Popup.h"

class mImage;

class ChatPopup : public Popup {
public:
    using Popup::show;
    using Popup::showSingle;

    // Lays the bubble out for `text`, pointing at (arrowX, arrowY), living `duration` (0 or less:
    // until removed). The caller puts it in the popup list.
    virtual void show(int32_t duration, int32_t arrowX, int32_t arrowY, const std::string& text);
    // The same, then moved to the end of the popup list.
    virtual void showSingle(int32_t duration, int32_t arrowX, int32_t arrowY, const std::string& text);
    // Leaves the popup list once its time is up.
    void update() override;
    void paint(mGraphics& g) override;

    // Milliseconds a bubble given `duration` lives.
    static int64_t lifetime(int32_t duration);

    std::vector<std::string> chats;
    int64_t until = 0;
    int32_t h = 0;
    int32_t popupW = 60;
    int32_t timeOut = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t xArrow = 0;
    int32_t yArrow = 0;
    // The bubble's pointer image (the battle screen's).
    static std::shared_ptr<mImage> imgChat;

    static void reset();

private:
    void layout(int32_t duration, int32_t arrowX, int32_t arrowY, const std::string& text);
};
