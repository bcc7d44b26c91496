#pragma once
// Every game static back at its start-up value when a fixture is built. Declared as the fixture's
// first member, it runs before the members that install platform pieces: the headless application
// installs its virtual clock when it is made, and the reset would put the system clock back.

#include "app/GameStatics.h"

namespace vk2test {

struct FreshStatics {
    FreshStatics() { GameStatics::resetAll(); }
};

}  // namespace vk2test
