#pragma once
// The local server's data: the five versioned data packs it sends at login (values with the map
// list and map files, room icons with the map previews, character sprites, equipment catalogue,
// rank captions) and the ten big equipment images. Written into the folder "server" of the
// generator's output, one file per pack: "<name>.pack" holds the pack's version byte followed by
// the pack, "bigImage<id>.png" one big image. The art is plain shapes in one colour per
// character class, so a player tells the classes apart at a glance.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct ServerPack {
    // The pack number of the exchange (1 icons, 2 values, 3 characters, 4 equipment, 5 ranks).
    int number = 0;
    // The file name inside the server folder.
    std::string file;
    int8_t version = 1;
    std::vector<uint8_t> bytes;
};

// The packs in pack-number order, and the big images by class id.
std::vector<ServerPack> serverPacks();
std::vector<std::vector<uint8_t>> bigImages();

// Writes every pack and big image below `serverDir`.
void writeServerData(const std::filesystem::path& serverDir);

}  // namespace assetgen
