#pragma once
// Backgrounds of the menus and the battle. Only the menu background the toolkit paints is here
// so far; the terrain subsystem completes the class. Static only; render thread.

class mGraphics;

class Background {
public:
    // The standard menu background: sky blue over the whole screen.
    static void paintMenuBackGround(mGraphics& g);
};
