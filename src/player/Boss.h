#pragma once
// A boss of a battle. Stand-in: only the closed gift-box image the lucky-gift prizes draw; the
// players subsystem completes the class later. Render thread.

#include <memory>

class mImage;

class Boss {
public:
    // The closed gift box (absent until the battle images are loaded).
    static std::shared_ptr<mImage> gift_1;

    static void reset();
};
