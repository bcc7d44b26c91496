#pragma once
// What the avatar screenshot tests load before drawing: the generated character and equipment packs
// of the local server's data folder and each class's big equipment image, into the game's statics.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CLib/mImage.h"
#include "DataPackStore.h"
#include "Equipment/PlayerEquip.h"
#include "coreLG/CCanvas.h"
#include "player/CPlayer.h"

namespace vk2test {

inline std::vector<uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads the packs of `dataDir` (the equipment pack carries the VIP index with the base pack) and
// the big images of `classes` classes; a test fails at once when the equipment pack is refused.
inline void loadOutfitPacks(const std::filesystem::path& dataDir, int classes) {
    const localserver::DataPackStore store(dataDir);
    CPlayer::fileData = store.pack(3);
    CPlayer::init();
    ASSERT_TRUE(CCanvas::readMess(store.pack(4), CCanvas::TYPE_EQUIP));
    PlayerEquip::imgData.emplace(size_t(classes));
    for (int c = 0; c < classes; ++c) {
        const auto png = readFile(dataDir / ("bigImage" + std::to_string(c) + ".png"));
        (*PlayerEquip::imgData)[size_t(c)] = mImage::createImage(png, 0, int32_t(png.size()), "");
    }
}

}  // namespace vk2test
