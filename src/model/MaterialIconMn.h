#pragma once
// The icons of crafting materials, as the server sends them: one per id, never trimmed during a
// run; an icon sent again for an id replaces the one held. Filled by the message handler, read by the
// equipment and crafting screens. Static; render thread only.

#include <cstdint>
#include <memory>
#include <vector>

class ImageIcon;
class mImage;

class MaterialIconMn {
public:
    static std::vector<std::shared_ptr<ImageIcon>> icons;

    // Appends, or replaces the icon of the same id in its place.
    static void addIcon(std::shared_ptr<ImageIcon> icon);
    static bool isExistIcon(int32_t id);
    static std::shared_ptr<mImage> getImageFromID(int32_t id);

    // Empties the list (game reset, tests).
    static void reset();
};
