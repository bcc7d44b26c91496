#pragma once
// The top-up screen. It keeps the web top-up address the top-up options message sets, and draws
// nothing yet. Render thread.

#include <string>

class MoneyScr {
public:
    // The address of the web top-up.
    static std::string url_Nap;

    static void reset();
};
