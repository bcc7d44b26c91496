#pragma once
// Loads the local server's data into the client as a login's download would, for screenshot tests:
// the map list and game values, the room thumbnails, the character sprites, the equipment catalogue
// and, when asked, the class equipment sheets (the big images) that dress the avatars.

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
#include "screen/PrepareScr.h"

namespace vk2test {

// False when the values or the equipment pack does not parse.
inline bool loadServerArt(const std::filesystem::path& dir, bool sheets) {
    const localserver::DataPackStore store(dir);
    if (!CCanvas::readMess(store.pack(2), CCanvas::TYPE_VALUES)) return false;
    if (!CCanvas::readMess(store.pack(4), CCanvas::TYPE_EQUIP)) return false;
    PrepareScr::fileData = store.pack(1);
    PrepareScr::init();
    CPlayer::fileData = store.pack(3);
    CPlayer::init();
    if (!sheets) return true;
    PlayerEquip::imgData.emplace(store.bigImageCount());
    for (size_t c = 0; c < store.bigImageCount(); ++c) {
        std::ifstream in(dir / ("bigImage" + std::to_string(c) + ".png"), std::ios::binary);
        const std::vector<uint8_t> png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        (*PlayerEquip::imgData)[c] = mImage::createImage(png, 0, static_cast<int32_t>(png.size()), "");
    }
    return true;
}

}  // namespace vk2test
