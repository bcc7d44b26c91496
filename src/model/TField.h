#pragma once
// The single-line text field of every screen and dialog that asks for text (user name and password,
// the input dialog, chat, quantities). It keeps the text, a caret, a password mask and an input
// type, and draws itself in its box with a bitmap font, showing the tail of a text too long for it.
//
// Text comes in three ways: key codes of a phone keypad (multi-tap letters on the digit keys, a mode
// key, direct characters from a full keyboard), characters typed on a desktop keyboard (typeChar),
// and, when the field is tapped, the platform's text-input dialog, whose answer arrives later
// through a listener. Every way goes through the field's type filter and its length limit.
//
// The text is held as UTF-16 code units, the units in which the caret, the limit and the mask count
// characters. Fields are owned by their screen or dialog and made with std::make_shared (the
// platform dialog's answer and the desktop keyboard reach the field through a weak handle).
// Render thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Command;
class Font;
class mGraphics;

class TField : public std::enable_shared_from_this<TField> {
public:
    // Input types.
    static constexpr int32_t INPUT_TYPE_ANY = 0;
    static constexpr int32_t INPUT_TYPE_NUMERIC = 1;
    static constexpr int32_t INPUT_TYPE_PASSWORD = 2;
    static constexpr int32_t INPUT_ALPHA_NUMBER_ONLY = 3;

    // Confirm times of a multi-tap character in logic steps, by typing speed, and the speed used.
    static constexpr std::array<int32_t, 7> MAX_TIME_TO_CONFIRM_KEY{18, 14, 11, 9, 6, 4, 2};
    static int32_t typeXpeed;
    // Steps the caret stays lit after a change.
    static constexpr int32_t MAX_SHOW_CARET_COUNER = 10;
    // lastKey when no key is pending.
    static constexpr int32_t NO_KEY = -1984;
    // Characters a field holds at most.
    static constexpr int32_t MAX_TEXT_LENGTH = 500;

    // Multi-tap key texts by key code - 48 ("0".."9", "*" as 58, "#" as 59): printA for password
    // and letters-and-digits fields, print for fields of any text (which also reach space and a
    // few signs).
    static const std::array<std::u16string_view, 12> printA;
    static const std::array<std::u16string_view, 12> print;
    // The shared letter mode: 0 "abc", 1 "Abc" (one capital), 2 "ABC", 3 "123"; stepped by the
    // mode key.
    static int32_t mode;
    static const std::array<std::string_view, 4> modeNotify;
    static constexpr int32_t changeModeKey = 11;
    // Set for the rest of the run once a letter key code arrives: key codes then type directly.
    static bool isQwerty;
    // The font fields draw with, and the caret height (its height + 1).
    static Font* curFont;
    static int32_t CARET_HEIGHT;
    // Less than this many milliseconds after the asker hook answered, a tap opens nothing.
    static constexpr int64_t REOPEN_DELAY_MS = 600;

    // An empty, visible field of any text.
    TField();
    ~TField();
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    // Opens text entry for the field (owners call it when the field is tapped).
    void doChangeToTextBox();
    void setisFocus(bool focus);
    bool isFocused() const { return isFocus; }
    bool isVisibleField() const { return isVisible; }
    void setisVisible(bool visible) { isVisible = visible; }

    // One key code into the field; the result tells the caller whether the key was a field key.
    bool keyPressed(int32_t keyCode);
    // One character typed on a desktop keyboard, at the caret, after the type's filter.
    void typeChar(char32_t c);
    // Deletes the character before the caret.
    void clear();
    // One logic step while visible: multi-tap confirmation and caret blink.
    void update();
    void paint(mGraphics& g);

    // The content as UTF-8.
    std::string getText() const;
    // Replaces the content (ignored when absent), caret at the end, no character pending.
    void setText(const std::string* text);
    void setText(const std::string& text) { setText(&text); }
    int32_t getMaxTextLenght() const { return maxTextLenght; }
    int32_t getIputType() const { return inputType; }
    void setIputType(int32_t type) { inputType = type; }
    // True unless the content is a 32-bit decimal integer.
    bool isNotNumber() const;
    // Empties the content, the title and the drawn texts; caret at 0.
    void resetTextBox();
    // Recomputes the painted text (the mask for password fields).
    void setOffset();

    std::u16string text;
    std::u16string passwordText;
    std::u16string paintedText;
    std::u16string subStringContent;
    int32_t caretPos = 0;
    int32_t maxTextLenght = MAX_TEXT_LENGTH;
    int32_t inputType = INPUT_TYPE_ANY;
    int32_t lastKey = NO_KEY;
    int32_t keyInActiveState = 0;
    int32_t indexOfActiveChar = 0;
    int32_t counter = 0;
    int32_t showCaretCounter = 0;
    bool isFocus = false;
    bool isVisible = true;
    bool isOpenInput = false;
    bool lockArrow = false;
    bool paintFocus = true;
    bool composeOnDesktop = false;
    // The screen or dialog that must be active for desktop keys to reach this field.
    std::weak_ptr<void> ownerScreen;
    std::string title;
    int32_t x = 0, y = 0, width = 0, height = 0;
    // The delete command (Language::delete_): deletes the character before the caret.
    std::shared_ptr<Command> cmdClear;
    int64_t lastInputClosed = 0;

    // Restores the shared state (mode, keyboard kind, font) for the game reset and tests.
    static void reset();

private:
    class TextListener;

    // The answer of the platform dialog or the asker: filtered and cut like typed text.
    void applyAnswer(const std::string& answer);
    // A character from a full keyboard or a digit of a numeric field.
    void insertDirect(char16_t c);
    void multiTap(int32_t keyCode);
    // Inserts UTF-16 units at the caret within the limit; false when they do not fit.
    bool insertAtCaret(std::u16string_view units);
    // Ends a pending multi-tap character.
    void endPending();
    void clampCaret();
    // The mask and the drawn tail, after every change of the content.
    void contentChanged();
    void setTail();
    // Whether the type's filter lets `c` in, for typed characters and answers.
    bool accepts(char32_t c) const;
};
