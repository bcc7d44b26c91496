/*
 * Draws one crafting formula from top to bottom, centred on the canvas: title, product, ability
 * lines, level, required piece, materials. It reads the fields as they stand and changes none of
 * them. Everything below the ability lines is placed relative to h1, which must therefore match
 * the number of lines before painting.
 */
#include "model/Fomula.h"

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/Font.h"
#include "model/Language.h"
#include "model/PlayerInfo.h"

namespace {
constexpr int32_t CENTRE = 3;
constexpr int32_t LEFT = 0;
// Row pitch in pixels; h1 has to be built with the same value. Three ability lines sit at y 50, 68
// and 86, and with h1 at 54 the level line follows at 107.
constexpr int32_t LINE = 18;
}  // namespace

std::shared_ptr<mImage> Fomula::getImageMaterial(int32_t) const {
    return nullptr;
}

void Fomula::paint(mGraphics& g) {
    const int32_t cx = CCanvas::width / 2;
    Font::bigFont.drawString(g, Language::congthucchetao(), cx, 5, CENTRE);
    if (e) {
        Font::normalFont.drawString(g, e->name, cx, 30, CENTRE);
        e->drawIcon(g, cx + Font::normalFont.getWidth(e->name) / 2 + 10, 30, false);
    }
    for (size_t i = 0; i < ability.size(); ++i) {
        Font::borderFont.drawString(g, ability[i], cx, 50 + LINE * int32_t(i), CENTRE);
    }
    const auto& me = TerrainMidlet::myInfo;
    const std::string myLevel = me ? std::to_string(me->level2) : "0";
    Font::borderFont.drawString(
        g, Language::levelRequire() + ": " + myLevel + "/" + std::to_string(levelRequire), cx, h1 + 53,
        CENTRE);
    if (equipRequire) {
        equipRequire->drawIcon(g, cx - 78, h1 + 70, false);
        Font::normalFont.drawString(g, "1x " + equipRequire->name, cx - 55, h1 + 71, LEFT);
    }
    Font::normalFont.drawString(g, isHave ? "1/1" : "0/1", cx + 70, h1 + 71, CENTRE);
    // The names decide how many rows appear. Icons and counts are checked against their own sizes,
    // so a row still shows its name while its icon is absent.
    for (size_t j = 0; j < materialName.size(); ++j) {
        const int32_t row = LINE * int32_t(j);
        if (j < imgMaterial.size() && imgMaterial[j]) {
            g.drawImage(imgMaterial[j], cx - 70, h1 + 97 + row, CENTRE, false);
        }
        Font::normalFont.drawString(g, materialName[j], cx - 55, h1 + 89 + row, LEFT);
        if (j < numMaterial.size())
            Font::normalFont.drawString(g, numMaterial[j], cx + 70, h1 + 89 + row, CENTRE);
    }
}
