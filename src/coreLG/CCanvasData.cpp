// The canvas's data-pack cache: the records of the five packs the game server sends with their
// versions, the first login's start of the exchange, and the parser of the three packs the client
// reads itself (values with the map list, equipment catalogue, rank captions).

#include <exception>
#include <memory>

#include "CLib/RMS.h"
#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "Equipment/EquipGlass.h"
#include "Equipment/PlayerEquip.h"
#include "Equipment/TypeEquip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "map/MM.h"
#include "map/MapFile.h"
#include "model/CRes.h"
#include "model/DataPackFormat.h"
#include "model/IAction2.h"
#include "model/PlayerInfo.h"
#include "network/GameService.h"
#include "network/Message.h"
#include "player/CPlayer.h"
#include "screen/EquipScreen.h"
#include "screen/LoginScr.h"
#include "screen/PrepareScr.h"
#include "vipfx/VipFx.h"

int8_t CCanvas::mapIconVersion = 0;
int8_t CCanvas::mapValuesVersion = 0;
int8_t CCanvas::tileMapVersion = 0;
int8_t CCanvas::playerVersion = 0;
int8_t CCanvas::equipVersion = 0;
int8_t CCanvas::levelCVersion = 0;
int32_t CCanvas::nBigImage = 0;

// Returns normally even when the store throws, so a caller cannot tell from this call whether the
// record was written.
void CCanvas::saveData(const std::string& name, const std::vector<uint8_t>& data) {
    try {
        RMS::saveRMS(name, data);
    } catch (const std::exception& e) {
        CRes::warn("saveData " + name + ": " + e.what());
    }
}

std::optional<std::vector<uint8_t>> CCanvas::loadData(const std::string& name) {
    return CRes::loadRMSData(name);
}

void CCanvas::saveVersion(const std::string& name, int8_t version) {
    CRes::saveRMSInt(name, version);
}

int32_t CCanvas::loadVersion(const std::string& name) {
    return CRes::loadRMSInt(name);
}

// The record's byte comes back sign-extended, so a stored 200 is held as -56, and a stored 255
// reads as -1, the same as a missing record, and becomes 0.
int8_t CCanvas::versionOf(const char* record) {
    const int32_t v = loadVersion(record);
    return v == -1 ? 0 : int8_t(v);
}

// All versions are loaded before any pack is parsed, because a failed parse then overwrites its
// version with 0; loading them later would undo that. Only the values version is sent from here.
void CCanvas::sendMapData() {
    CRes::out("=============================> SEND MAP DATA");
    mapIconVersion = versionOf(ICON_VERSION);
    mapValuesVersion = versionOf(VALUES_VERSION);
    playerVersion = versionOf(PLAYER_VERSION);
    equipVersion = versionOf(EQUIP_VERSION);
    levelCVersion = versionOf(LEVEL_VERSION);

    // A cached pack that no longer parses is held as version 0, so that the server's copy is read
    // and stored over it. The values pack is read before its version is reported for that reason.
    const auto values = loadData(VALUES_DATA);
    // False both when there is no record and when the record does not parse; the next line tells
    // the two apart and zeroes the version only for a pack that was there and failed.
    const bool valuesRead = values && readMess(*values, TYPE_VALUES);
    if (values && !valuesRead) mapValuesVersion = 0;
    GameService::gI()->sendVersion(2, mapValuesVersion);
    if (!valuesRead) LoginScr::isWait = true;
    // fileData is filled before init is called, and without a cached pack both steps are skipped,
    // so whatever PrepareScr held stays.
    if (auto icons = loadData(ICON_DATA)) {
        PrepareScr::fileData = std::move(icons);
        PrepareScr::init();
    }
    if (auto tiles = loadData(TILE_DATA)) MM::fullData = std::move(tiles);
    // Assigned even when the record is missing, which empties any earlier sprite data; the icon
    // and tile packs above leave the old data in place instead. init runs only when there is data.
    CPlayer::fileData = loadData(PLAYER_DATA);
    if (CPlayer::fileData) CPlayer::init();

    auto equip = loadData(EQUIP_DATA);
    CRes::out(std::string("=======> loadData(\"equipdata2\") != null ") + (equip ? "true" : "false"));
    if (equip && !readMess(*equip, TYPE_EQUIP)) equipVersion = 0;
    if (auto levels = loadData(LEVEL_DATA); levels && !readMess(*levels, TYPE_LEVEL)) levelCVersion = 0;
}

// Rank captions are checked and handed over whole, while the other two packs are read through a
// stream whose exceptions turn into a false result. A type outside the three also returns true,
// since nothing in it was found broken.
bool CCanvas::readMess(const std::vector<uint8_t>& data, int8_t type) {
    if (type == TYPE_LEVEL) {
        // A pack that holds no table is a valid pack and leaves the table alone; only a cut or
        // malformed one fails.
        if (!vk2data::readRanks(data)) return false;
        PlayerInfo::setLevelCaption(data);
        // Runs after setLevelCaption so that it works with the new table; myInfo may still be
        // empty, hence the check.
        if (TerrainMidlet::myInfo) TerrainMidlet::myInfo->getQuanHam();
        return true;
    }
    if (type != TYPE_VALUES && type != TYPE_EQUIP) return true;

    Message m(type, data);
    bool ok = true;
    try {
        if (type == TYPE_VALUES) {
            readValues(*m.reader());
        } else {
            readEquip(*m.reader());
        }
    } catch (const std::exception& e) {
        ok = false;
        if (type == TYPE_EQUIP) CRes::warn(std::string("readMess equipment pack: ") + e.what());
    }
    // Reached after a failed parse too, because the catch above does not rethrow.
    m.cleanup();
    return ok;
}

// Fills the map tables in place, so what was read before an exception stays. With 5 maps declared
// and the third entry cut, NUM_MAP is 5, mapFiles holds 2 and the last three names are blank; a
// false from readMess therefore means the tables are incomplete.
void CCanvas::readValues(codec::DataInputStream& in) {
    const int32_t n = vk2data::readMapCount(in);
    MM::NUM_MAP = int8_t(n);
    MM::mapName.assign(size_t(n), "");
    MM::mapFileName.assign(size_t(n), "");
    // A new pack replaces the map list: appending would keep every older copy of each map.
    MM::mapFiles.clear();
    for (int32_t i = 0; i < n; ++i) {
        auto entry = vk2data::readMapEntry(in);
        // The three lists share the index i, the entry's position in the pack; entry.id goes only
        // into the MapFile and need not equal i.
        MM::mapName[size_t(i)] = entry.name;
        MM::mapFileName[size_t(i)] = entry.fileName;
        MM::mapFiles.push_back(std::make_shared<MapFile>(std::move(entry.file), entry.id, entry.values));
    }
    CRes::out("=============================> MM.mapFileName  " + std::to_string(n));
}

// Reads the pack strictly front to back: classes with their types and pieces, a blob, the bullet
// images and an optional tail. Each read starts where the last one ended, so no step can be
// dropped or moved.
void CCanvas::readEquip(codec::DataInputStream& in) {
    CRes::out("=============================> read Trang bi  type = 1 ");
    PlayerEquip::addGlassEquip({});
    // Collected locally and handed to PlayerEquip only once the last class has been read, so a
    // pack cut among the classes never delivers a partial list.
    std::vector<std::shared_ptr<EquipGlass>> classes;

    const int32_t g = vk2data::readClassCount(in);
    nBigImage = g;
    for (int32_t c = 0; c < g; ++c) {
        vk2data::EquipClass head;
        vk2data::readClassHead(in, head);
        auto glass = std::make_shared<EquipGlass>(head.id);
        glass->maxDamage = head.maxDamage;
        std::vector<std::shared_ptr<TypeEquip>> types;
        const int32_t t = vk2data::readTypeCount(in);
        for (int32_t k = 0; k < t; ++k) {
            const int8_t typeId = in.readByte();
            auto type = std::make_shared<TypeEquip>(typeId);
            std::vector<std::shared_ptr<Equip>> pieces;
            const int32_t e = vk2data::readPieceCount(in);
            for (int32_t j = 0; j < e; ++j) {
                const auto p = vk2data::readPiece(in, typeId);
                auto piece = std::make_shared<Equip>();
                piece->id = p.id;
                // Only pieces of type 0 take a bullet from the pack; the others keep the value a
                // new Equip starts with.
                if (typeId == 0) piece->bullet = p.bullet;
                piece->type = typeId;
                piece->glass = head.id;
                piece->icon = p.icon;
                piece->level = p.level;
                piece->x.assign(p.x.begin(), p.x.end());
                piece->y.assign(p.y.begin(), p.y.end());
                piece->w.assign(p.w.begin(), p.w.end());
                piece->h.assign(p.h.begin(), p.h.end());
                piece->dx.assign(p.dx.begin(), p.dx.end());
                piece->dy.assign(p.dy.begin(), p.dy.end());
                piece->setInvAtribute();
                piece->getInvAtribute(p.attributes);
                piece->getShopAtribute(p.attributes);
                pieces.push_back(std::move(piece));
            }
            type->addEquip(std::move(pieces));
            types.push_back(std::move(type));
        }
        glass->addType(std::move(types));
        classes.push_back(std::move(glass));
    }
    PlayerEquip::addGlassEquip(std::move(classes));
    // The blob's content is not used, but it has to be passed over for the stream to stand at the
    // first bullet image.
    vk2data::skipBlob(in);

    CRes::out("2 =============================> read Trang bi  type = 1 ");
    // These icons come from resource files, not from the stream, and file numbers start at 1: slot
    // 0 loads "/equip/01.png". The index is captured by value because the callback may run after
    // the loop has ended.
    for (size_t i = 0; i < EquipScreen::imgIconEQ.size(); ++i) {
        mImage::createImage("/equip/0" + std::to_string(i + 1) + ".png",
                            IAction2::of([i](const std::shared_ptr<Image>& img) {
                                EquipScreen::imgIconEQ[i] = std::make_shared<mImage>(img);
                            }));
    }

    CRes::out("3 =============================> read Trang bi  type = 1 ");
    // The number of images read is the size of the bullets table, not a count in the pack.
    // Changing that size without changing the pack would leave the stream at the wrong place for
    // the index below.
    for (size_t k = 0; k < PlayerEquip::bullets.size(); ++k) {
        const auto bytes = vk2data::readBlock(in, "bullet image");
        mImage::createImage(bytes, 0, int32_t(bytes.size()),
                            IAction2::of([k](const std::shared_ptr<Image>& img) {
                                PlayerEquip::bullets[k] = std::make_shared<mImage>(img);
                            }));
    }
    // The tail is optional: a pack that ends after the bullet images is still complete.
    if (in.available() > 0) VipFx::readIndex(in);

    CRes::out("===================> create PlayerEquip.playerData to set myEquip!");
    CRes::out(std::string(
                  "__ =============================> read Trang bi  type = 1 have PlayerEquip.playerData ") +
              (PlayerEquip::playerData ? "true" : "false"));
    CRes::out("4 =============================> read Trang bi  type = 1 !!!!! DONE!!!!");
}

// Clears the values in memory only; the stored records stay, and the next sendMapData loads the
// versions from them again.
void CCanvas::resetData() {
    mapIconVersion = 0;
    mapValuesVersion = 0;
    tileMapVersion = 0;
    playerVersion = 0;
    equipVersion = 0;
    levelCVersion = 0;
    nBigImage = 0;
}
