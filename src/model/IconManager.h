#pragma once
// The cache of clan icons sent by the server: at most 20 clan records. While it grows, new icons
// go to the back; once full, each new icon goes to the front and pushes out the one in the
// twentieth place. Lookups take the first record of an id.
//
// One instance, CCanvas::iconMn, created when the canvas loads its screens. Render thread only.

#include <cstdint>
#include <memory>
#include <vector>

class Clan;
class Image;

class IconManager {
public:
    static constexpr size_t kCapacity = 20;

    // Adds a clan's icon (no test for an id already present).
    void addIcon(std::shared_ptr<Clan> clan);
    bool isExist(int32_t id) const;
    // The Image inside the first record of that id, or absent.
    std::shared_ptr<Image> getImage(int32_t id) const;

    std::vector<std::shared_ptr<Clan>> icon;
};
