#pragma once
// The top-up screen. Stand-in: only the web top-up address the top-up options message sets; the
// shop screens' subsystem completes the class. Render thread.

#include <string>

class MoneyScr {
public:
    // The address of the web top-up.
    static std::string url_Nap;

    static void reset();
};
