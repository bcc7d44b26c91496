#include "model/MsgDlg.h"

#include <limits>

#include "CLib/mGraphics.h"
#include "CLib/mSystem.h"
#include "coreLG/CCanvas.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "screen/CScreen.h"

int32_t MsgDlg::maxLines() {
    // The box grows with every line past the third, upwards and downwards, and the lines end
    // lower each time; the soft-key captions stay at the bottom of the screen.
    // Before the screen has a size there is nothing to fit.
    if (CCanvas::hieght <= 0) return std::numeric_limits<int32_t>::max();
    const int32_t fh = Font::normalFont.getHeight();
    const int32_t captionTop = CCanvas::hieght - fh - (CCanvas::isTouch ? 10 : 3);
    int32_t fits = 1;
    for (int32_t n = 2; n < 1000; ++n) {
        const Layout box = layout(n);
        if (box.y < 0 || box.y + box.height > CCanvas::hieght || box.firstLineY + n * fh > captionTop - 2) break;
        fits = n;
    }
    return fits;
}

void MsgDlg::wrap(const std::string& text) {
    const int32_t width = CCanvas::width - 50;
    info = Font::normalFont.splitFontBStrInLine(text, width);
    const auto most = static_cast<size_t>(maxLines());
    if (!info || info->size() <= most) return;
    // Too long for the screen (a long crash notice): the lines that fit, the last one ending with
    // an ellipsis. The fonts hold no "…" glyph, so it is drawn as three full stops.
    info->resize(most);
    std::string& last = info->back();
    while (!last.empty() && Font::normalFont.getWidth(last + ELLIPSIS) > width) {
        size_t cut = last.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(last[cut]) & 0xC0) == 0x80) --cut;  // a whole character
        last.erase(cut);
    }
    while (!last.empty() && last.back() == ' ') last.pop_back();
    last += ELLIPSIS;
}

void MsgDlg::setInfo(const std::string& text, std::shared_ptr<Command> left, std::shared_ptr<Command> center,
                     std::shared_ptr<Command> right) {
    wrap(text);
    this->left = std::move(left);
    this->center = std::move(center);
    this->right = std::move(right);
    timeShow = NO_TIME;
}

void MsgDlg::setInfo(const std::string& text, int64_t time, std::shared_ptr<IAction> action,
                     std::shared_ptr<Command> left, std::shared_ptr<Command> center,
                     std::shared_ptr<Command> right) {
    setInfo(text, std::move(left), std::move(center), std::move(right));
    timeShow = time;
    this->action = std::move(action);
}

void MsgDlg::setInfo(const std::string& text, int64_t time, std::shared_ptr<IAction> action) {
    wrap(text);
    timeCountDown = time;
    timeShow = time;
    this->action = std::move(action);
}

void MsgDlg::show() {
    CCanvas::currentDialog = self();
}

void MsgDlg::close() {
    action.reset();
    timeShow = NO_TIME;
}

void MsgDlg::update() {
    if (timeShow == NO_TIME || mSystem::currentTimeMillis() < timeShow) return;
    // Ending the dialog drops its pending action, so take it first. The action often opens another
    // dialog, which refills this same one: it runs after the end, not before.
    const std::shared_ptr<IAction> taken = std::move(action);
    CCanvas::endDlg();
    if (taken) taken->perform();
}

MsgDlg::Layout MsgDlg::layout(int32_t lines) {
    const int32_t lift = CCanvas::hieght <= 199 ? 10 : 0;
    const int32_t grow = lines >= 4 ? 8 * lines - 24 : 0;
    const int32_t fh = Font::normalFont.getHeight();
    return {8, CCanvas::hieght - 112 - grow, CCanvas::width - 16, 2 * grow + 69,
            CCanvas::hieght - 70 - (lines * fh) / 2 + lift - 10};
}

void MsgDlg::paint(mGraphics& g) {
    g.translate(-g.getTranslateX(), -g.getTranslateY());
    const int32_t n = info ? static_cast<int32_t>(info->size()) : 0;
    if (n >= 1) {
        const Layout box = layout(n);
        CScreen::paintDefaultPopup(box.x, box.y, box.width, box.height, g);
        // Every line takes its height; empty ones draw nothing.
        int32_t y = box.firstLineY;
        for (const std::string& line : *info) {
            if (!line.empty()) Font::normalFont.drawString(g, line, CCanvas::hw, y, Font::CENTER);
            y += Font::normalFont.getHeight();
        }
    }
    Dialog::paint(g);
}
