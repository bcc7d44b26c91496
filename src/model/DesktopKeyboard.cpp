/*
 * Routes characters and key presses to one of two places: the compose box when it is open,
 * otherwise the field that liveTarget picks. typed inserts characters, while keyDown handles
 * editing keys, paste and the commands of the current dialog or screen. Composed text stays in
 * `compose` until Enter hands it to the field with setText; Escape, an outside touch or release of
 * the field drops it. Fields and owners are held weakly, so a destroyed field stops receiving keys
 * without being unregistered. The shared static state has no lock, so the calls belong on one
 * thread.
 */
#include "model/DesktopKeyboard.h"

#include <exception>

#include "CLib/mGraphics.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "gdx/Application.h"
#include "gdx/Gdx.h"
#include "gdx/Input.h"
#include "gdx/Keys.h"
#include "model/Dialog.h"
#include "model/Font.h"
#include "model/InputDlg.h"
#include "model/TField.h"
#include "network/Command.h"
#include "screen/CScreen.h"
#include "screen/LoginScr.h"

std::weak_ptr<TField> DesktopKeyboard::target;
std::weak_ptr<void> DesktopKeyboard::owner;
std::weak_ptr<TField> DesktopKeyboard::composeFor;
// Kept as UTF-16 because the length limit in appendCompose counts UTF-16 units, not characters.
std::u16string DesktopKeyboard::compose;
std::string DesktopKeyboard::composeTitle;
// Counts painted frames since the box was opened; paint derives the caret's on and off phases from
// it.
int32_t DesktopKeyboard::blink = 0;

namespace {

constexpr const char* DEFAULT_TITLE = "Nhập tin nhắn";
constexpr const char* HINT = "Enter: gửi    Esc: đóng";
constexpr int32_t STRIP_FILL = 0x3F6C9B;
constexpr int32_t CARET_COLOR = 0xFFFFFF;

bool isControl(char32_t c) {
    return c < 0x20 || c == 0x7F;
}

bool ctrlHeld() {
    const gdx::Input* input = gdx::Gdx::input;
    return input &&
           (input->isKeyPressed(gdx::Keys::CONTROL_LEFT) || input->isKeyPressed(gdx::Keys::CONTROL_RIGHT));
}

// The dialog, else the screen, whose field may take keys.
void* activeOwner() {
    // The result is only compared by address with the registered owner, never dereferenced.
    if (CCanvas::currentDialog) return CCanvas::currentDialog.get();
    return CCanvas::curScr.get();
}

// Performs a command's action; true when there was one.
bool performCommand(const std::shared_ptr<Command>& command) {
    if (!command || !command->action) return false;
    // The parameter refers to the dialog's or screen's own member, which the action may replace;
    // this copy keeps the command alive until perform returns.
    const std::shared_ptr<Command> held = command;
    held->perform();
    return true;
}

// Turns UTF-8 into whole code points, so callers can filter, measure and cut without splitting a
// surrogate pair. Text that fails to convert gives an empty result rather than a partial one.
std::u32string decode(const std::string& utf8) {
    std::u32string out;
    try {
        const std::u16string units = codec::utf8ToUtf16(utf8);
        for (size_t i = 0; i < units.size(); ++i) {
            const char16_t hi = units[i];
            if (hi >= 0xD800 && hi <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                units[i + 1] <= 0xDFFF) {
                // For example, units D83D DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                out.push_back(0x10000 + ((hi - 0xD800) << 10) + (units[i + 1] - 0xDC00));
                ++i;
            } else {
                // An unpaired surrogate also lands here and passes through as its own value;
                // appendCompose rejects it later.
                out.push_back(hi);
            }
        }
    } catch (const std::exception&) {
        out.clear();
    }
    return out;
}

// One character as UTF-16 units (two for one outside the basic plane).
std::u16string toUnits(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    // The reverse of decode: 0x1F600 leaves v = 0xF600, whose upper bits give D83D and lower ten
    // bits DE00. The input must not exceed 0x10FFFF.
    const char32_t v = c - 0x10000;
    return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

std::string encode(const std::u32string& text) {
    std::u16string units;
    for (char32_t c : text) units += toUnits(c);
    return codec::utf16ToUtf8(units);
}

}  // namespace

void DesktopKeyboard::reset() {
    target.reset();
    owner.reset();
    composeFor.reset();
    compose.clear();
    composeTitle.clear();
    blink = 0;
}

void DesktopKeyboard::setTarget(std::shared_ptr<TField> field, std::shared_ptr<void> fieldOwner) {
    target = field;
    owner = fieldOwner;
}

void DesktopKeyboard::release(const std::shared_ptr<TField>& field) {
    // A null field would compare equal to the lock of an expired or unset target, so it is turned
    // away first.
    if (!field) return;
    if (target.lock() == field) {
        target.reset();
        owner.reset();
    }
    if (composeFor.lock() == field) closeCompose();
}

bool DesktopKeyboard::isComposing() {
    // The box counts as open only while its field lives; leftover text is then ignored and cleared
    // at the next opening.
    return !composeFor.expired();
}

void DesktopKeyboard::openCompose(std::shared_ptr<TField> field, const std::string& title) {
    // The box starts blank, whatever the field already contains.
    composeFor = field;
    compose.clear();
    blink = 0;
    composeTitle = title.empty() ? DEFAULT_TITLE : title;
}

void DesktopKeyboard::closeCompose() {
    composeFor.reset();
    compose.clear();
}

std::shared_ptr<TField> DesktopKeyboard::liveTarget() {
    if (std::shared_ptr<TField> field = target.lock(); field && field->isVisibleField()) {
        // An owner that was given and is gone is never active; no owner at all means any.
        const std::weak_ptr<void> none;
        // expired() is true both for an owner never given and for one destroyed. Ordering by
        // control block tells them apart: only an empty pointer is equivalent to `none` in both
        // directions.
        const bool ownerGiven = owner.owner_before(none) || none.owner_before(owner);
        if (!ownerGiven) return field;
        // Compares raw addresses, so the owner must have been registered with the same address
        // that the canvas's dialog or screen pointer holds.
        if (const std::shared_ptr<void> o = owner.lock(); o && o.get() == activeOwner()) return field;
    }
    // On the login screen, with no dialog open, the login form says which of its fields.
    if (!CCanvas::currentDialog && CCanvas::loginScr && CCanvas::curScr == CCanvas::loginScr) {
        std::shared_ptr<TField> field = CCanvas::loginScr->desktopTextField();
        if (field && field->isVisibleField()) return field;
    }
    return nullptr;
}

bool DesktopKeyboard::typed(char32_t c) {
    // Control characters are never inserted. They are reported as consumed when a field would have
    // taken the key, since keyDown does the work for Enter, Backspace and the like.
    if (isControl(c)) return isComposing() || liveTarget() != nullptr;
    if (const std::shared_ptr<TField> field = composeFor.lock()) {
        appendCompose(c, field->getMaxTextLenght());
        return true;
    }
    if (const std::shared_ptr<TField> field = liveTarget()) {
        field->typeChar(c);
        return true;
    }
    return false;
}

void DesktopKeyboard::appendCompose(char32_t c, int32_t maxLength) {
    // Lone surrogates and values above 0x10FFFF are dropped, which keeps `compose` valid UTF-16
    // for the later conversion to UTF-8.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
    const std::u16string units = toUnits(c);
    // A character goes in whole or not at all: with a limit of 5 and 4 units used, a two-unit
    // character is refused, yet a one-unit character after it still fits.
    if (static_cast<int64_t>(compose.size() + units.size()) <= maxLength) compose += units;
}

std::string DesktopKeyboard::clipboardText() {
    try {
        if (!gdx::Gdx::app) return {};
        std::string text = gdx::Gdx::app->getClipboardContents();
        for (char& ch : text) {
            // Replacing single bytes cannot damage UTF-8, because the bytes of a multi-byte
            // character are all 0x80 or above. A CR LF pair becomes two spaces.
            if (ch == '\n' || ch == '\r') ch = ' ';
        }
        return text;
    } catch (...) {
        return {};
    }
}

bool DesktopKeyboard::keyDown(int32_t keyCode) {
    using gdx::Keys;
    const bool enter = keyCode == Keys::ENTER || keyCode == Keys::NUMPAD_ENTER;
    const bool paste = keyCode == Keys::V && ctrlHeld();

    // The open box takes precedence over any live field and consumes every key, including those
    // that do nothing here.
    if (const std::shared_ptr<TField> field = composeFor.lock()) {
        if (enter) {
            // The text must be copied out before closeCompose clears it. A line that is blank
            // after trimming closes the box and leaves the field's text untouched.
            const std::string line = codec::trim(codec::utf16ToUtf8(compose));
            closeCompose();
            if (!line.empty()) field->setText(line);
        } else if (keyCode == Keys::DEL) {
            if (!compose.empty()) {
                // Removes one character, not one unit: after a trailing low surrogate goes, the
                // matching high one must go too, or half a pair would remain.
                const char16_t last = compose.back();
                compose.pop_back();
                // A character outside the basic plane takes two units.
                if (last >= 0xDC00 && last <= 0xDFFF && !compose.empty() && compose.back() >= 0xD800 &&
                    compose.back() <= 0xDBFF) {
                    compose.pop_back();
                }
            }
        } else if (keyCode == Keys::ESCAPE) {
            closeCompose();
        } else if (paste) {
            for (char32_t c : decode(clipboardText())) {
                // Line breaks have already become spaces, so this drops what is left, such as
                // tabs.
                if (!isControl(c)) appendCompose(c, field->getMaxTextLenght());
            }
        }
        return true;
    }

    const std::shared_ptr<TField> field = liveTarget();
    if (!field) return false;
    if (keyCode == Keys::DEL) {
        field->clear();
        return true;
    }
    if (paste) {
        for (char32_t c : decode(clipboardText())) {
            if (!isControl(c)) field->typeChar(c);
        }
        return true;
    }
    if (enter) {
        // An open dialog decides alone: if it has no centre action the key is reported as unused,
        // and the screen behind it is not tried.
        if (const std::shared_ptr<Dialog> dialog = CCanvas::currentDialog)
            return performCommand(dialog->center);
        if (const std::shared_ptr<CScreen> screen = CCanvas::curScr) return performCommand(screen->center);
        return false;
    }
    if (keyCode == Keys::ESCAPE) {
        const std::shared_ptr<Dialog> dialog = CCanvas::currentDialog;
        // Escape works only for the input dialog, through its left command; with any other dialog
        // or a bare screen it is left unconsumed.
        if (dialog && dialog == std::static_pointer_cast<Dialog>(CCanvas::inputDlg))
            return performCommand(dialog->left);
        return false;
    }
    return false;
}

int32_t DesktopKeyboard::boxX() {
    return 8;
}
int32_t DesktopKeyboard::boxY() {
    // With a height of 82 the box ends 34 pixels above the bottom edge; on a 240-pixel-high canvas
    // it spans 124 to 206.
    return CCanvas::hieght - 116;
}
int32_t DesktopKeyboard::boxW() {
    return CCanvas::width - 16;
}
int32_t DesktopKeyboard::boxH() {
    return 82;
}

bool DesktopKeyboard::pointer(int32_t x, int32_t y) {
    if (!isComposing()) return false;
    // The edges count as inside. An outside touch closes the box and is still consumed, so it does
    // not also act on what lies beneath.
    const bool inside = x >= boxX() && x <= boxX() + boxW() && y >= boxY() && y <= boxY() + boxH();
    if (!inside) closeCompose();
    return true;
}

void DesktopKeyboard::paint(mGraphics& g) {
    if (!isComposing()) return;
    ++blink;
    // Undoes any translation left by earlier painting, so that the box coordinates are screen
    // coordinates.
    g.translate(-g.getTranslateX(), -g.getTranslateY());
    g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
    const int32_t bx = boxX(), by = boxY(), bw = boxW(), bh = boxH();
    CScreen::paintDefaultPopup(bx, by, bw, bh, g);
    Font::normalFont.drawString(g, composeTitle, CCanvas::hw, by + 12, Font::CENTER);
    g.setColor(STRIP_FILL);
    g.fillRect(bx + 12, by + 30, bw - 24, CScreen::ITEM_HEIGHT + 2, true);

    // The tail of the composed text that fits the strip.
    Font& font = Font::normalYFont;
    // Whole code points are needed here, because the loop below drops characters from the front
    // until the rest fits.
    std::u32string shown = decode(codec::utf16ToUtf8(compose));
    const auto widthOf = [](const std::u32string& s) {
        const Font& f = Font::normalYFont;
        int32_t sum = 0;
        for (char32_t c : s) sum += f.advanceOf(f.glyphOf(c));
        return sum;
    };
    while (!shown.empty() && widthOf(shown) > bw - 34) shown.erase(0, 1);
    font.drawString(g, encode(shown), bx + 16, by + 32, Font::LEFT);
    // Eight frames on, eight off. The counter is raised before this test, so the first visible
    // phase after opening lasts seven frames.
    if ((blink / 8) % 2 == 0) {
        g.setColor(CARET_COLOR);
        // Text is at most bw - 34 wide, so the caret reaches bx + bw - 17 at the furthest, inside
        // the strip's right edge at bx + bw - 12.
        g.fillRect(bx + 17 + widthOf(shown), by + 33, 1, font.getHeight() - 2, true);
    }
    Font::normalFont.drawString(g, HINT, CCanvas::hw, by + 37 + CScreen::ITEM_HEIGHT, Font::CENTER);
}
