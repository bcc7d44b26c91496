#pragma once
// The icons of crafting materials, as the server sends them: an unbounded list, never trimmed
// during a run; lookups take the first icon of an id. Filled by the message handler, read by the
// equipment and crafting screens. Static; render thread only.

#include <cstdint>
#include <memory>
#include <vector>

class ImageIcon;
class mImage;

class MaterialIconMn {
public:
    static std::vector<std::shared_ptr<ImageIcon>> icons;

    // Appends (no test for an id already present).
    static void addIcon(std::shared_ptr<ImageIcon> icon);
    static bool isExistIcon(int32_t id);
    static std::shared_ptr<mImage> getImageFromID(int32_t id);

    // Empties the list (game reset, tests).
    static void reset();
};
