#pragma once
// Backgrounds of the menus and the battle. Only the menu background the toolkit paints and the
// splash logo of the shared scenery block are here so far; the terrain subsystem completes the
// class. Static only; render thread.

#include <memory>

class mGraphics;
class mImage;

class Background {
public:
    // The splash screen's logo: four 71 × 51 frames stacked vertically ("lg.png" of the "bg" pack).
    static std::shared_ptr<mImage> logo;

    // The standard menu background: sky blue over the whole screen.
    static void paintMenuBackGround(mGraphics& g);

    // Loads the shared scenery images from the "bg" pack, once; later calls do nothing. A failure is
    // printed and leaves the images not decoded yet absent.
    static void loadSharedImages();
    // Forgets the images (game reset, tests).
    static void reset();

private:
    static bool loaded_;
};
