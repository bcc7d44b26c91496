#pragma once
// The advert screen for another game of the maker. Stand-in: only the texts the advert message
// sets; the account screens' subsystem completes the class. The canvas holds its one instance
// (CCanvas::quangCaoScr). Render thread.

#include <memory>
#include <string>

#include "screen/CScreen.h"

class QuangCao : public CScreen {
public:
    static std::string content;
    static std::string link;

    // Builds the screen's soft keys (nothing yet).
    void getCommand() {}

    static void reset();
};
