#include "screen/FomulaScreen.h"

#include <algorithm>
#include <utility>

#include "model/Fomula.h"
#include "model/MaterialIconMn.h"

FomulaScreen::FomulaScreen() : StandInScreen("Công thức") {}

void FomulaScreen::clear() {
    fomulas.clear();
    select = 0;
}

void FomulaScreen::setFomula(std::shared_ptr<Fomula> fomula) {
    if (fomula) fomulas.push_back(std::move(fomula));
}

void FomulaScreen::refreshMaterialIcon(int32_t id) {
    if (!MaterialIconMn::isExistIcon(id)) return;
    for (const auto& f : fomulas) {
        const size_t n = std::min(f->idImage.size(), f->imgMaterial.size());
        for (size_t j = 0; j < n; ++j)
            if (f->idImage[j] == id && !f->imgMaterial[j]) f->imgMaterial[j] = MaterialIconMn::getImageFromID(id);
    }
}
