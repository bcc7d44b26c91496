#include "model/Keypad.h"

#include <algorithm>

#include "codec/Java.h"

bool Keypad::enabled = false;
int32_t Keypad::forcedZoom = 0;

int32_t Keypad::zoomFor(int32_t width, int32_t /*height*/) {
    if (forcedZoom >= 1) return forcedZoom;
    // Single precision, halves rounded up, as the zoom table was tuned with.
    int32_t z = java::round(static_cast<float>(width) / 400.0f);
    z = std::clamp(z, 1, 6);
    while (z > 1 && width / z < 320) --z;
    return z;
}

void Keypad::reset() {
    enabled = false;
    forcedZoom = 0;
}
