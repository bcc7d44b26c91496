/*
 * Turns a line of text into a timed bubble. Both show variants go through layout, which wraps the
 * text, fixes the geometry and sets the deadline. After that, update only checks the clock and
 * paint only reads the stored values, so layout has to run first. The pointer image is shared by
 * all bubbles.
 */
#include "model/ChatPopup.h"

#include <algorithm>

#include "CLib/mGraphics.h"
#include "CLib/mSystem.h"
#include "app/MotherCanvas.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "model/Font.h"
#include "screen/GameScr.h"

std::shared_ptr<mImage> ChatPopup::imgChat;

namespace {
// The bubble's pointer image is copied once, when the first bubble is laid out.
bool imageCopied = false;
}  // namespace

void ChatPopup::reset() {
    imgChat.reset();
    // Without this the next layout would skip the copy and leave the image null.
    imageCopied = false;
}

int64_t ChatPopup::lifetime(int32_t duration) {
    // The product is 64-bit so a large duration cannot overflow: 100 gives 3400, raised to 4000;
    // 200 gives 6800.
    return std::max<int64_t>(4000, 34 * int64_t{duration});
}

void ChatPopup::layout(int32_t duration, int32_t arrowX, int32_t arrowY, const std::string& text) {
    if (!imageCopied) {
        imageCopied = true;
        imgChat = GameScr::imgChat;
    }
    const Font& font = Font::smallFontYellow;
    const int32_t textW = font.getWidth(text);
    // Short text resizes the box: 30 wide gives 40. Wider text wraps at the current width.
    if (textW < popupW) popupW = textW + 10;
    chats = font.splitFontBStrInLine(text, popupW).value_or(std::vector<std::string>{});
    h = 10 * static_cast<int32_t>(chats.size()) + 4;

    xArrow = arrowX - 2;
    yArrow = arrowY - 4;
    x = xArrow - popupW / 2;
    y = yArrow - h;
    int32_t rightEdge;
    if (x < 2) {
        x = 2;
        rightEdge = 62;
    } else {
        rightEdge = x + 60;
    }
    if (rightEdge > MotherCanvas::w - 2) x = MotherCanvas::w - 62;
    // Too high: the box drops to 30 and the pointer follows its bottom edge. With arrowY 40 and
    // two lines, h is 24, y goes from 12 to 30 and yArrow from 36 to 54.
    if (y <= 29) {
        y = 30;
        yArrow = y + h;
    } else if (y + h > CCanvas::hieght - 60) {
        y = std::max(30, CCanvas::hieght - 60 - h);
        yArrow = y + h;
    }
    timeOut = duration;
    until = mSystem::currentTimeMillis() + lifetime(duration);
}

void ChatPopup::show(int32_t duration, int32_t arrowX, int32_t arrowY, const std::string& text) {
    layout(duration, arrowX, arrowY, text);
}

void ChatPopup::showSingle(int32_t duration, int32_t arrowX, int32_t arrowY, const std::string& text) {
    layout(duration, arrowX, arrowY, text);
    Popup::showSingle();
}

void ChatPopup::update() {
    // A timeOut below 1 means no expiry, whatever the deadline says.
    if (timeOut < 1 || mSystem::currentTimeMillis() < until) return;
    timeOut = 0;
    hide();
}

void ChatPopup::paint(mGraphics& g) {
    // Over the battle's world the bubble moves with the view; otherwise it stays on the screen.
    if (Camera::mode != 0) {
        g.translate(-g.getTranslateX(), -g.getTranslateY());
    } else {
        g.translate(g.getTranslateX(), g.getTranslateY());
    }
    g.setColor(0xFEFF81);
    g.fillRect(x, y, popupW, h, true);
    g.setColor(0x000000);
    g.drawRect(x, y, popupW, h, true);
    g.drawImage(imgChat, xArrow, yArrow, mGraphics::TOP | mGraphics::LEFT, true);
    for (size_t i = 0; i < chats.size(); ++i) {
        Font::smallFont.drawString(g, chats[i], x + 5, y + 2 + 10 * static_cast<int32_t>(i), Font::LEFT);
    }
}
