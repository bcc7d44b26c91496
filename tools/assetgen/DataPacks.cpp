#include "DataPacks.h"

#include <array>
#include <fstream>
#include <map>
#include <stdexcept>

#include "BossArt.h"
#include "BulletArt.h"
#include "Catalogue.h"
#include "CharacterArt.h"
#include "Raster.h"
#include "Tiles.h"
#include "SkinArt.h"
#include "VipArt.h"
#include "model/DataPackFormat.h"
#include "model/FilePackFormat.h"

namespace assetgen {

namespace {

namespace fs = std::filesystem;

// One colour per character class (slot 0 to 9), also used by its bullet and big image.
constexpr std::array<uint32_t, 10> kClassColour = {0xE8C21A, 0xE85A9C, 0x3FAE49, 0x2E86DE, 0x8E5A2B,
                                                   0x7F8C8D, 0xF07F1E, 0x9B59B6, 0x16A085, 0xC0392B};

constexpr int kTypes = 5;

struct MapDef {
    int8_t id;
    const char* name;
    const char* file;
    uint16_t width, height;
    std::vector<vk2data::MapTile> tiles;
    std::array<int16_t, 5> values;  // background id, background y, cloud y, water y, water class
};

const std::vector<MapDef>& maps() {
    // Tiles (id, x, y): rolling ground side by side, floating islands above it, and in the desert a
    // bridge over the gap between two dunes. Every tile image lives on the server only.
    static const std::vector<MapDef> defs = {
        {0, "Đồng cỏ", "map0", 1000, 520,
         {{0, 0, 320}, {0, 330, 340}, {0, 660, 320}, {1, 400, 180}},
         {0, 120, 40, 500, -1}},
        {1, "Sa mạc", "map1", 1100, 520,
         {{2, 0, 330}, {2, 680, 330}, {3, 400, 320}},
         {1, 140, 30, 500, -1}},
        {2, "Băng tuyết", "map2", 1000, 560,
         {{4, 0, 410}, {4, 330, 420}, {4, 660, 410}, {5, 180, 270}, {5, 640, 250}},
         {2, 160, 50, 470, 0}},
        {3, "Núi lửa", "map3", 1200, 560,
         {{6, 0, 410}, {6, 400, 400}, {6, 790, 410}, {7, 500, 230}},
         {3, 150, 20, 540, -1}},
        {4, "Đảo xanh", "map4", 1000, 560,
         {{1, 80, 330}, {0, 320, 360}, {1, 740, 320}},
         {0, 130, 40, 450, 1}},
        // The boss maps come last in the list (the client counts them from its end); they keep
        // the ground of the maps above.
        {5, "Bom biết đi", "map5", 1000, 520,
         {{0, 0, 320}, {0, 330, 340}, {0, 660, 320}, {1, 400, 180}},
         {0, 120, 40, 500, -1}},
        {6, "Người máy", "map6", 1100, 520,
         {{2, 0, 330}, {2, 680, 330}, {3, 400, 320}},
         {1, 140, 30, 500, -1}},
        {7, "Đĩa bay", "map7", 1000, 560,
         {{4, 0, 410}, {4, 330, 420}, {4, 660, 410}, {5, 180, 270}, {5, 640, 250}},
         {2, 160, 50, 470, 0}},
        {8, "Khinh khí cầu", "map8", 1200, 560,
         {{6, 0, 410}, {6, 400, 400}, {6, 790, 410}, {7, 500, 230}},
         {3, 150, 20, 540, -1}},
        {9, "Hang nhện", "map9", 1000, 560,
         {{1, 80, 330}, {0, 320, 360}, {1, 740, 320}},
         {0, 130, 40, 450, 1}},
        {10, "Bóng ma", "map10", 1000, 520,
         {{0, 0, 320}, {0, 330, 340}, {0, 660, 320}, {1, 400, 180}},
         {0, 120, 40, 500, -1}},
    };
    return defs;
}

std::vector<uint8_t> valuesPack() {
    std::vector<vk2data::MapEntry> entries;
    for (const MapDef& d : maps()) {
        vk2data::MapEntry e;
        e.id = d.id;
        e.file = vk2data::writeMapFile(d.width, d.height, d.tiles);
        e.values = d.values;
        e.name = d.name;
        e.fileName = d.file;
        entries.push_back(std::move(e));
    }
    return vk2data::writeValuesPack(entries);
}

// A map preview: sky, the map's tiles scaled down (later tiles over earlier ones), water where
// the map has it.
Raster mapPreview(const MapDef& d) {
    const int w = 72, h = 44;
    Raster r(w, h, opaque(0x9FD3F5));
    std::map<int8_t, Raster> images;
    for (const auto& t : d.tiles)
        if (!images.count(t.id)) images.emplace(t.id, tileImage(t.id));
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const int mx = px * d.width / w, my = py * d.height / h;
            for (const auto& t : d.tiles) {
                const Raster& img = images.at(t.id);
                const int tx = mx - t.x, ty = my - t.y;
                if (tx < 0 || ty < 0 || tx >= img.width() || ty >= img.height()) continue;
                if ((img.at(tx, ty) >> 24) != 0) r.set(px, py, img.at(tx, ty));
            }
        }
    }
    if (d.values[4] >= 0) r.fillRect(0, d.values[3] * h / d.height, w, h, opaque(0x2A6FD6));
    r.frameRect(0, 0, w, h, opaque(0x333333));
    return r;
}

// The frame drawn over every preview: a rounded gold border, clear inside.
Raster previewFrame() {
    Raster r(78, 48);
    r.fillRoundRect(0, 0, 78, 48, 5, opaque(0xC9A227));
    for (int y = 3; y < 45; ++y)
        for (int x = 3; x < 75; ++x) r.set(x, y, kClear);
    return r;
}

std::vector<uint8_t> iconPack() {
    vk2pack::PackWriter pack;
    for (const MapDef& d : maps()) pack.add(std::string(d.file) + ".png", mapPreview(d).encodePng());
    pack.add("khungmap.png", previewFrame().encodePng());
    return pack.bytes();
}

std::vector<uint8_t> playerPack() {
    static const char* const kSheets[] = {"yellowP.png",  "cuteGirl.png", "greenP.png", "conKhiP.png",
                                          "rocketer.png", "robot.png",    "ga.png",     "tazz.png",
                                          "apache.png",   "cowg.png"};
    vk2pack::PackWriter pack;
    for (size_t c = 0; c < 10; ++c) pack.add(kSheets[c], bodySheet(int(c)).encodePng());
    pack.add("magenta.png", bodySheet(10).encodePng());
    // The bosses, their parts and their effects.
    for (const auto& [name, picture] : bossPackImages()) pack.add(name, picture.encodePng());
    return pack.bytes();
}

std::vector<uint8_t> equipPack() {
    std::vector<vk2data::EquipClass> classes;
    for (int8_t c = 0; c < 10; ++c) {
        vk2data::EquipClass cls;
        cls.id = c;
        cls.maxDamage = int16_t(200 + 20 * c);
        for (int8_t t = 0; t < kTypes; ++t) {
            vk2data::EquipType type;
            type.id = t;
            for (int k = 0; k < kPiecesPerType; ++k) {
                vk2data::EquipPiece p;
                p.id = int16_t(c * 100 + t * 10 + k);
                // The better gun shoots the second sprite of its kind's bullet sheet.
                p.bullet = int8_t(k);
                p.icon = int16_t(t * 2 + k);
                // The better pieces need level 10, but those of the first class, every new
                // account's, level 1 as the plain ones.
                p.level = int8_t(k == 0 || c == 0 ? 1 : 10);
                // Each frame is the class's body box on its equipment sheet, drawn over the body's
                // box: the avatar places a piece at (dx + 18, dy + 40) from the box's corner.
                const int w = classWidth(c), h = classHeight(c);
                for (int f = 0; f < kPieceFrames; ++f) {
                    p.x[size_t(f)] = int16_t(f * w);
                    p.y[size_t(f)] = int16_t((t * kPiecesPerType + k) * h);
                    p.w[size_t(f)] = int8_t(w);
                    p.h[size_t(f)] = int8_t(h);
                    p.dx[size_t(f)] = -18;
                    p.dy[size_t(f)] = -40;
                }
                // Five (value, percent) bonuses: the better piece adds more.
                for (size_t a = 0; a < 5; ++a)
                    p.attributes[a * 2] = int8_t((a == size_t(t % 5)) ? 3 + 5 * k : k);
                type.pieces.push_back(p);
            }
            // The VIP wings of each sample set: piece 1000 + set with VIP icon 2000 + set, drawn
            // like the better wings when the set's effects do not replace them.
            for (int set : {kVipWingsSet, kVipKnightSet}) {
                if (t != 4) break;
                vk2data::EquipPiece vip = type.pieces.back();
                vip.id = int16_t(1000 + set);
                vip.icon = int16_t(2000 + set);
                vip.level = 1;
                type.pieces.push_back(vip);
            }
            // The skin sets' wings, shown with the plain VIP gem icon.
            for (int set : {kSkinCrystalSet, kSkinGoldSet}) {
                if (t != 4) break;
                vk2data::EquipPiece vip = type.pieces.back();
                vip.id = int16_t(1000 + set);
                vip.icon = 2000;
                vip.level = 1;
                type.pieces.push_back(vip);
            }
            cls.types.push_back(std::move(type));
        }
        classes.push_back(std::move(cls));
    }
    vk2data::EquipTail tail;
    for (size_t c = 0; c < 10; ++c) tail.bullets[c] = bulletSheet(int(c)).encodePng();
    return vk2data::writeEquipPack(classes, tail);
}

std::vector<uint8_t> rankPack() {
    return vk2data::writeRanks({{"Đại tướng", 60},
                                {"Thượng tướng", 50},
                                {"Đại tá", 40},
                                {"Thượng tá", 32},
                                {"Trung tá", 25},
                                {"Thiếu tá", 19},
                                {"Đại úy", 14},
                                {"Trung úy", 10},
                                {"Thiếu úy", 6},
                                {"Trung sĩ", 3},
                                {"Binh nhì", 0}});
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::vector<ServerPack> serverPacks() {
    return {{1, "icon.pack", 1, iconPack()},
            {2, "values.pack", 1, valuesPack()},
            {3, "player.pack", 1, playerPack()},
            {4, "equip.pack", 1, equipPack()},
            {5, "level.pack", 1, rankPack()}};
}

std::vector<std::vector<uint8_t>> bigImages() {
    std::vector<std::vector<uint8_t>> images;
    for (int c = 0; c < int(kClassColour.size()); ++c) images.push_back(equipSheet(c).encodePng());
    return images;
}

void writeServerData(const fs::path& serverDir) {
    fs::create_directories(serverDir / "hole");
    for (const ServerPack& p : serverPacks()) {
        std::vector<uint8_t> file;
        file.reserve(1 + p.bytes.size());
        file.push_back(static_cast<uint8_t>(p.version));
        file.insert(file.end(), p.bytes.begin(), p.bytes.end());
        writeBytes(serverDir / p.file, file);
    }
    // Terrain tile images by id (the file name carries the id's unsigned byte, as message 126 does).
    for (int8_t id : tileIds()) {
        const std::vector<uint8_t> png = tileImage(id).encodePng();
        // The answer (type, id, 16-bit length, bytes) must fit one ordinary frame.
        if (png.size() > 0xFFFF - 4) throw std::runtime_error("tile image too large: " + std::to_string(id));
        writeBytes(serverDir / ("tile" + std::to_string(uint8_t(id)) + ".png"), png);
    }
    // The hole masks, so that the server cuts its battle terrain as the clients do.
    for (const Asset& a : catalogue())
        if (a.pack == "effect/Hole") writeBytes(serverDir / "hole" / a.name, renderAsset(a).encodePng());
    // The VIP effect packs: the server builds the VIP index of the equipment pack from them.
    fs::create_directories(serverDir / "vip");
    const VipPacks vip = vipPacks();
    writeBytes(serverDir / "vip" / "base.vpk", vip.base);
    writeBytes(serverDir / "vip" / "icons.png", vip.iconStrip);
    writeBytes(serverDir / "vip" / ("set" + std::to_string(kVipWingsSet) + ".vpk"), vip.wings);
    writeBytes(serverDir / "vip" / ("set" + std::to_string(kVipKnightSet) + ".vpk"), vip.knight);
    writeBytes(serverDir / "vip" / ("set" + std::to_string(kVipKnightSet) + "-alt.vpk"), vip.knightAlt);
    for (size_t k = 0; k < vip.booms.size(); ++k)
        writeBytes(serverDir / "vip" / ("set" + std::to_string(kVipFirstBoomSet + int(k)) + ".vpk"),
                   vip.booms[k]);
    writeBytes(serverDir / "vip" / ("set" + std::to_string(kSkinCrystalSet) + ".skr"), crystalSkinPack());
    writeBytes(serverDir / "vip" / ("set" + std::to_string(kSkinGoldSet) + ".skr"), goldSkinPack());
    const auto images = bigImages();
    for (size_t id = 0; id < images.size(); ++id)
        writeBytes(serverDir / ("bigImage" + std::to_string(id) + ".png"), images[id]);
}

}  // namespace assetgen
