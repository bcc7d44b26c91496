#pragma once
// One crafting formula: the piece it consumes, the piece it makes, its materials with their counts
// and icons, and the ability lines of the result; it draws itself on the formula screen. Owned by
// the formula list (std::shared_ptr); render thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Equip;
class mGraphics;
class mImage;

class Fomula {
public:
    // Per material: "owned/needed", the icon (absent until it arrives), the icon id and the name.
    std::vector<std::string> numMaterial;
    std::vector<std::shared_ptr<mImage>> imgMaterial;
    std::vector<int32_t> idImage;
    // The piece the formula consumes, and whether the player owns it.
    std::shared_ptr<Equip> equipRequire;
    bool isHave = false;
    int32_t levelRequire = 0;
    // The piece the formula makes.
    std::shared_ptr<Equip> e;
    std::shared_ptr<Equip> eRequire;
    std::vector<std::string> materialName;
    // Ability lines of the result; h1 is their height (18 per line).
    std::vector<std::string> ability;
    bool finish = false;
    // Formula group id.
    int32_t ID = 0;
    int32_t h1 = 0;
    int32_t h2 = 0;

    // Not used.
    std::shared_ptr<mImage> getImageMaterial(int32_t id) const;
    void paint(mGraphics& g);
    void update() {}
    void input() {}
};
