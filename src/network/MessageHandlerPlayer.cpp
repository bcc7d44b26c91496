/*
 * Handles the server messages that concern the player's own record: login data packs, images,
 * owned equipment, materials, money, experience and character choice. A handler reads its fields
 * in wire order, writes them to shared state such as TerrainMidlet::myInfo, PlayerEquip::imgData
 * and EquipScreen::inventory, then refreshes the screens that exist. At login the packs form a
 * chain, in which handling one pack sends the version request for the next. The last pack either
 * completes the login or asks for the big images, and then the arrival of the final missing image
 * completes it. Reads must keep their order and width, since one skipped field shifts all that
 * follow.
 */
#include "network/MessageHandler.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CLib/RMS.h"
#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "codec/CodecError.h"
#include "codec/DataInputStream.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/Clan.h"
#include "model/EquipStats64.h"
#include "model/ImageIcon.h"
#include "model/Language.h"
#include "model/LuckyGift.h"
#include "model/IconManager.h"
#include "model/MaterialIconMn.h"
#include "model/PlayerInfo.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/IGameLogicHandler.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "shop/ShopLinhTinh.h"
#include "vipfx/VipFx.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/EquipScreen.h"
#include "screen/FomulaScreen.h"
#include "screen/GameScr.h"
#include "screen/Inventory.h"
#include "screen/LevelScreen.h"
#include "screen/LoginScr.h"
#include "screen/LuckyGifrScreen.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"

namespace {

using codec::DataInputStream;

// Big equipment images at most: one per character class.
constexpr int32_t MAX_BIG_IMAGES = 64;

// The main menu becomes the current screen.
void showMenu() {
    if (CCanvas::menuScr) CCanvas::menuScr->show();
}

// Turns a missing own record into an exception, so a handler that cannot work without it stops
// here. Handlers that can do without the record test TerrainMidlet::myInfo themselves.
PlayerInfo& me() {
    if (!TerrainMidlet::myInfo) throw std::logic_error("no own record");
    return *TerrainMidlet::myInfo;
}

std::vector<uint8_t> readBlock(DataInputStream& in, int64_t len) {
    // The length comes from the message, so it is checked before memory is reserved: a length of
    // 500 with 300 bytes left throws, and so does a negative one.
    if (len < 0 || static_cast<uint64_t>(len) > in.available())
        throw codec::CodecError("block length " + std::to_string(len));
    std::vector<uint8_t> bytes(static_cast<size_t>(len));
    in.readFully(bytes);
    return bytes;
}

// Saving, loading and clearing an image all build the record name here, so 3 gives "bigImage3"
// everywhere. A different format would leave images already saved out of reach.
std::string bigImageKey(int32_t id) {
    return "bigImage" + std::to_string(id);
}

// The login is complete: the server hears the final version report and the game goes on.
void completeLogin(IGameLogicHandler& logic) {
    LoginScr::isWait = false;
    // With the flag down, a big image that arrives later is still stored by onBigImage but cannot
    // complete the login a second time.
    MessageHandler::bigImagesPending = false;
    GameService::gI()->sendVersion(6, 0);
    CCanvas::endDlg();
    // Called after endDlg, so a dialog that the callback opens is not closed by this function.
    logic.onLoginSuccess();
}

void requestBigImages() {
    // Raised before the requests go out, because onBigImage completes the login only while this
    // flag is set.
    MessageHandler::bigImagesPending = true;
    for (int32_t id = 0; id < CCanvas::nBigImage; ++id)
        GameService::gI()->getBigImage(static_cast<int8_t>(id));
}

// True when every big image of the cache loaded into the image table.
bool loadBigImageCache() {
    const int32_t n = std::clamp(CCanvas::nBigImage, 0, MAX_BIG_IMAGES);
    // Starts a fresh table of empty slots. If a later image fails to load, the slots already
    // filled keep their images and the caller requests the whole set.
    PlayerEquip::imgData.emplace(static_cast<size_t>(n));
    for (int32_t id = 0; id < n; ++id) {
        const auto bytes = CCanvas::loadData(bigImageKey(id));
        if (!bytes) return false;
        auto img = mImage::createImage(*bytes, 0, static_cast<int32_t>(bytes->size()), bigImageKey(id));
        // The wrapper can exist without a decoded image inside it, so both are tested before the
        // entry counts as loaded.
        if (!img || !img->image) {
            CRes::warn("MessageHandler ================> bigImage" + std::to_string(id) +
                       " cache is corrupt, treating as missing");
            return false;
        }
        (*PlayerEquip::imgData)[static_cast<size_t>(id)] = img;
    }
    return true;
}

// Reads a pack body of a 16-bit (or, for the equipment pack, 32-bit) length.
// Keeps a received pack and its version in the record store.
void storePack(const char* dataRecord, const char* versionRecord, const std::vector<uint8_t>& data,
               int8_t version) {
    // The data goes in before its version. If saving the data throws, the stored version does not
    // move on to bytes that were never kept.
    CCanvas::saveData(dataRecord, data);
    CCanvas::saveVersion(versionRecord, version);
}

// The login screen's download progress moves on to `now` of `cap`.
void progress(int32_t now, int32_t cap) {
    LoginScr::currTime = now;
    LoginScr::maxTime = cap;
}

// A wide pack starts with a signed 32-bit length, the others with an unsigned 16-bit one, which
// limits their body to 65535 bytes. Both lengths pass through the check in readBlock.
std::vector<uint8_t> readPack(DataInputStream& in, bool wide) {
    return readBlock(in, wide ? in.readInt() : in.readUnsignedShort());
}

}  // namespace

// Takes one step of the login chain, which runs through packs 2, 1, 3, 4 and 5. For packs 1 to 4
// the version byte decides whether a body is read: when it equals the local version the cached
// data stays in use and the body is skipped, otherwise the body is read and applied. Either way
// the progress moves and the next request is sent, so an unchanged pack does not stall the login.
void MessageHandler::onDataPack(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    const int8_t pack = in.readByte();
    // An unknown pack number ends here before any request is sent, so it does not advance the
    // chain.
    if (pack < 1 || pack > 5) return;
    const int8_t version = in.readByte();
    auto* gs = GameService::gI();
    switch (pack) {
        case 2:
            LoginScr::isWait = true;
            if (version == CCanvas::mapValuesVersion) {
                CCanvas::startWaitDlgWithoutCancel(Language::pleaseWait(), 5);
                LoginScr::isWait = false;
            } else {
                const auto data = readPack(in, false);
                // Data and version are stored only if readMess accepts the body. After a refusal
                // the stored version stays as it was, and the chain still goes on.
                if (CCanvas::readMess(data, CCanvas::TYPE_VALUES))
                    storePack(CCanvas::VALUES_DATA, CCanvas::VALUES_VERSION, data, version);
            }
            progress(15, 30);
            gs->sendVersion(1, CCanvas::tileMapVersion);
            break;
        case 1:
            if (version != CCanvas::mapIconVersion) {
                PrepareScr::fileData = readPack(in, false);
                PrepareScr::init();
                storePack(CCanvas::ICON_DATA, CCanvas::ICON_VERSION, *PrepareScr::fileData, version);
            }
            progress(45, 60);
            gs->sendVersion(3, CCanvas::mapIconVersion);
            break;
        case 3:
            if (version != CCanvas::playerVersion) {
                const auto data = readPack(in, false);
                CPlayer::fileData = data;
                CPlayer::init();
                storePack(CCanvas::PLAYER_DATA, CCanvas::PLAYER_VERSION, data, version);
            }
            progress(60, 75);
            gs->sendVersion(4, CCanvas::equipVersion);
            break;
        case 4:
            if (version != CCanvas::equipVersion) {
                // This is the one pack whose length takes four bytes. Reading it as a 16-bit
                // length would take half of the length for the whole and start the body two bytes
                // early.
                const auto data = readPack(in, true);
                if (CCanvas::readMess(data, CCanvas::TYPE_EQUIP))
                    storePack(CCanvas::EQUIP_DATA, CCanvas::EQUIP_VERSION, data, version);
            }
            progress(75, 90);
            gs->sendVersion(5, CCanvas::equipVersion);
            break;
        case 5: {
            // The rank captions are an optional part of this pack. An error in them is logged and
            // swallowed, so that it cannot keep the login from completing.
            try {
                if (in.available() >= 2) {
                    const int32_t len = in.readUnsignedShort();
                    // An absent, empty or cut-off caption block is passed over, and the captions
                    // saved earlier stay in place.
                    if (len >= 1 && in.available() >= static_cast<size_t>(len)) {
                        const auto data = readBlock(in, len);
                        if (PlayerInfo::setLevelCaption(data)) {
                            CCanvas::saveData(CCanvas::LEVEL_DATA, data);
                            if (TerrainMidlet::myInfo) TerrainMidlet::myInfo->getQuanHam();
                        }
                    }
                }
            } catch (const std::exception& e) {
                CRes::warn(std::string("rank captions: ") + e.what());
            }
            // Chooses how the login ends. With 8 big images and a new version, all 8 are requested
            // and the login waits for onBigImage; with the same version they come from the local
            // cache and the login completes right here. A cache with a gap falls back to
            // requesting them.
            if (CCanvas::nBigImage <= 0) {
                // Nothing to fetch: the login completes at once.
                if (version != CCanvas::levelCVersion) CCanvas::saveVersion(CCanvas::LEVEL_VERSION, version);
                completeLogin(logic);
            } else if (version != CCanvas::levelCVersion) {
                CCanvas::saveVersion(CCanvas::LEVEL_VERSION, version);
                requestBigImages();
            } else if (loadBigImageCache()) {
                completeLogin(logic);
            } else {
                // The cached entries are cleared first, so a broken one is not found again if its
                // replacement never arrives.
                for (int32_t id = 0; id < CCanvas::nBigImage; ++id) RMS::clearRMS(bigImageKey(id));
                CRes::err(
                    "MessageHandler ================> SUB_FILEPACK_6 local cache missing/corrupt, requesting "
                    "big "
                    "images individually");
                requestBigImages();
            }
            break;
        }
        default:
            break;
    }
}

// A big equipment image (120; -120 carries an HD image of a 32-bit length).
void MessageHandler::onBigImage(int8_t command, DataInputStream& in, IGameLogicHandler& logic) {
    const bool hd = command == -120;
    const int32_t id = in.readByte();
    const int64_t len = hd ? in.readInt() : in.readUnsignedShort();
    // The block is taken off the stream before the id is checked, because the length sits between
    // the id and the image bytes.
    const auto bytes = readBlock(in, len);
    // The id sizes the table below, so this limit keeps it to 64 slots. As the byte is signed,
    // values from 64 to 127 and negative ones are refused.
    if (id < 0 || id >= MAX_BIG_IMAGES) throw std::out_of_range("big image id " + std::to_string(id));
    auto& table = PlayerEquip::imgData;
    if (!table) table.emplace(static_cast<size_t>(id + 1));
    // Images may arrive in any order, so the table grows to fit the id. If id 5 comes first into
    // an empty table, it gets six slots, five of them empty, and the loop at the end sees those as
    // still missing.
    if (table->size() <= static_cast<size_t>(id)) table->resize(static_cast<size_t>(id + 1));
    auto img = mImage::createImage(bytes, 0, static_cast<int32_t>(bytes.size()), "");
    // A wrapper without a decoded image counts as a failure, so such bytes are neither saved nor
    // put in the table.
    if (img && !img->image) img.reset();
    if (img) {
        CCanvas::saveData(bigImageKey(id), bytes);
        (*table)[static_cast<size_t>(id)] = img;
    } else {
        CRes::warn(
            "MessageHandler ================> bigImage" + std::to_string(id) +
            (hd ? " (HD) received corrupt data, re-requesting" : " received corrupt data, re-requesting"));
        // The slot is left as it was. If it was empty, the login goes on waiting until a usable
        // copy arrives.
        GameService::gI()->getBigImage(static_cast<int8_t>(id));
    }
    LoginScr::maxTime = id + 90;
    // The step completes once every image 0..nBigImage-1 is stored.
    const int32_t n = CCanvas::nBigImage;
    // An image received outside the login step is stored but goes no further. A table shorter than
    // the expected count cannot be complete, and this test also keeps the loop below inside its
    // bounds.
    if (!MessageHandler::bigImagesPending || static_cast<int32_t>(table->size()) < n) return;
    for (int32_t i = 0; i < n; ++i)
        if (!(*table)[static_cast<size_t>(i)]) return;
    completeLogin(logic);
}

// The first byte selects both the receiver of the icon and how the id byte is read. The image
// bytes are taken before the switch, because kinds 3 and 4 carry one more byte after them.
void MessageHandler::onIcon(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int8_t kind = in.readByte();
    // Kinds 0 and 1 use a signed id and the others an unsigned one, so the byte 200 means -56 for
    // the former and 200 for the latter.
    const int32_t id = kind == 0 || kind == 1 ? in.readByte() : in.readUnsignedByte();
    const int32_t len = in.readShort();
    if (len < 0) throw codec::CodecError("negative icon length");
    std::vector<uint8_t> bytes(static_cast<size_t>(len));
    in.read(bytes.data(), bytes.size());
    switch (kind) {
        case 0:
        case 1:
            MaterialIconMn::addIcon(std::make_shared<ImageIcon>(id, bytes, len));
            if (kind == 0 && CCanvas::equipScreen) CCanvas::equipScreen->getMaterialIcon(id, bytes, len);
            if (kind == 1 && CCanvas::shopLinhtinh) CCanvas::shopLinhtinh->getMaterialIcon(id, bytes, len);
            break;
        case 2:
            if (GameScr::mm) GameScr::mm->addImage(id, bytes, len);
            break;
        case 3: {
            // The box number follows the image bytes. It finds the gift, while the id read earlier
            // plays no part for this kind.
            const int32_t box = in.readByte();
            auto gift = CCanvas::luckyGifrScreen ? CCanvas::luckyGifrScreen->getGiftByItemID(box) : nullptr;
            // A missing screen and an unknown box both end here, since there is no gift to hold
            // the icon.
            if (!gift) throw std::logic_error("no gift in box " + std::to_string(box));
            gift->setIcon(bytes, len);
            break;
        }
        case 4:
            in.readByte();
            // An icon already held is not replaced, but the screen is still told to refresh, so it
            // can pick up the one in the cache.
            if (!MaterialIconMn::isExistIcon(id))
                MaterialIconMn::addIcon(std::make_shared<ImageIcon>(id, bytes, len));
            if (CCanvas::fomulaScreen) CCanvas::fomulaScreen->refreshMaterialIcon(id);
            break;
        default:
            break;
    }
}

void MessageHandler::onClanIcon(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    const int16_t clanId = in.readShort();
    const int32_t len = in.readShort();
    std::shared_ptr<mImage> img;
    // A length below 2, negative ones included, means that no image follows, and the clan gets the
    // empty picture. A body that does not decode gets the error picture instead, so the two cases
    // stay distinct.
    if (len >= 2) {
        std::vector<uint8_t> bytes(static_cast<size_t>(len));
        in.read(bytes.data(), bytes.size());
        img = mImage::createImage(bytes, 0, len, "");
        if (img && !img->image) img.reset();
    } else {
        img = CRes::empty;
    }
    if (!img) img = CRes::imgEr;
    auto clan = std::make_shared<Clan>();
    clan->id = clanId;
    // Only the id and the icon are filled in; this Clan object serves as the cache entry that ties
    // them together.
    clan->icon = img;
    if (CCanvas::iconMn) CCanvas::iconMn->addIcon(clan);
    logic.onGetImage(clanId, img ? img->image : nullptr);
}

namespace {

// The worn pieces' database keys (-7 and the tail of 101).
void readWornKeys(DataInputStream& in) {
    auto& info = me();
    for (size_t i = 0; i < 5; ++i) {
        // The key is read for all five positions, even where no piece is worn. Skipping an empty
        // position would give its key to the next one.
        const int32_t key = in.readInt();
        info.dbKey[i] = key;
        // The key is kept twice, in the record and on the worn piece. onInventoryUpdate later
        // compares the one on the piece to find out whether an updated piece is being worn.
        if (info.myEquip && info.myEquip->equips[i]) info.myEquip->equips[i]->dbKey = key;
    }
}

std::array<int8_t, 10> readAttributes(DataInputStream& in) {
    const int32_t m = in.readByte();
    if (m < 0) throw codec::CodecError("negative attribute count");
    std::array<int8_t, 10> bytes{};
    for (int32_t i = 0; i < m; ++i) {
        const int8_t b = in.readByte();
        // Bytes past the tenth are read but dropped, so the stream stays aligned. With a count of
        // 12 the last two are discarded; with a count of 6 the last four entries stay zero.
        if (i < 10) bytes[static_cast<size_t>(i)] = b;
    }
    return bytes;
}

// Level 0 leaves the name alone, while "Hat" with level 7 becomes "Hat 7".
std::string withLevel(const std::string& name, int32_t level2) {
    return level2 != 0 ? name + " " + std::to_string(level2) : name;
}

// Makes a separate object with the look and placement of a catalogue entry. Key, date, slot, name
// and bonuses are not copied, so the caller must set them for the piece in question.
std::shared_ptr<Equip> pieceFrom(const Equip& src) {
    auto p = std::make_shared<Equip>();
    p->id = src.id;
    p->type = src.type;
    p->glass = src.glass;
    p->icon = src.icon;
    p->level = src.level;
    p->x = src.x;
    p->y = src.y;
    p->w = src.w;
    p->h = src.h;
    p->dx = src.dx;
    p->dy = src.dy;
    return p;
}

// An owned piece as the inventory list (with its slot) and a purchase (without) send it.
struct OwnedPiece {
    int32_t key = 0;
    int8_t glass = 0, type = 0;
    int16_t id = 0;
    std::string name;
    std::array<int8_t, 10> attrs{};
    int8_t date = 0, slot = 0, vip = 0;
    int32_t level2 = 0;
};

// [I key][B glass][B type][S id][U name][attributes][B date]([B slot])[B vip][UB level]
OwnedPiece readOwnedPiece(DataInputStream& in, bool withSlot) {
    OwnedPiece r;
    r.key = in.readInt();
    r.glass = in.readByte();
    r.type = in.readByte();
    r.id = in.readShort();
    r.name = in.readUTF();
    r.attrs = readAttributes(in);
    r.date = in.readByte();
    // The slot byte exists only in the inventory list. Reading it for a purchase would take the
    // vip byte as the slot and shift the rest.
    if (withSlot) r.slot = in.readByte();
    r.vip = in.readByte();
    r.level2 = in.readUnsignedByte();
    return r;
}

}  // namespace

// Rebuilds the whole list of owned pieces, so the result replaces the old inventory instead of
// adding to it. The record of each piece holds what is personal to it, and the catalogue supplies
// its look.
void MessageHandler::onInventory(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t n = in.readUnsignedByte();
    std::vector<std::shared_ptr<Equip>> list;
    for (int32_t r = 0; r < n; ++r) {
        const OwnedPiece owned = readOwnedPiece(in, true);
        const auto cat = PlayerEquip::createEquip(owned.glass, owned.type, owned.id);
        // The record has been read in full by now, so leaving out a piece that the catalogue
        // cannot build does not disturb the next one.
        if (!cat) continue;
        auto p = pieceFrom(*cat);
        p->glass = owned.glass;
        p->name = withLevel(owned.name, owned.level2);
        p->dbKey = owned.key;
        p->date = owned.date;
        p->slot = owned.slot;
        p->vip = owned.vip;
        p->getInvAtribute(owned.attrs);
        // Runs once the key, date, slot and attributes are set, so the piece is complete when it
        // is handed over.
        EquipStats64::apply(p.get());
        list.push_back(p);
    }
    // The keys of the worn pieces form the tail of this message, so they can be read only after
    // the last record, and they are in place before getMyEquip runs.
    readWornKeys(in);
    if (auto& info = TerrainMidlet::myInfo) info->getMyEquip(5);
    // Without an equipment screen the list goes straight into the static inventory, where
    // findOwned and onInventoryUpdate look for it.
    if (CCanvas::equipScreen) CCanvas::equipScreen->getEquip(std::move(list));
    else EquipScreen::inventory = std::move(list);
    CCanvas::endDlg();
}

// The first byte selects one of three bodies: 0 is a bought piece, 1 a text for the inventory
// screen, and 2 a full set of equipment ids.
void MessageHandler::onEquipBought(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int8_t kind = in.readByte();
    if (kind == 0) {
        const OwnedPiece bought = readOwnedPiece(in, false);
        const auto cat = PlayerEquip::getEquip(bought.glass, bought.type, bought.id);
        if (!cat) throw std::logic_error("bought piece not in the catalogue");
        // The attributes are decoded on the object that getEquip returned, and the three results
        // are copied to the new piece below. Without those copies the new piece would have no
        // bonuses.
        cat->getInvAtribute(bought.attrs);
        auto p = pieceFrom(*cat);
        p->glass = bought.glass;
        p->date = bought.date;
        p->vip = bought.vip;
        p->name = withLevel(bought.name, bought.level2);
        p->dbKey = bought.key;
        // A purchase carries no slot byte, so the slot gets a fixed value here.
        p->slot = 3;
        p->inv_attAddPoint = cat->inv_attAddPoint;
        p->inv_ability = cat->inv_ability;
        p->inv_percen = cat->inv_percen;
        // The type is used as an index into the five worn positions, so it must be 0 to 4. Pieces
        // of other types are still added to the inventory.
        if (auto& info = TerrainMidlet::myInfo; info && info->myEquip && p->type >= 0 && p->type < 5) {
            auto& worn = info->myEquip->equips[static_cast<size_t>(p->type)];
            // A worn piece with the same type and id takes over the key of the bought one.
            if (worn && worn->id == p->id) worn->dbKey = bought.key;
        }
        EquipStats64::apply(p.get());
        if (CCanvas::equipScreen) CCanvas::equipScreen->addEquip(p);
        else EquipScreen::inventory.insert(EquipScreen::inventory.begin(), p);
    } else if (kind == 1) {
        const std::string text = in.readUTF();
        if (CCanvas::inventory) CCanvas::inventory->requestServer(text);
    } else if (kind == 2) {
        auto& info = me();
        for (auto& row : info.equipID)
            for (auto& v : row) v = in.readShort();
    }
}

namespace {

// Materials are matched by id because they are created without a database key; other pieces are
// matched by key. The first match wins, and null means that nothing was found.
std::shared_ptr<Equip> findOwned(int32_t key) {
    for (const auto& e : EquipScreen::inventory)
        if (e && (e->isMaterial ? e->id == key : e->dbKey == key)) return e;
    return nullptr;
}

}  // namespace

// Applies a batch of changes in the order sent: 0 removes, 1 and 3 add a material, 2 updates a
// piece. The entries differ in length, so each branch must read exactly its own fields for the
// next action byte to be found.
void MessageHandler::onInventoryUpdate(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t n = in.readByte();
    for (int32_t k = 0; k < n; ++k) {
        const int8_t action = in.readByte();
        if (action == 0) {
            const int32_t key = in.readInt();
            const int32_t cnt = in.readByte();
            auto& inv = EquipScreen::inventory;
            bool pieceLeft = false;
            for (auto it = inv.begin(); it != inv.end(); ++it) {
                const auto& e = *it;
                if (!e || (e->isMaterial ? e->id != key : e->dbKey != key)) continue;
                e->num -= cnt;
                // Noted before the erase, because e refers to the element in the vector and is no
                // longer valid for this piece afterwards.
                pieceLeft = !e->isMaterial;
                // A material goes only when its count runs out: 5 minus 2 leaves a stack of 3, and
                // 5 minus 5 removes it. Any other piece is removed whatever the count.
                if (!e->isMaterial || e->num <= 0) inv.erase(it);
                // The erase invalidates the iterator, so the loop has to end here.
                break;
            }
            if (CCanvas::equipScreen) CCanvas::equipScreen->removeEquip(key, cnt);
            if (CCanvas::inventory) CCanvas::inventory->removeEquip(key, cnt);
            // The server takes a piece that leaves the bag off the outfit: the client's outfit
            // no longer wears it either.
            if (pieceLeft && CCanvas::equipScreen) CCanvas::equipScreen->takeOffRemoved(key);
        } else if (action == 1 || action == 3) {
            auto p = std::make_shared<Equip>();
            p->id = in.readByte();
            // Action 3 has a count byte between the id and the name, which action 1 lacks.
            if (action == 3) p->num = in.readByte();
            p->name = in.readUTF();
            p->strDetail = in.readUTF();
            p->isMaterial = true;
            EquipScreen::addEquip(p, action == 3);
        } else if (action == 2) {
            const int32_t key = in.readInt();
            const auto attrs = readAttributes(in);
            const int8_t slot = in.readByte();
            const int8_t date = in.readByte();
            const bool bagShown = CCanvas::inventory && CCanvas::curScr == CCanvas::inventory;
            // While the bag is the current screen the piece comes from its own lookup, otherwise
            // from the shared inventory.
            auto p = bagShown ? CCanvas::inventory->getEquip(key) : findOwned(key);
            if (!p) throw std::logic_error("updated piece not found");
            p->getInvAtribute(attrs);
            p->slot = slot;
            p->date = date;
            if (CCanvas::equipScreen) CCanvas::equipScreen->getDetail();
            if (bagShown) CCanvas::inventory->getDetail();
            if (auto& info = TerrainMidlet::myInfo; info && info->myEquip && p->type >= 0 && p->type < 5) {
                auto& worn = info->myEquip->equips[static_cast<size_t>(p->type)];
                // The worn piece may be a different object from the one in the inventory, so the
                // new bonuses are copied over when the keys match. Comparing keys tells apart two
                // owned pieces with the same catalogue id.
                if (worn && worn->dbKey == key) {
                    worn->inv_ability = p->inv_ability;
                    worn->inv_percen = p->inv_percen;
                    worn->inv_attAddPoint = p->inv_attAddPoint;
                    info->clearAttAddPoint();
                }
            }
            if (CCanvas::equipScreen) CCanvas::equipScreen->getBaseAttribute();
        } else {
            // An unknown action has an unknown length, so the entries after it cannot be located
            // and the batch ends.
            break;
        }
    }
    // Runs after any batch, even an empty one, so that a pending sale does not go on waiting.
    if (CCanvas::inventory) {
        CCanvas::inventory->unSelectEquip();
        CCanvas::inventory->endSaleWait();
    }
}

// Refreshes the level, points and abilities of the player. The fixed fields come first, and an
// optional tail adds wider values, recognised only by the number of bytes left.
void MessageHandler::onCharacterInfo(int8_t, DataInputStream& in, IGameLogicHandler&) {
    auto& info = me();
    info.level2 = in.readUnsignedByte();
    info.level2Percen = in.readByte();
    info.getQuanHam();
    info.point = in.readShort();
    for (auto& a : info.ability) a = in.readShort();
    info.exp = in.readInt();
    info.nextExp = in.readInt();
    info.cup = in.readInt();
    // The tail grows in steps. A long and five ints need 8 + 5 * 4 = 28 bytes; five longs of 40
    // bytes may follow, then a multiplier of 8 and five display values of 40, which makes 116 in
    // all. As each step is recognised by the remaining length, nothing can be inserted between
    // them.
    if (in.available() >= 28) {
        info.pointBig = in.readLong();
        std::array<int64_t, 5> big{};
        for (auto& v : big) v = in.readInt();
        // When the five longs are present they replace the ints just read. The ints still had to
        // be read to reach them.
        if (in.available() >= 40)
            for (auto& v : big) v = in.readLong();
        info.abilityBig = big;
        // The multiplier is held at 1 or more, so a zero or negative value from the message cannot
        // wipe out or invert what is scaled by it.
        if (in.available() >= 8) info.vstatMult = std::max<int64_t>(1, in.readLong());
        if (in.available() >= 40) {
            std::array<int64_t, 5> disp{};
            for (auto& v : disp) v = in.readLong();
            info.dispStats = disp;
            // Counts the sets received, so a new set can be told from the previous one even when
            // its numbers are equal.
            ++info.dispSeq;
        }
    } else {
        // Without the tail, the wide values of an earlier message must not linger: -1 and an empty
        // abilityBig mark them as absent.
        info.pointBig = -1;
        info.abilityBig.reset();
    }
    info.getAttribute();
    if (CCanvas::levelScreen && CCanvas::curScr == CCanvas::levelScreen) CCanvas::levelScreen->syncFromServer();
    // Asked for by the main menu's upgrade row: the level screen opens over the menu.
    if (MenuScr::viewInfo) {
        // Lowered at once, so the next character message only updates the values and does not open
        // the level screen again.
        MenuScr::viewInfo = false;
        CCanvas::endDlg();
        if (!CCanvas::levelScreen) CCanvas::levelScreen = std::make_shared<LevelScreen>();
        CCanvas::levelScreen->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    }
}

void MessageHandler::onMaterials(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // Any other leading byte means that this message is not a material list, and the rest is left
    // unread.
    if (in.readByte() != 0) return;
    const int32_t n = in.readByte();
    for (int32_t i = 0; i < n; ++i) {
        auto p = std::make_shared<Equip>();
        p->id = in.readByte();
        p->icon = p->id;
        // The count is a 32-bit integer here, whereas the material entry in onInventoryUpdate
        // sends it as one byte.
        p->num = in.readInt();
        p->name = in.readUTF();
        p->strDetail = in.readUTF();
        p->isMaterial = true;
        // If the icon is not cached yet the piece is added without one; onIcon is what fills this
        // cache.
        if (MaterialIconMn::isExistIcon(p->id)) p->materialIcon = MaterialIconMn::getImageFromID(p->id);
        EquipScreen::addMaterial(p);
    }
}

void MessageHandler::onVipEffectPack(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int16_t id = in.readShort();
    const int32_t len = in.readInt();
    // A negative length is treated as an empty pack, which still reaches onPack. A length beyond
    // the remaining bytes throws in readBlock.
    VipFx::onPack(id, readBlock(in, std::max(0, len)));
}

void MessageHandler::onAura(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int8_t aura = in.readByte();
    const int8_t have = in.readByte();
    const int8_t need = in.readByte();
    const int8_t lvl = in.readByte();
    if (auto& info = TerrainMidlet::myInfo) {
        // A negative aura is stored as 0. applyAura comes after all four fields, so it works on a
        // consistent set.
        info->aura = std::max<int32_t>(0, aura);
        info->auraHave = have;
        info->auraNeed = need;
        info->auraLvl = lvl;
        info->applyAura();
    }
}

void MessageHandler::onMoney64(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // Both amounts are read before either is stored, so a message cut short changes neither.
    // Without an own record the values are dropped quietly.
    const int64_t xu = in.readLong();
    const int64_t luong = in.readLong();
    if (auto& info = TerrainMidlet::myInfo) {
        info->xu = xu;
        info->luong = luong;
    }
}

// The 32-bit form of the balance. Unlike onMoney64 it goes through me(), so a missing own record
// throws.
void MessageHandler::onMoney(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t xu = in.readInt();
    const int32_t luong = in.readInt();
    me().xu = xu;
    me().luong = luong;
}

// Changes only the level text and the percentage; the numeric level and the experience arrive
// through other messages.
void MessageHandler::onLevelText(int8_t, DataInputStream& in, IGameLogicHandler&) {
    me().levelText = in.readUTF();
    me().level2Percen = in.readByte();
}

void MessageHandler::onWornKeys(int8_t, DataInputStream& in, IGameLogicHandler&) {
    readWornKeys(in);
}

void MessageHandler::onVipOutfit(int8_t, DataInputStream& in, IGameLogicHandler&) {
    auto& info = me();
    const int32_t gun = info.gun;
    // The gun number indexes both equipVipID and isVip, so it is checked before any use.
    if (gun < 0 || gun >= 10) throw std::out_of_range("gun " + std::to_string(gun));
    if (in.readByte() != 0) {
        for (auto& v : info.equipVipID[static_cast<size_t>(gun)]) v = in.readShort();
        // Needs the ids just read, so it cannot run before the loop.
        info.getVipEquip();
        TerrainMidlet::isVip[static_cast<size_t>(gun)] = true;
    } else {
        TerrainMidlet::isVip[static_cast<size_t>(gun)] = false;
        // The rebuild makes the outfit from the catalogue ids, which would drop the owned pieces
        // worn (their keys and bonuses) and a piece put on but not saved: the pieces worn before
        // go back into the rebuilt outfit, so the avatar and the equipment screen's values stay
        // what the player dressed.
        const auto before = info.myEquip;
        // The copy taken above keeps the old outfit reachable if this call puts a new one in its
        // place.
        info.getMyEquip(7);
        if (before && info.myEquip) info.myEquip->equips = before->equips;
    }
    // Both branches may change what is worn, so the values on the equipment screen are worked out
    // again either way.
    if (CCanvas::equipScreen) CCanvas::equipScreen->getBaseAttribute();
}

void MessageHandler::onExperience(int8_t, DataInputStream& in, IGameLogicHandler&) {
    auto& info = me();
    // This is only the gain, passed on to the player in a running game. The record takes the total
    // from the next field: a gain of 50 with a total of 1250 stores 1250, with nothing added up
    // here.
    const int32_t expAdd = in.readInt();
    info.exp = in.readInt();
    info.nextExp = in.readInt();
    const int8_t kind = in.readByte();
    if (kind == 0) {
        info.level2Percen = in.readByte();
        if (CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr) {
            if (const auto mine = PM::getMyPlayer()) mine->updateExp(expAdd);
        }
    } else if (kind == 1) {
        // This form carries a new level, so the level itself and the points come along with the
        // percentage.
        info.level2 = in.readUnsignedByte();
        info.level2Percen = in.readByte();
        info.point = in.readShort();
    }
}

void MessageHandler::onCharacterChosen(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t id = in.readInt();
    const int8_t gun = in.readByte();
    if (gun < 0 || gun >= 10) throw std::out_of_range("gun " + std::to_string(gun));
    // The message names a player by id, and the gun changes only if that is the own player. The
    // screen refresh and the closing of the dialog happen in either case.
    if (me().IDDB == id) me().gun = gun;
    if (CCanvas::changePScr && CCanvas::curScr == CCanvas::changePScr) CCanvas::changePScr->onChangeGun();
    CCanvas::endDlg();
}

void MessageHandler::onCharacterUnlocked(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // The server names a bought class by its offset past the free ones.
    const int32_t k = in.readByte();
    // If gunPassiveIndexSub were 3, an offset of 2 would unlock class 5.
    const int32_t gun = ChangePlayerCSr::gunPassiveIndexSub + k;
    // The offset is tested for being negative on its own, because the sum could still land on a
    // valid but wrong class.
    if (k < 0 || gun >= ChangePlayerCSr::CLASSES)
        throw std::out_of_range("bought character " + std::to_string(k));
    // The class is unlocked before doChangePlayer runs, so that call already finds it available.
    ChangePlayerCSr::isUnlock[static_cast<size_t>(gun)] = ChangePlayerCSr::IS_UNLOCK;
    if (CCanvas::changePScr) CCanvas::changePScr->doChangePlayer();
    CCanvas::endDlg();
}

void MessageHandler::onEquipStatsCatalog(int8_t, DataInputStream& in, IGameLogicHandler&) {
    EquipStats64::readCatalog(in);
}

void MessageHandler::onEquipStats(int8_t, DataInputStream& in, IGameLogicHandler&) {
    EquipStats64::read(in);
}

// Handles the answer to saving the outfit: 0 is a refusal, 1 a success, and 2 brings a new set of
// equipment ids. Other values are ignored.
void MessageHandler::onOutfitSaved(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int8_t result = in.readByte();
    if (result == 0) {
        // The open dialog is closed before the message is shown; closing it afterwards would take
        // the message away too.
        CCanvas::endDlg();
        if (CCanvas::equipScreen) CCanvas::equipScreen->resetEquip();
        showMenu();
        CCanvas::startOKDlg(
            "Chưa lưu được trang bị (món đang mặc sẵn, hết hạn hoặc chưa đủ cấp). Mở lại Trang "
            "bị để "
            "chọn lại.",
            nullptr);
    } else if (result == 1) {
        if (CCanvas::equipScreen) CCanvas::equipScreen->onSaved();
        showMenu();
        CCanvas::endDlg();
    } else if (result == 2) {
        auto& info = me();
        // The ids are read into the record even when no screen will be shown, so the next opening
        // of the equipment screen starts from them.
        for (auto& row : info.equipID)
            for (auto& v : row) v = in.readShort();
        // The equipment screen opens again from the new ids, unless the bag is in use.
        const bool bagShown = CCanvas::inventory && CCanvas::curScr == CCanvas::inventory;
        if (CCanvas::equipScreen && !bagShown) {
            // Set up before it is shown, so the screen does not appear with the previous outfit.
            CCanvas::equipScreen->init();
            CCanvas::equipScreen->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
        }
    }
}

void MessageHandler::onCombineQuestion(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // Only a leading 0 is followed by a question here; any other value is ignored without a
    // dialog.
    if (in.readByte() != 0) return;
    const std::string text = in.readUTF();
    if (CCanvas::inventory) CCanvas::inventory->combineYesNo(text);
}
