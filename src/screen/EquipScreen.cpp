/*
 * Lets the player try on owned pieces and sends the changed slots to the server when the panel is
 * closed with a yes. The static inventory holds all that is owned, and myEquips is the part for
 * the player's class, sharing the same objects. init brings the worn outfit in line with the saved
 * keys and takes a snapshot of it; doFire then changes the live outfit at once and notes the new
 * key in dbKeyChange. From there either doAgree sends the keys and onSaved makes them the new
 * snapshot, or doClose puts the snapshot back on. In the key arrays -1 means no piece or no
 * change.
 */
#include "screen/EquipScreen.h"

#include <algorithm>
#include <exception>

#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/MaterialIconMn.h"
#include "model/Menu.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/Inventory.h"
#include "screen/MenuScr.h"
#include "vipfx/VipFx.h"

EquipScreen::List EquipScreen::inventory;
std::array<std::shared_ptr<mImage>, 7> EquipScreen::imgIconEQ;
int32_t EquipScreen::cmyI = 0;
int32_t EquipScreen::cmtoYI = 0;
int32_t EquipScreen::cmdyI = 0;
int32_t EquipScreen::cmvyI = 0;
const std::array<std::array<int32_t, 2>, 7> EquipScreen::RARE_COLORS = {{{0, 0},
                                                                         {0xAAB6C0, 0xD5DDE3},
                                                                         {0xE0A800, 0xFFD23C},
                                                                         {0xD9E2EA, 0xFFFFFF},
                                                                         {0x1FB3E0, 0x9EEAFF},
                                                                         {0, 0},
                                                                         {0x2A62D4, 0x4A8CF5}}};
const std::array<int32_t, 6> EquipScreen::RARE_GOLD = {0xFFD84A, 0xD61F35, 0xFFEFB0,
                                                       0x8E0F22, 0xFFD84A, 0xC41E3A};

namespace {

// A borrowed pointer, null while there is no player info, so callers test it before use.
PlayerInfo* me() {
    return TerrainMidlet::myInfo.get();
}

bool validSlot(int32_t slot) {
    return slot >= 0 && slot < EquipScreen::SLOTS;
}

// The low byte of a material id, as the icon request carries it.
void askMaterialIcon(int32_t id) {
    GameService::gI()->getMaterialIcon(0, static_cast<int8_t>(id), 0);
}

}  // namespace

EquipScreen::EquipScreen() {
    nameCScreen = "EquipScreen screen!";
    title = Language::trangbi();
    n = 4;
    hTabScreen = 170;
    speed = 1;
    dx = -1;
    buildCommands();
    layout();
}

void EquipScreen::layout() {
    // Positions depend on the canvas size, so init and show both run this again. Slots are placed
    // from the screen's middle and the panel's top: with W = 320, slot 0 stands at x = 160 - 52 =
    // 108 and 33 pixels below yPaint.
    W = CCanvas::width;
    xPaint = W / 2 - 75;
    yPaint = (CCanvas::hieght - cmdH) / 2 - 85;
    getW();
    wTab = CCanvas::isTouch ? 30 : 20;
    wIndex = CCanvas::isTouch ? 2 : 3;
    wP = CCanvas::isTouch ? 5 : 0;
    static constexpr std::array<int32_t, SLOTS> SLOT_X = {-52, -77, -27, -37, -67};
    static constexpr std::array<int32_t, SLOTS> SLOT_Y = {33, 55, 55, 83, 83};
    for (size_t i = 0; i < SLOTS; ++i) {
        xE[i] = W / 2 + SLOT_X[i];
        yE[i] = yPaint + SLOT_Y[i];
    }
    xName = W / 2 - 4;
}

void EquipScreen::buildCommands() {
    // The commands capture `this` without owning it, so the screen has to outlive them.
    cmdSelect = std::make_shared<Command>(Language::select(), IAction::of([this] { doFire(); }));
    menu = std::make_shared<Command>("Menu", IAction::of([this] { openMenu(); }));
    left = menu;
    center = cmdSelect;
    right = std::make_shared<Command>(Language::close(), IAction::of([this] { onCloseCommand(); }));
}

// The class index 0 to 9, or -1 without player info or for a value outside that range. A result of
// 0 or more can therefore index the per-class tables; callers must rule out -1 before they do so.
int32_t EquipScreen::ownGun() {
    const PlayerInfo* info = me();
    return info && info->gun >= 0 && info->gun < 10 ? info->gun : -1;
}

// Returns the live object of the outfit, not a copy: changing it changes what the player wears.
// Null for an empty or invalid slot.
std::shared_ptr<Equip> EquipScreen::worn(int32_t slot) {
    const PlayerInfo* info = me();
    if (!info || !info->myEquip || !validSlot(slot)) return nullptr;
    return info->myEquip->equips[static_cast<size_t>(slot)];
}

bool EquipScreen::isWorn(const Equip& piece) {
    // Compared by dbKey, which names one owned piece, so a second piece of the same kind does not
    // count as worn.
    const auto w = worn(piece.type);
    return w && w->dbKey == piece.dbKey;
}

// ---- Entering and leaving ---------------------------------------------------------------------

void EquipScreen::init() {
    layout();
    isClose = false;
    tClose = 0;
    select = 0;
    cmtoYI = cmyI = cmtoYITem = 0;
    PlayerInfo* info = me();
    const int32_t gun = ownGun();
    if (info && gun >= 0) {
        // doFire and vipPiece recognise the VIP piece of the class by this id, so it is set again
        // at each opening.
        PlayerInfo::vipID = classVipId(*info, gun);
        info->getMyEquip(3);
    }
    // The order matters: the slots first take the pieces the saved keys name, and only then is the
    // outfit copied as the snapshot that resetEquip returns to.
    syncEquipped();
    getLastEquip();
    getDetail();
    if (info) {
        info->setAllEquipEffect();
        // The next attribute computation takes a new display base.
        info->dispBaseSeq = info->dispSeq - 1;
    }
    // getLastEquip has just put the worn keys into both arrays. With -1 everywhere equipPending
    // reports nothing until doFire notes a key.
    dbKeyChange.fill(-1);
    lastDb.fill(-1);
    getMyEquip();
    // The list is kept beside the outfit snapshot, and resetEquip puts both back.
    vLastE = myEquips;
    setCurrEquip();
    getBaseAttribute();
    seeNextAttribute();
}

void EquipScreen::show(std::shared_ptr<CScreen> back) {
    // Back from the bag the panel opens again: the closing it started when it left is over.
    isClose = false;
    tClose = 0;
    layout();
    // The list may have become shorter while another screen was open, so the selection is brought
    // back into it before the details are read.
    if (!myEquips.empty()) {
        select = std::clamp(select, 0, static_cast<int32_t>(myEquips.size()) - 1);
        getDetail();
    }
    TabScreen::show(std::move(back));
}

void EquipScreen::onCloseCommand() {
    // The question appears only with unsaved changes. Yes sends them and leaves the panel open
    // under the wait dialog; no closes it and drops them.
    if (equipPending()) {
        CCanvas::startYesNoDlg(Language::saveEquip(), IAction::of([this] { doAgree(); }),
                               IAction::of([this] { doClose(); }));
    } else {
        doClose();
    }
}

void EquipScreen::doAgree() {
    CCanvas::startWaitDlg(Language::pleaseWait());
    std::vector<int32_t> keys(SLOTS);
    for (int32_t i = 0; i < SLOTS; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Only changed slots carry a key: with slot 2 alone changed to key 57 the server gets -1,
        // -1, 57, -1, -1. The same values go back into dbKeyChange, so onSaved writes just the
        // slots that were sent.
        keys[k] = slotChanged(i) ? dbKeyChange[k] : -1;
        dbKeyChange[k] = keys[k];
    }
    GameService::gI()->changeEquip(keys);
}

void EquipScreen::doClose() {
    isClose = true;
    CCanvas::endDlg();
    // Puts the snapshot back on, which undoes a try-on. After onSaved the snapshot is the saved
    // outfit, so nothing is lost.
    resetEquip();
}

void EquipScreen::resetEquip() {
    try {
        PlayerInfo* info = me();
        if (info && info->myEquip) {
            // A slot empty at the snapshot is empty again; the others wear their copy again.
            const int32_t gun = ownGun();
            for (size_t i = 0; i < SLOTS; ++i) {
                auto& slot = info->myEquip->equips[i];
                if (!lastEquip[i]) {
                    slot.reset();
                    continue;
                }
                // dress copies the contents, so the snapshot stays separate from the live outfit
                // and can be used again.
                dress(slot, gun, *lastEquip[i]);
            }
        }
        myEquips = vLastE;
        setCurrEquip();
        getBaseAttribute();
    } catch (const std::exception&) {
        // The outfit stays as it was at the failure.
    }
}

void EquipScreen::onSaved() {
    PlayerInfo* info = me();
    // The keys have to reach info before getLastEquip runs, because that overwrites dbKeyChange
    // with the worn keys. The fills afterwards clear the pending state again.
    for (size_t i = 0; i < SLOTS; ++i)
        if (dbKeyChange[i] != -1 && info) info->dbKey[i] = dbKeyChange[i];
    getLastEquip();
    dbKeyChange.fill(-1);
    lastDb.fill(-1);
}

void EquipScreen::doInventory() {
    // The panel closes without resetEquip, so a piece that was tried on stays on and its key stays
    // pending until show opens the panel again.
    isClose = true;
    if (CCanvas::inventory) CCanvas::inventory->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
}

void EquipScreen::doDetail() {
    CCanvas::startOKDlg(attribute);
}

void EquipScreen::openMenu() {
    if (!CCanvas::menu) return;
    std::vector<std::shared_ptr<Command>> rows;
    // The extension row needs a piece, not a material, whose date is 0, and the detail row needs
    // any selection. With an empty list only the bag row remains.
    if (const auto sel = myEquips.empty() ? nullptr : getEquipSelect()) {
        if (!sel->isMaterial && sel->date == 0) {
            // The key is copied into the action, so the request still names this piece if the
            // selection moves before the row is chosen.
            const int32_t key = sel->dbKey;
            rows.push_back(std::make_shared<Command>("Gia hạn", IAction::of([key] {
                                                         CCanvas::startOKDlg(Language::pleaseWait());
                                                         GameService::gI()->get_more_day(0, key);
                                                     })));
        }
        rows.push_back(std::make_shared<Command>(Language::detail(), IAction::of([this] { doDetail(); })));
    }
    rows.push_back(std::make_shared<Command>(Language::ruongdo(), IAction::of([this] {
                                                 if (inventory.empty())
                                                     CCanvas::startOKDlg(Language::beNotInventory());
                                                 else
                                                     doInventory();
                                             })));
    CCanvas::menu->startAt(rows, 0);
}

// ---- The lists --------------------------------------------------------------------------------

std::shared_ptr<Equip> EquipScreen::getEquip(int32_t dbKey) const {
    for (const auto& e : myEquips)
        if (e && e->dbKey == dbKey) return e;
    return nullptr;
}

void EquipScreen::getEquip(List list) {
    inventory = std::move(list);
    getMyEquip();
}

void EquipScreen::getMyEquip() {
    // Rebuilt from the inventory in its order, with materials and pieces of other classes left
    // out. The entries are shared, so a change to one shows in both lists.
    myEquips.clear();
    const int32_t gun = ownGun();
    for (const auto& e : inventory)
        if (e && !e->isMaterial && e->glass == gun) myEquips.push_back(e);
    // Each material without a picture asks for its icon once per opening; the icon cache answers
    // at once when it holds one.
    bool first = true;
    int32_t previous = 0;
    for (const auto& e : inventory) {
        if (!e || !e->isMaterial) continue;
        // Only neighbours are compared: ids 5, 5, 7 lead to requests for 5 and 7. The skipped
        // entry gets its picture from getMaterialIcon, which serves each entry of that id.
        const bool repeat = !first && e->id == previous;
        first = false;
        previous = e->id;
        if (repeat || e->materialIcon) continue;
        if (MaterialIconMn::isExistIcon(e->id)) e->materialIcon = MaterialIconMn::getImageFromID(e->id);
        askMaterialIcon(e->id);
    }
    for (const auto& piece : myEquips) {
        const auto w = worn(piece->type);
        if (!w || w->dbKey != piece->dbKey) continue;
        // The worn piece is a separate copy, so its abilities are cleared and taken anew from the
        // owned piece with the same key; otherwise it would keep the values from before the list
        // changed.
        w->removeAbility();
        w->addAbilityFromEquip(*piece);
    }
}

void EquipScreen::removeEquip(int32_t key, int32_t) {
    for (auto it = myEquips.begin(); it != myEquips.end(); ++it) {
        const auto& e = *it;
        // The key is compared with the id for a material and with dbKey for a piece, since
        // materials are counted per kind and pieces are told apart one by one.
        if (!e || (e->isMaterial ? e->id != key : e->dbKey != key)) continue;
        // The entry is shared with the inventory, whose update has already taken the count: the
        // shown list only lets go of an entry that left the inventory.
        if (e->num > 0 && std::find(inventory.begin(), inventory.end(), e) != inventory.end()) return;
        e->num = std::max(0, e->num);
        // Erasing invalidates the iterator, so the method has to leave the loop after this; at
        // most one entry goes per call.
        myEquips.erase(it);
        // The slot icons follow the worn outfit, wherever the piece stood in the list.
        setCurrEquip();
        return;
    }
}

void EquipScreen::addEquip(const std::shared_ptr<Equip>& material, bool addCount) {
    if (!material) return;
    for (auto it = inventory.begin(); it != inventory.end(); ++it) {
        // Holds the entry by its own shared pointer, because erasing it from the list below would
        // otherwise let go of it before it is inserted again.
        const auto e = *it;
        if (!e || !e->isMaterial || e->id != material->id) continue;
        // With 3 held and material->num = 5, addCount gives 8; without it the count rises by one
        // to 4.
        e->num += addCount ? material->num : 1;
        // The material just gained comes first, as a new one would.
        inventory.erase(it);
        inventory.insert(inventory.begin(), e);
        return;
    }
    if (MaterialIconMn::isExistIcon(material->id))
        material->materialIcon = MaterialIconMn::getImageFromID(material->id);
    else
        askMaterialIcon(material->id);
    inventory.insert(inventory.begin(), material);
}

void EquipScreen::addEquip(const std::shared_ptr<Equip>& piece) {
    if (!piece) return;
    inventory.insert(inventory.begin(), piece);
    // A piece of another class cannot be worn here.
    if (!piece->isMaterial && piece->glass == ownGun()) myEquips.insert(myEquips.begin(), piece);
}

void EquipScreen::addMaterial(const std::shared_ptr<Equip>& material) {
    // Goes to the end as it is: unlike addEquip, this neither merges it with an entry of the same
    // id nor looks for its icon.
    if (material) inventory.push_back(material);
}

void EquipScreen::getMaterialIcon(int32_t id, const std::vector<uint8_t>& png, int32_t length) {
    auto icon = mImage::createImage(png, 0, length, "EquipScrenn" + std::to_string(id));
    // An image object without a picture counts as no icon, so the entries are left with null and
    // getMyEquip can ask for them again.
    if (icon && !icon->image) icon.reset();
    for (const auto* list : {&inventory, &myEquips})
        for (const auto& e : *list)
            if (e && e->isMaterial && e->id == id) e->materialIcon = icon;
}

// ---- The outfit -------------------------------------------------------------------------------

void EquipScreen::syncEquipped() {
    PlayerInfo* info = me();
    const int32_t gun = ownGun();
    if (!info || !info->myEquip || gun < 0) return;
    for (int32_t i = 0; i < SLOTS; ++i) {
        // Each slot has its own try block, so a failure in one leaves the others to be filled.
        try {
            const size_t k = static_cast<size_t>(i);
            auto& slot = info->myEquip->equips[k];
            const int32_t key = info->dbKey[k];
            if (key == -1) {
                // No saved piece for this slot: what it shows stays, but without a key it matches
                // no owned piece.
                if (slot) slot->dbKey = -1;
                continue;
            }
            std::shared_ptr<Equip> owned;
            for (const auto& e : inventory) {
                // The key alone is not enough: the piece must also fit the player's class and this
                // slot, or the slot is left as it is.
                if (e && !e->isMaterial && e->dbKey == key && e->glass == gun && e->type == i) {
                    owned = e;
                    break;
                }
            }
            if (!owned) continue;
            // The slot takes a copy: the catalogue piece itself stays as the catalogue has it.
            if (!slot)
                slot = PlayerEquip::createEquip(static_cast<int8_t>(gun), static_cast<int8_t>(i), owned->id);
            if (slot) slot->changeToEquip(*owned);
        } catch (const std::exception& e) {
            CRes::warn("syncEquipped " + std::to_string(i) + " : " + e.what());
        }
    }
}

void EquipScreen::getLastEquip() {
    PlayerInfo* info = me();
    const int32_t gun = ownGun();
    for (size_t i = 0; i < SLOTS; ++i) {
        const auto w = info && info->myEquip ? info->myEquip->equips[i] : nullptr;
        if (w) {
            lastDb[i] = w->dbKey;
            // doFire later reads this id to build the piece that the new one replaces.
            if (gun >= 0) info->equipID[static_cast<size_t>(gun)][i] = w->id;
            // A copy is needed because dress changes the worn object in place; a shared pointer
            // would let a try-on alter the snapshot too.
            auto copy = std::make_shared<Equip>();
            copy->changeToEquip(*w);
            lastEquip[i] = copy;
        } else {
            lastDb[i] = -1;
            lastEquip[i].reset();
        }
        dbKeyChange[i] = lastDb[i];
    }
}

void EquipScreen::setCurrEquip() {
    const int32_t gun = ownGun();
    for (int32_t i = 0; i < SLOTS; ++i) {
        const auto w = worn(i);
        // The slot icons come from the catalogue by the worn piece's id, with -1 for an empty
        // slot, so this has to run after every change of the outfit.
        currEq[static_cast<size_t>(i)] =
            gun < 0 ? nullptr
                    : PlayerEquip::getEquip(static_cast<int8_t>(gun), static_cast<int8_t>(i),
                                            w ? w->id : static_cast<int16_t>(-1));
    }
}

int32_t EquipScreen::wornUpgradeLevel(int32_t slot) const {
    const auto w = worn(slot);
    if (!w) return 0;
    // The level is read from the owned piece with the worn key. An empty slot, or a worn piece
    // that is not in the shown list, gives 0.
    const auto owned = getEquip(w->dbKey);
    return owned ? owned->getUpgradeLevel() : 0;
}

bool EquipScreen::slotChanged(int32_t slot) const {
    if (!validSlot(slot)) return false;
    const size_t k = static_cast<size_t>(slot);
    if (dbKeyChange[k] == -1) return false;
    const PlayerInfo* info = me();
    // Compared with the saved key, so going back to the saved piece is no change: with 12 saved,
    // trying on 40 counts as pending and putting 12 on again does not. Without player info the
    // snapshot's key stands in.
    return info ? dbKeyChange[k] != info->dbKey[k] : dbKeyChange[k] != lastDb[k];
}

bool EquipScreen::equipPending() const {
    for (int32_t i = 0; i < SLOTS; ++i)
        if (slotChanged(i)) return true;
    return false;
}

void EquipScreen::askExtension(int32_t dbKey) {
    CCanvas::startYesNoDlg(Language::noticGiahanTrangBi(), IAction::of([dbKey] {
                               CCanvas::startOKDlg(Language::pleaseWait());
                               GameService::gI()->get_more_day(0, dbKey);
                           }),
                           IAction::of([] { CCanvas::endDlg(); }));
}

void EquipScreen::doFire() {
    try {
        if (myEquips.empty()) return;
        const auto sel = getEquipSelect();
        PlayerInfo* info = me();
        const int32_t gun = ownGun();
        if (!sel || sel->isMaterial || !info || gun < 0) return;
        // A piece with date 0 is not put on; the player is asked to extend it first.
        if (sel->date == 0) {
            askExtension(sel->dbKey);
            return;
        }
        const bool vipOn = TerrainMidlet::isVip[static_cast<size_t>(gun)];
        // VIP pieces are switched by a request of their own and never enter dbKeyChange, so
        // closing the panel does not ask to save them. The first argument is 0 when this is the
        // class's VIP piece and VIP is on, otherwise 1.
        if (sel->vip == 1) {
            if (sel->id == PlayerInfo::vipID && vipOn) {
                sel->isVip = true;
                GameService::gI()->vip_equip(0, sel->dbKey);
            } else {
                if (sel->id == PlayerInfo::vipID) sel->isVip = false;
                GameService::gI()->vip_equip(1, sel->dbKey);
            }
            return;
        }
        // An equal level is enough: a piece of level 20 is refused at level 19 and accepted at 20.
        if (sel->level > info->level2) {
            CCanvas::startOKDlg(Language::banphaitren() + std::to_string(sel->level) + Language::moicothe());
            return;
        }
        if (!validSlot(sel->type) || isWorn(*sel)) return;
        // typeE gives the piece type of each position, and the new key is noted at the position
        // that takes this type.
        for (size_t p = 0; p < SLOTS; ++p)
            if (typeE[p] == sel->type) dbKeyChange[p] = sel->dbKey;
        const auto old =
            PlayerEquip::createEquip(static_cast<int8_t>(gun), sel->type,
                                     info->equipID[static_cast<size_t>(gun)][static_cast<size_t>(sel->type)]);
        info->addChangeEquip(sel.get(), old.get());
        // The live outfit changes first, because setCurrEquip reads it to choose the slot icons.
        changeEquip();
        setCurrEquip();
        getBaseAttribute();
    } catch (const std::exception&) {
        // Nothing is worn: the screen stays as it was.
    }
}

void EquipScreen::changeEquip() {
    const auto sel = getEquipSelect();
    PlayerInfo* info = me();
    const int32_t gun = ownGun();
    if (!sel || !info || !info->myEquip || gun < 0 || !validSlot(sel->type)) return;
    dress(info->myEquip->equips[static_cast<size_t>(sel->type)], gun, *sel);
}

void EquipScreen::takeOffRemoved(int32_t dbKey) {
    PlayerInfo* info = me();
    const int32_t gun = ownGun();
    // -1 must not go further: it marks empty slots, so it would match all of them.
    if (!info || gun < 0 || dbKey == -1) return;
    // The piece as the catalogue has it: what the slot shows when the server names no owned piece.
    auto plain = [gun](Equip& piece) {
        const auto cat = PlayerEquip::createEquip(static_cast<int8_t>(gun), piece.type, piece.id);
        if (cat)
            piece.changeToEquip(*cat);
        else
            piece.removeAbility();
        // Set after the copy, so that the piece ends without an owner's key whatever the catalogue
        // piece carried.
        piece.dbKey = -1;
    };
    bool changed = false;
    for (size_t i = 0; i < SLOTS; ++i) {
        auto* slot = info->myEquip ? &info->myEquip->equips[i] : nullptr;
        // This test needs lastDb as it was, so it stands before the snapshot step that sets it to
        // -1. With 12 in the snapshot and 40 tried on, losing 40 dresses the slot in 12 again.
        if (dbKeyChange[i] == dbKey && lastDb[i] != dbKey) {
            // Put on but not saved: the slot goes back to what it wore at the snapshot.
            if (slot && lastEquip[i])
                dress(*slot, gun, *lastEquip[i]);
            else if (slot)
                slot->reset();
            dbKeyChange[i] = lastDb[i];
            changed = true;
        }
        // The snapshot has to forget the piece as well, or resetEquip would put it back on when
        // the panel closes.
        if (lastEquip[i] && lastEquip[i]->dbKey == dbKey) {
            plain(*lastEquip[i]);
            lastDb[i] = -1;
            if (dbKeyChange[i] == dbKey) dbKeyChange[i] = -1;
            changed = true;
        }
        if (info->dbKey[i] == dbKey) {
            info->dbKey[i] = -1;
            changed = true;
        }
        if (slot && *slot && (*slot)->dbKey == dbKey) {
            plain(**slot);
            changed = true;
        }
    }
    // The attributes and slot icons are worked out again only if the piece was found in one of
    // these places.
    if (!changed) return;
    info->clearAttAddPoint();
    setCurrEquip();
    getBaseAttribute();
}

void EquipScreen::dress(std::shared_ptr<Equip>& slot, int32_t gun, const Equip& piece) {
    // An existing object is kept and only its contents replaced. An empty slot gets a catalogue
    // piece first, or a blank one when the class is unknown or the catalogue gives none.
    if (!slot && gun >= 0) slot = PlayerEquip::createEquip(static_cast<int8_t>(gun), piece.type, piece.id);
    if (!slot) slot = std::make_shared<Equip>();
    slot->changeToEquip(piece);
}

// ---- Selection --------------------------------------------------------------------------------

std::shared_ptr<Equip> EquipScreen::getEquipSelect() {
    if (myEquips.empty()) return nullptr;
    // The corrected index is written back: with 5 pieces, a selection of 7 becomes 4. The empty
    // list is handled before, as clamp needs an upper bound not below 0.
    select = std::clamp(select, 0, static_cast<int32_t>(myEquips.size()) - 1);
    return myEquips[static_cast<size_t>(select)];
}

void EquipScreen::getDetail() {
    dx = -1;
    // Cleared before the selection is tested, so an empty list does not go on showing the last
    // piece's text.
    attribute.clear();
    const auto sel = getEquipSelect();
    if (!sel) return;
    xName = W / 2 - 4;
    name = sel->name;
    attribute = sel->isMaterial ? sel->strDetail : sel->getStrInvDetail();
}

int32_t EquipScreen::classVipId(const PlayerInfo& info, int32_t gun) {
    if (gun < 0 || gun >= static_cast<int32_t>(info.equipVipID.size())) return 0;
    const auto& row = info.equipVipID[static_cast<size_t>(gun)];
    // Entry 4 wins when it reaches VipFx::MARKER; otherwise entry 1 is the VIP id. A class outside
    // the table gives 0.
    return row[4] >= VipFx::MARKER ? row[4] : row[1];
}

std::shared_ptr<Equip> EquipScreen::vipPiece() const {
    // Matched by id, the kind of piece, and not by dbKey; the first match in the list is taken.
    for (const auto& e : myEquips)
        if (e && e->id == PlayerInfo::vipID) return e;
    return nullptr;
}

void EquipScreen::seeNextAttribute() {
    try {
        PlayerInfo* info = me();
        const auto sel = getEquipSelect();
        if (!sel || !info) return;
        // A normal piece is compared with the one worn in its slot, a material with itself, and a
        // VIP piece with the class's VIP piece while VIP is on. `other` may be null, as for an
        // empty slot or with VIP off.
        std::shared_ptr<Equip> other = worn(sel->type);
        if (sel->isMaterial) {
            other = sel;
        } else if (sel->vip == 1) {
            const int32_t gun = ownGun();
            other = gun >= 0 && TerrainMidlet::isVip[static_cast<size_t>(gun)] ? vipPiece() : nullptr;
        }
        info->compareEquip(*sel, other.get());
        getDetail();
        transText2.x = -1;
    } catch (const std::exception& e) {
        CRes::warn(std::string("seeNextAttribute: ") + e.what());
    }
}

void EquipScreen::reset() {
    // Clears only what all instances share; the lists and snapshot of an existing screen stay
    // until its next init.
    inventory.clear();
    imgIconEQ = {};
    cmyI = cmtoYI = cmdyI = cmvyI = 0;
}
