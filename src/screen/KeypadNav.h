#pragma once
// The interface by which the on-screen keypad drives a screen that can be navigated with arrows:
// the keypad's arrow buttons move the screen's selection and its OK button presses it. Each call
// answers whether the screen used the button; on false the keypad goes on with its ordinary
// handling of that button. Implemented by the screens themselves; render thread only.

class KeypadNav {
public:
    // Keypad directions.
    static constexpr int UP = 0;
    static constexpr int DOWN = 1;
    static constexpr int LEFT = 2;
    static constexpr int RIGHT = 3;

    virtual ~KeypadNav() = default;
    virtual bool keypadNav(int direction) = 0;
    virtual bool keypadOk() = 0;
    // The screen takes OK as its fire key held down, asked before keypadOk: the keypad then
    // presses the canvas's fire key (-5) and releases it only when OK is let go.
    virtual bool keypadHoldsOk() { return false; }
};
