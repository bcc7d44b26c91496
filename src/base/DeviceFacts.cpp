/*
 * Holds the shared device values; reset() repeats the initializers below, so a changed default
 * must change in both places.
 */
#include "base/DeviceFacts.h"

namespace base {

int8_t DeviceFacts::kind = DeviceFacts::PC;
int8_t DeviceFacts::build = DeviceFacts::BUILD;
bool DeviceFacts::keypad = false;
int32_t DeviceFacts::width = 0;
int32_t DeviceFacts::height = 0;

void DeviceFacts::reset() {
    kind = PC;
    build = BUILD;
    keypad = false;
    width = 0;
    height = 0;
}

}  // namespace base
