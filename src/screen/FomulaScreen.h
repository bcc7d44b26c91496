#pragma once
// The crafting formula page: one formula of the list the server sends at a time. It keeps the
// list, the shown formula and the material icons as they arrive, and shows only its title yet. The
// canvas holds its one instance (CCanvas::fomulaScreen). Render thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "screen/StandInScreen.h"

class Fomula;

class FomulaScreen : public StandInScreen {
public:
    FomulaScreen();

    // Empties the list before a new one arrives.
    void clear();
    // Adds one received formula.
    void setFomula(std::shared_ptr<Fomula> fomula);
    // A material icon arrived in the icon cache: every material slot of that id without an image
    // takes it.
    void refreshMaterialIcon(int32_t id);

    std::vector<std::shared_ptr<Fomula>> fomulas;
    int32_t select = 0;
};
