/*
 * Edits one line of UTF-16 text and draws as much of its end as fits the box. Keypad and keyboard
 * codes arrive in keyPressed, which sends them to multiTap or insertDirect, while typeChar and
 * applyAnswer pass whole characters through accepts. Edits end in contentChanged, which derives
 * the painted text and then its visible tail. A tapped letter stays open to change while
 * keyInActiveState is above zero; update counts it down once per call and closes it. The caret
 * position counts UTF-16 units, and the key mode, tap speed and font are shared by all fields.
 */
#include "model/TField.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "CLib/mGraphics.h"
#include "CLib/mSystem.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "gdx/Gdx.h"
#include "gdx/Input.h"
#include "model/CRes.h"
#include "model/DesktopKeyboard.h"
#include "model/Dialog.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/TextInputHook.h"
#include "network/Command.h"
#include "screen/CScreen.h"

int32_t TField::typeXpeed = 2;
// 0 gives small letters, 1 one capital and then back to 0, 2 capitals, and 3 the last character of
// the key, which is its digit. modeNotify has the labels in the same order.
int32_t TField::mode = 0;
bool TField::isQwerty = false;
Font* TField::curFont = nullptr;
int32_t TField::CARET_HEIGHT = 0;

// Both tables are indexed by key code less 48. Entries 10 and 11 belong to "*" and "#", which
// keyPressed renumbers to 58 and 59. On the digit keys the digit must stay last, because mode 3
// takes the last character.
const std::array<std::u16string_view, 12> TField::printA{
    u"0", u"1", u"abc2", u"def3", u"ghi4", u"jkl5", u"mno6", u"pqrs7", u"tuv8", u"wxyz9", u"0", u"0"};
// Fields of any text get the space on 0, common signs on 1, and "*" and "#" as themselves.
const std::array<std::u16string_view, 12> TField::print{
    u" 0", u".,?!-1", u"abc2", u"def3", u"ghi4", u"jkl5", u"mno6", u"pqrs7", u"tuv8", u"wxyz9", u"*", u"#"};
const std::array<std::string_view, 4> TField::modeNotify{"abc", "Abc", "ABC", "123"};

namespace {

constexpr int32_t FOCUS_FILL = 0x3F6C9B;
constexpr int32_t IDLE_FILL = 0x17393E;
constexpr int32_t CARET_COLOR = 0xFFFFFF;
// The platform dialog's title, and the asker's prompt.
constexpr const char* INPUT_TITLE = "Nhập thông tin";
constexpr const char* ASK_PROMPT = "Nhập thông tin:";

bool isAsciiAlnum(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
char16_t upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// The code point ending at `end` (exclusive) of UTF-16 text, and how many units it takes.
std::pair<char32_t, size_t> codePointBefore(const std::u16string& s, size_t end) {
    // `end` must be at least 1. A low surrogate without a high one before it is returned as a
    // single unit.
    const char16_t lo = s[end - 1];
    if (lo >= 0xDC00 && lo <= 0xDFFF && end >= 2) {
        const char16_t hi = s[end - 2];
        if (hi >= 0xD800 && hi <= 0xDBFF) return {0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00), 2};
    }
    return {lo, 1};
}

// The code point starting at `i` of UTF-16 text, and how many units it takes.
std::pair<char32_t, size_t> codePointAt(const std::u16string& s, size_t i) {
    const char16_t hi = s[i];
    if (hi >= 0xD800 && hi <= 0xDBFF && i + 1 < s.size()) {
        const char16_t lo = s[i + 1];
        if (lo >= 0xDC00 && lo <= 0xDFFF) return {0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00), 2};
    }
    return {hi, 1};
}

// The inverse of the two readers above: 0x1F600 leaves 0xF600, whose upper bits give 0xD83D and
// whose lower ten bits give 0xDE00.
std::u16string toUnits(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    const char32_t v = c - 0x10000;
    return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

}  // namespace

// The listener handed to the platform dialog. The answer may come after the field is gone: it holds
// the field weakly.
class TField::TextListener final : public gdx::Input::TextInputListener {
public:
    explicit TextListener(std::weak_ptr<TField> field) : field_(std::move(field)) {}
    void input(const std::string& answer) override {
        // The lock keeps the field alive while the answer is applied. Both outcomes must clear
        // isOpenInput, or doChangeToTextBox would refuse to open the dialog again.
        if (auto f = field_.lock()) {
            if (!answer.empty()) f->applyAnswer(answer);
            f->isOpenInput = false;
        }
    }
    void canceled() override {
        if (auto f = field_.lock()) f->isOpenInput = false;
    }

private:
    std::weak_ptr<TField> field_;
};

TField::TField() {
    // Each construction sets the shared font and caret height again, which also restores them
    // after reset.
    curFont = &Font::normalYFont;
    CARET_HEIGHT = curFont->getHeight() + 1;
    // The clear command finds the field through a weak handle: the field owns the command.
    cmdClear = std::make_shared<Command>(Language::delete_(), IAction::of([this] { clear(); }));
}

// The clear action captures a bare `this`. Everyone holding the command shares the one object, so
// emptying its action here disarms it for them all.
TField::~TField() {
    // The command may outlive the field in a screen's soft keys: it must not reach a dead field.
    cmdClear->action.reset();
}

// With the font null, setTail and paint fall back to normalYFont; the caret has no height until
// another field is constructed.
void TField::reset() {
    typeXpeed = 2;
    mode = 0;
    isQwerty = false;
    curFont = nullptr;
    CARET_HEIGHT = 0;
}

std::string TField::getText() const {
    return codec::utf16ToUtf8(text);
}

// A null pointer or a failed conversion leaves the old text in place. No filter or length limit is
// applied here; applyAnswer applies both before it passes text on.
void TField::setText(const std::string* newText) {
    if (!newText) return;
    try {
        text = codec::utf8ToUtf16(*newText);
    } catch (const std::exception& e) {
        CRes::warn(std::string("TField.setText: ") + e.what());
        return;
    }
    caretPos = static_cast<int32_t>(text.size());
    // The pending tap is dropped, so pressing the same key next adds a character instead of
    // changing the last one of the new text.
    keyInActiveState = 0;
    lastKey = NO_KEY;
    indexOfActiveChar = 0;
    contentChanged();
}

// The derived strings are emptied by hand, so contentChanged is not needed.
void TField::resetTextBox() {
    text.clear();
    title.clear();
    paintedText.clear();
    passwordText.clear();
    subStringContent.clear();
    caretPos = 0;
}

// True for empty text, for leftovers as in "12a", and for values beyond 32 bits such as
// 2147483648. "+5" counts as a number; "+" and "+-5" do not, because from_chars accepts no plus
// sign and theirs is not skipped.
bool TField::isNotNumber() const {
    const std::string s = getText();
    int32_t value = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // A leading "+" is a number too, as the game's parser reads it.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    return s.empty() || ec != std::errc() || end != last;
}

void TField::setisFocus(bool focus) {
    isFocus = focus;
    // Losing focus does not change the keyboard's target here. A field without a living owner
    // screen is skipped; doChangeToTextBox finds an owner for it.
    if (focus && TextInputHook::desktopKeyboard && !composeOnDesktop && !ownerScreen.expired()) {
        DesktopKeyboard::setTarget(weak_from_this().lock(), ownerScreen.lock());
    }
}

void TField::clampCaret() {
    caretPos = std::clamp(caretPos, 0, static_cast<int32_t>(text.size()));
}

void TField::endPending() {
    keyInActiveState = 0;
    lastKey = NO_KEY;
    indexOfActiveChar = 0;
}

// Works as a backspace: it removes the unit before the caret and does nothing at the start of the
// text.
void TField::clear() {
    clampCaret();
    if (caretPos <= 0) return;
    text.erase(static_cast<size_t>(caretPos - 1), 1);
    --caretPos;
    contentChanged();
}

// All or nothing: with 9 units in a field limited to 10, a surrogate pair is refused whole, so it
// is never split. The derived strings are left to the caller, which must call contentChanged.
bool TField::insertAtCaret(std::u16string_view units) {
    if (static_cast<int64_t>(text.size() + units.size()) > maxTextLenght) return false;
    clampCaret();
    text.insert(static_cast<size_t>(caretPos), units);
    caretPos += static_cast<int32_t>(units.size());
    return true;
}

// Values that are no character, meaning surrogates and anything above 0x10FFFF, are refused before
// the field's type is looked at.
bool TField::accepts(char32_t c) const {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    switch (inputType) {
        case INPUT_TYPE_NUMERIC:
            return c >= U'0' && c <= U'9';
        case INPUT_TYPE_PASSWORD:
            return c >= 0x20 && c <= 0x7E;
        case INPUT_ALPHA_NUMBER_ONLY:
            return isAsciiAlnum(c);
        default:
            // One line of text: no control characters.
            return c >= 0x20 && c != 0x7F;
    }
}

// For key codes the password filter is narrower than in accepts: letters and digits only, where
// accepts takes all printable ASCII.
void TField::insertDirect(char16_t c) {
    if ((inputType == INPUT_TYPE_PASSWORD || inputType == INPUT_ALPHA_NUMBER_ONLY) && !isAsciiAlnum(c))
        return;
    // A lone surrogate is not a character.
    if (c >= 0xD800 && c <= 0xDFFF) return;
    if (!insertAtCaret(std::u16string_view(&c, 1))) return;
    contentChanged();
}

void TField::typeChar(char32_t c) {
    if (!accepts(c)) return;
    // A tapped letter still open is settled first, so the next tap starts a new character. A
    // refused character returns earlier and leaves the tap open.
    endPending();
    clampCaret();
    if (insertAtCaret(toUnits(c))) contentChanged();
    showCaretCounter = MAX_SHOW_CARET_COUNER;
}

void TField::applyAnswer(const std::string& answer) {
    std::u16string units;
    try {
        units = codec::utf8ToUtf16(answer);
    } catch (const std::exception& e) {
        CRes::warn(std::string("TField: ") + e.what());
        return;
    }
    // Like typed text: each character through the type's filter, up to the length limit.
    std::u16string filtered;
    // A negative limit would become a huge unsigned number, so it is raised to zero.
    const size_t limit = static_cast<size_t>(std::max(0, maxTextLenght));
    for (size_t i = 0; i < units.size();) {
        const auto [c, n] = codePointAt(units, i);
        // A character that does not fit is skipped and the loop goes on. With a limit of 3, "ab",
        // a surrogate pair and "c" give "abc".
        if (accepts(c) && filtered.size() + n <= limit) filtered.append(units, i, n);
        i += n;
    }
    // An answer of which nothing passes the filter changes nothing, like an empty one.
    if (filtered.empty()) return;
    setText(codec::utf16ToUtf8(filtered));
}

void TField::multiTap(int32_t keyCode) {
    const auto& table =
        (inputType == INPUT_TYPE_PASSWORD || inputType == INPUT_ALPHA_NUMBER_ONLY) ? printA : print;
    // A code below 48 wraps to a huge index, so the one comparison below rejects both ends.
    const size_t index = static_cast<size_t>(keyCode - 48);
    if (index >= table.size()) return;
    const std::u16string_view keyText = table[index];
    if (keyText.empty()) return;
    // Reads mode and indexOfActiveChar when called, so both must be settled before each call.
    auto chosen = [&] {
        const char16_t c = keyText[static_cast<size_t>(indexOfActiveChar) % keyText.size()];
        switch (mode) {
            case 0:
                return lower(c);
            case 3:
                return keyText.back();
            default:
                return upper(c);
        }
    };
    clampCaret();
    if (keyCode == lastKey) {
        // The same key again before its character was accepted: the next letter of the key.
        indexOfActiveChar = (indexOfActiveChar + 1) % static_cast<int32_t>(keyText.size());
        // The letter is replaced in place, so the length does not change. On key 50, holding
        // "abc2", mode 0 gives a, b, c, 2 and then a again.
        if (caretPos > 0) text[static_cast<size_t>(caretPos - 1)] = chosen();
    } else {
        if (static_cast<int32_t>(text.size()) >= maxTextLenght) {
            lastKey = keyCode;
            return;
        }
        // A different key pressed while the last one is still pending uses up the single capital;
        // this must come before the character is chosen.
        if (mode == 1 && lastKey != NO_KEY) mode = 0;
        indexOfActiveChar = 0;
        const char16_t c = chosen();
        insertAtCaret(std::u16string_view(&c, 1));
    }
    // Each tap restarts the waiting time. Until it runs out, the caret is hidden and setOffset
    // leaves a password's newest character readable.
    keyInActiveState = MAX_TIME_TO_CONFIRM_KEY[static_cast<size_t>(typeXpeed)];
    lastKey = keyCode;
    contentChanged();
}

// The order of the tests matters. Erase codes come first because 204 would otherwise be inserted
// as a character on a full keyboard, and once isQwerty is set, codes above 31 never reach the
// keypad branches below.
bool TField::keyPressed(int32_t keyCode) {
    int32_t k = keyCode;
    if (k == 8 || k == -8 || k == 204) {
        clear();
        return true;
    }
    // One code in this range marks the keyboard as a full one for all fields; reset clears the
    // mark.
    if (k >= 65 && k <= 122) isQwerty = true;
    if (isQwerty && k == 45) {
        clampCaret();
        const bool quickSecond = lastKey == 45 &&
                                 keyInActiveState < MAX_TIME_TO_CONFIRM_KEY[static_cast<size_t>(typeXpeed)] &&
                                 caretPos > 0 && text[static_cast<size_t>(caretPos - 1)] == u'-';
        if (quickSecond) {
            // A quick second "-" turns the "-" before the caret into "_"; the rest of the text stays.
            text[static_cast<size_t>(caretPos - 1)] = u'_';
            // Forgetting the key makes a third "-" start afresh, so three presses give "_-".
            lastKey = NO_KEY;
            contentChanged();
        } else {
            lastKey = 45;
            insertDirect(u'-');
        }
        return false;
    }
    if (isQwerty && k > 31) {
        // Codes that do not fit one UTF-16 unit are dropped without a change.
        if (k <= 0xFFFF) insertDirect(static_cast<char16_t>(k));
        return false;
    }
    if (k == changeModeKey) {
        mode = (mode + 1) % 4;
        // One step is enough: the next update sees the mode key in lastKey, keeps mode 1 and
        // clears lastKey, so the letter after it becomes the capital.
        keyInActiveState = 1;
        lastKey = changeModeKey;
        return false;
    }
    // "*" and "#" are moved to follow the digits 48 to 57, so that one range test and one
    // subtraction serve all twelve keys.
    if (k == 42) k = 58;
    if (k == 35) k = 59;
    if (k >= 48 && k <= 59) {
        if (inputType == INPUT_TYPE_NUMERIC) {
            insertDirect(static_cast<char16_t>(k));
            keyInActiveState = 1;
        } else {
            multiTap(k);
        }
        return true;
    }
    // Other keys end the choice of letters, so after an arrow the same digit key inserts a new
    // character.
    indexOfActiveChar = 0;
    lastKey = NO_KEY;
    clampCaret();
    if (k == 15 || k == 14) {
        const bool rightward = k == 15;
        // The result is false when the caret moved, and true at the end of the text or when arrows
        // are locked.
        if (!lockArrow && (rightward ? caretPos < static_cast<int32_t>(text.size()) : caretPos > 0)) {
            caretPos += rightward ? 1 : -1;
            showCaretCounter = MAX_SHOW_CARET_COUNER;
            return false;
        }
        if (lockArrow) lastKey = k;
        return true;
    }
    if (k == 19) {
        clear();
        return false;
    }
    lastKey = k;
    return true;
}

// A hidden field stands still: its pending tap and its caret timer wait until it is visible again.
void TField::update() {
    if (!isVisible) return;
    ++counter;
    if (keyInActiveState >= 1) {
        --keyInActiveState;
        if (keyInActiveState == 0) {
            indexOfActiveChar = 0;
            // lastKey has to be tested before it is cleared below, or pressing the mode key would
            // cancel the capital it had just selected.
            if (mode == 1 && lastKey != changeModeKey) mode = 0;
            lastKey = NO_KEY;
            // The strings are rebuilt after the counter reached zero, which is what turns the last
            // readable password character into a star.
            setOffset();
            setTail();
        }
    }
    if (showCaretCounter > 0) --showCaretCounter;
}

// For a password "abc" with the caret at 3, this gives "**c" while the tap is pending and "***"
// afterwards.
void TField::setOffset() {
    if (inputType == INPUT_TYPE_PASSWORD) {
        passwordText.assign(text.size(), u'*');
        if (keyInActiveState >= 1 && caretPos >= 1 && static_cast<size_t>(caretPos) <= text.size()) {
            passwordText[static_cast<size_t>(caretPos - 1)] = text[static_cast<size_t>(caretPos - 1)];
        }
        paintedText = passwordText;
    } else {
        paintedText = text;
    }
}

void TField::setTail() {
    const Font& font = curFont ? *curFont : Font::normalYFont;
    // Leaves 5 pixels on each side, matching the x + 5 at which paint starts the text.
    const int32_t limit = width - 10;
    const bool masked = inputType == INPUT_TYPE_PASSWORD;
    const int32_t star = font.advanceOf(font.glyphOf(U'*'));
    int32_t sum = 0;
    size_t start = text.size();
    // Grow the tail leftward; the first one wider than the box is drawn (one character more than
    // fits), else the whole text.
    while (start > 0) {
        auto [c, n] = codePointBefore(text, start);
        start -= n;
        sum += masked ? star : font.advanceOf(font.glyphOf(c));
        // With a limit of 50 and characters 8 wide, six take 48 and the seventh makes 56, so seven
        // are kept. A cut password tail is all stars; the readable character shows only while the
        // whole text fits.
        if (sum > limit) {
            subStringContent = masked ? std::u16string(text.size() - start, u'*') : text.substr(start);
            return;
        }
    }
    subStringContent = paintedText;
}

// The order is fixed, because setTail copies paintedText when everything fits.
void TField::contentChanged() {
    setOffset();
    setTail();
}

void TField::paint(mGraphics& g) {
    if (!isVisible) return;
    // A focused field with paintFocus off gets no background at all.
    if (isFocus && paintFocus) {
        g.setColor(FOCUS_FILL);
        g.fillRect(x + 1, y - 1, width + 1, height - 1, true);
    } else if (!isFocus) {
        g.setColor(IDLE_FILL);
        g.fillRect(x + 1, y - 1, width + 1, height - 1, true);
    }
    Font& font = curFont ? *curFont : Font::normalYFont;
    const std::string shown = codec::utf16ToUtf8(subStringContent);
    font.drawString(g, shown, x + 5, y + 2, Font::LEFT);

    // Blinks five updates on and five off; a running showCaretCounter keeps the caret lit after
    // typing or moving.
    const bool lit = showCaretCounter > 0 || (counter / 5) % 2 == 0;
    if (!isFocus || keyInActiveState != 0 || !lit) return;
    // The caret is drawn after the painted text.
    caretPos = static_cast<int32_t>(paintedText.size());
    // The tail can be wider than the box, so the caret is held at its right edge.
    const int32_t caretX = std::min(x + 4 + font.getWidth(shown), x + width - 1);
    g.setColor(CARET_COLOR);
    g.fillRect(caretX, y + (height - CARET_HEIGHT) / 2 - 1, 1, CARET_HEIGHT, true);
}

// Takes one of three routes: the desktop keyboard, an asker that returns its answer directly, or
// the platform dialog, which answers later through TextListener.
void TField::doChangeToTextBox() {
    if (TextInputHook::desktopKeyboard && isVisible) {
        if (composeOnDesktop) {
            DesktopKeyboard::openCompose(weak_from_this().lock(), title);
            return;
        }
        isFocus = true;
        std::shared_ptr<void> owner = ownerScreen.lock();
        // Without an owner screen, the open dialog is taken as owner, and failing that the current
        // screen.
        if (!owner) owner = CCanvas::currentDialog;
        if (!owner) owner = CCanvas::curScr;
        DesktopKeyboard::setTarget(weak_from_this().lock(), std::move(owner));
        return;
    }
    if (!isVisible || isOpenInput) return;
    const int64_t now = mSystem::currentTimeMillis();
    if (now - lastInputClosed < REOPEN_DELAY_MS) return;
    // Set before asking, so that a second request arriving meanwhile is turned away by the test
    // above.
    isOpenInput = true;

    // The local pointer keeps the asker alive through the call, even if the hook is replaced
    // meanwhile.
    if (const std::shared_ptr<TextInputHook::Asker> asker = TextInputHook::asker) {
        const std::optional<std::string> answer = asker->ask(ASK_PROMPT);
        if (answer && !answer->empty()) applyAnswer(*answer);
        isOpenInput = false;
        lastInputClosed = mSystem::currentTimeMillis();
        return;
    }

    using Kind = gdx::Input::OnscreenKeyboardType;
    const Kind kind = inputType == INPUT_TYPE_PASSWORD  ? Kind::Password
                      : inputType == INPUT_TYPE_NUMERIC ? Kind::NumberPad
                                                        : Kind::Default;
    // A stored password is not shown in the dialog. Since an empty answer changes nothing,
    // confirming the blank dialog keeps it.
    const std::string initial = inputType == INPUT_TYPE_PASSWORD ? std::string() : getText();
    if (!gdx::Gdx::input) {
        isOpenInput = false;
        return;
    }
    // isOpenInput stays set on leaving here; the listener clears it when the dialog is answered or
    // cancelled.
    gdx::Gdx::input->getTextInput(std::make_shared<TextListener>(weak_from_this()), INPUT_TITLE, initial, "",
                                  kind);
}
