#pragma once
// The advert screen for another game of the maker. It keeps the texts the advert message sets, and
// draws nothing yet. The canvas holds its one instance
// (CCanvas::quangCaoScr). Render thread.

#include <memory>
#include <string>

#include "screen/CScreen.h"

class QuangCao : public CScreen {
public:
    static std::string content;
    static std::string link;

    // Builds the screen's soft keys (none while the screen draws nothing).
    void getCommand() {}

    static void reset();
};
