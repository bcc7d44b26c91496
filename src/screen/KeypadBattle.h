#pragma once
// What the on-screen keypad asks of the battle screen: the battle screen implements it, and the
// keypad treats the current screen as a battle exactly when it does. Calls without a result do
// nothing when they do not apply. Render thread only.

class KeypadBattle {
public:
    virtual ~KeypadBattle() = default;

    // Camera: free (mode 0)?; back to the bullet in flight or the current player; follow the local
    // player on its turn; toggle free/follow; pan the free camera by (dx, dy) logical pixels.
    virtual bool keypadFreeCam() = 0;
    virtual void keypadCameraBack() = 0;
    virtual void keypadFollowMe() = 0;
    virtual void keypadToggleCamera() = 0;
    virtual void keypadPanCamera(int dx, int dy) = 0;
    // The keypad may aim, walk and fire (no panel or pause menu, camera following, 300 ms after
    // either closed).
    virtual bool keypadReady() = 0;
    // The pause menu: open, move the selection (wrapping), choose it, close.
    virtual void keypadOpenMenu() = 0;
    virtual void keypadPauseMove(int d) = 0;
    virtual void keypadPauseSelect() = 0;
    virtual void keypadCloseMenu() = 0;
    // The item panel: open?, move over its eight slots (wrapping), use the selected item, close.
    virtual bool keypadItemsOpen() = 0;
    virtual void keypadItemMove(int d) = 0;
    virtual void keypadItemUse() = 0;
    virtual void keypadCloseItems() = 0;
};
