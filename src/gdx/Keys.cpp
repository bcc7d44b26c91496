/*
 * Translates between key codes and display names in both directions through one table indexed by
 * key code. The table is put together on first use from a list of individually named keys plus
 * runs of letters, digits, numpad digits and function keys, and is read-only afterwards.
 * Code-to-name is a direct index; name-to-code searches the same table, so the two directions
 * cannot drift apart.
 */
#include "gdx/Keys.h"

#include <array>

namespace gdx {

namespace {

// One code and name pair. The code is used as an unchecked array index when the table is filled,
// so it must lie between 0 and MAX_KEYCODE.
struct Named {
    int code;
    const char* name;
};

// Names of the keys that have one; letters and digits are filled in by names() below.
constexpr Named kNamed[] = {
    {Keys::UNKNOWN, "Unknown"},
    {Keys::SOFT_LEFT, "Soft Left"},
    {Keys::SOFT_RIGHT, "Soft Right"},
    {Keys::HOME, "Home"},
    {Keys::BACK, "Back"},
    {Keys::CALL, "Call"},
    {Keys::ENDCALL, "End Call"},
    {Keys::STAR, "*"},
    {Keys::POUND, "#"},
    {Keys::UP, "Up"},
    {Keys::DOWN, "Down"},
    {Keys::LEFT, "Left"},
    {Keys::RIGHT, "Right"},
    {Keys::CENTER, "Center"},
    {Keys::VOLUME_UP, "Volume Up"},
    {Keys::VOLUME_DOWN, "Volume Down"},
    {Keys::POWER, "Power"},
    {Keys::CAMERA, "Camera"},
    {Keys::CLEAR, "Clear"},
    {Keys::COMMA, ","},
    {Keys::PERIOD, "."},
    {Keys::ALT_LEFT, "L-Alt"},
    {Keys::ALT_RIGHT, "R-Alt"},
    {Keys::SHIFT_LEFT, "L-Shift"},
    {Keys::SHIFT_RIGHT, "R-Shift"},
    {Keys::TAB, "Tab"},
    {Keys::SPACE, "Space"},
    {Keys::SYM, "SYM"},
    {Keys::EXPLORER, "Explorer"},
    {Keys::ENVELOPE, "Envelope"},
    {Keys::ENTER, "Enter"},
    {Keys::DEL, "Delete"},
    {Keys::GRAVE, "`"},
    {Keys::MINUS, "-"},
    {Keys::EQUALS, "="},
    {Keys::LEFT_BRACKET, "["},
    {Keys::RIGHT_BRACKET, "]"},
    {Keys::BACKSLASH, "\\"},
    {Keys::SEMICOLON, ";"},
    {Keys::APOSTROPHE, "'"},
    {Keys::SLASH, "/"},
    {Keys::AT, "@"},
    {Keys::NUM, "Num"},
    {Keys::HEADSETHOOK, "Headset Hook"},
    {Keys::FOCUS, "Focus"},
    {Keys::PLUS, "Plus"},
    {Keys::MENU, "Menu"},
    {Keys::NOTIFICATION, "Notification"},
    {Keys::SEARCH, "Search"},
    {Keys::MEDIA_PLAY_PAUSE, "Play/Pause"},
    {Keys::MEDIA_STOP, "Stop Media"},
    {Keys::MEDIA_NEXT, "Next Media"},
    {Keys::MEDIA_PREVIOUS, "Prev Media"},
    {Keys::MEDIA_REWIND, "Rewind"},
    {Keys::MEDIA_FAST_FORWARD, "Fast Forward"},
    {Keys::MUTE, "Mute"},
    {Keys::PAGE_UP, "Page Up"},
    {Keys::PAGE_DOWN, "Page Down"},
    {Keys::PICTSYMBOLS, "PICTSYMBOLS"},
    {Keys::SWITCH_CHARSET, "SWITCH_CHARSET"},
    {Keys::BUTTON_A, "A Button"},
    {Keys::BUTTON_B, "B Button"},
    {Keys::BUTTON_C, "C Button"},
    {Keys::BUTTON_X, "X Button"},
    {Keys::BUTTON_Y, "Y Button"},
    {Keys::BUTTON_Z, "Z Button"},
    {Keys::BUTTON_L1, "L1 Button"},
    {Keys::BUTTON_R1, "R1 Button"},
    {Keys::BUTTON_L2, "L2 Button"},
    {Keys::BUTTON_R2, "R2 Button"},
    {Keys::BUTTON_THUMBL, "Left Thumb"},
    {Keys::BUTTON_THUMBR, "Right Thumb"},
    {Keys::BUTTON_START, "Start"},
    {Keys::BUTTON_SELECT, "Select"},
    {Keys::BUTTON_MODE, "Button Mode"},
    {Keys::ESCAPE, "Escape"},
    {Keys::FORWARD_DEL, "Forward Delete"},
    {Keys::CAPS_LOCK, "Caps Lock"},
    {Keys::SCROLL_LOCK, "Scroll Lock"},
    {Keys::PRINT_SCREEN, "Print"},
    {Keys::PAUSE, "Pause"},
    {Keys::END, "End"},
    {Keys::INSERT, "Insert"},
    {Keys::CONTROL_LEFT, "L-Ctrl"},
    {Keys::CONTROL_RIGHT, "R-Ctrl"},
    {Keys::NUM_LOCK, "Num Lock"},
    {Keys::NUMPAD_DIVIDE, "Num /"},
    {Keys::NUMPAD_MULTIPLY, "Num *"},
    {Keys::NUMPAD_SUBTRACT, "Num -"},
    {Keys::NUMPAD_ADD, "Num +"},
    {Keys::NUMPAD_DOT, "Num ."},
    {Keys::NUMPAD_COMMA, "Num ,"},
    {Keys::NUMPAD_ENTER, "Num Enter"},
    {Keys::NUMPAD_EQUALS, "Num ="},
    {Keys::NUMPAD_LEFT_PAREN, "Num ("},
    {Keys::NUMPAD_RIGHT_PAREN, "Num )"},
    {Keys::COLON, ":"},
    {Keys::BUTTON_CIRCLE, "Circle"},
};

// In the arrays from here to kFunction, position carries the meaning: entry i names the key i
// places after the first code of its run, so reordering entries would mislabel keys.
constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char* kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
// These names differ from the plain digits above, which lets valueOf tell "Numpad 5" from "5".
constexpr const char* kNumpad[] = {"Numpad 0", "Numpad 1", "Numpad 2", "Numpad 3", "Numpad 4",
                                   "Numpad 5", "Numpad 6", "Numpad 7", "Numpad 8", "Numpad 9"};
// Holds two runs back to back: entries 0 to 11 name F1 to F12 and entries 12 to 23 name F13 to
// F24.
constexpr const char* kFunction[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                     "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                     "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};

// Returns a reference to a function-local static, so the table is built once, on the first call,
// and C++ guarantees that this happens once even when several threads arrive together. Its size is
// MAX_KEYCODE + 1 so that MAX_KEYCODE itself is a valid index.
const std::array<const char*, Keys::MAX_KEYCODE + 1>& names() {
    static const auto table = [] {
        // The empty braces set every entry to nullptr, which both lookups take to mean that a code
        // has no name.
        std::array<const char*, Keys::MAX_KEYCODE + 1> t{};
        // Named keys go in first; if a code also belonged to one of the runs below, the run's name
        // would replace this one.
        for (const auto& n : kNamed) t[n.code] = n.name;
        // This and the following loops rely on consecutive codes within each run: with i = 3,
        // Keys::NUM_0 + 3 receives "3".
        for (int i = 0; i < 10; ++i) t[Keys::NUM_0 + i] = kDigits[i];
        for (int i = 0; i < 26; ++i) t[Keys::A + i] = kLetters[i];
        for (int i = 0; i < 10; ++i) t[Keys::NUMPAD_0 + i] = kNumpad[i];
        for (int i = 0; i < 12; ++i) t[Keys::F1 + i] = kFunction[i];
        // F13 starts its own loop, so nothing here requires its code to follow that of F12. With i
        // = 0 it takes kFunction[12], which is "F13".
        for (int i = 0; i < 12; ++i) t[Keys::F13 + i] = kFunction[12 + i];
        return t;
    }();
    return table;
}

}  // namespace

std::string_view Keys::toString(int keycode) {
    // The range test must precede the lookup because the array's operator[] does no checking. An
    // out-of-range code gives the same empty view as a code without a name.
    if (keycode < 0 || keycode > MAX_KEYCODE) return {};
    const char* name = names()[keycode];
    // A null pointer must not reach the string_view constructor, which would measure its length.
    // The views refer to string literals, so they stay valid for the whole run of the program.
    return name ? std::string_view(name) : std::string_view();
}

// Matching is exact and case-sensitive: "Space" is found, "space" gives -1.
int Keys::valueOf(std::string_view name) {
    // An empty name is what toString gives for a code without one, so it maps back to no key.
    if (name.empty()) return -1;
    const auto& t = names();
    // Scans upward, so if two codes shared a name the lower code would be returned. Entries
    // without a name are passed over before the comparison, since comparing a view with a null
    // pointer is undefined.
    for (int code = 0; code <= MAX_KEYCODE; ++code)
        if (t[code] && name == t[code]) return code;
    return -1;
}

}  // namespace gdx
