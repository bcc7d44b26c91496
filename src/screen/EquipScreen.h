#pragma once
// The equipment screen ("Trang bị"): a tab panel on which the player dresses the current class.
// Left, the avatar in its outfit with the five slot boxes around it and, below, a scrolling grid of
// the owned pieces of that class; right, the five attribute values with the change the selected
// piece would bring, then the money line and the selected piece's name. Putting a piece on only
// changes the screen and the own outfit; closing asks to save, and the save sends the keys of the
// changed slots in one request (command 102). VIP pieces switch the class's VIP outfit at once
// (command -2); an expired rental asks for an extension (command -25).
//
// The class-wide inventory (every owned piece and material of every class) and the equipment icon
// sheets serve the bag, the shops and the message dispatcher too. The canvas holds the one instance
// (CCanvas::equipScreen); init prepares it each time it is entered. Render thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Position.h"
#include "screen/KeypadNav.h"
#include "screen/TabScreen.h"

class Command;
class Equip;
class PlayerInfo;
class mGraphics;
class mImage;
class PlayerEquip;

class EquipScreen : public TabScreen, public KeypadNav {
public:
    using TabScreen::show;
    using List = std::vector<std::shared_ptr<Equip>>;

    static constexpr int32_t SLOTS = 5;
    // The grid's visible height; the scroll never goes past the last row less this.
    static constexpr int32_t GRID_VIEW_H = 60;

    // ---- Class-wide state ------------------------------------------------------------------------
    // Every owned piece and material; new entries go to the front.
    static List inventory;
    // The equipment icon sheets "/equip/01.png" to "/equip/07.png", 64 icons of 16×16 each.
    static std::array<std::shared_ptr<mImage>, 7> imgIconEQ;
    // The grid's scroll: current offset, target, remainder in sixteenths, last step.
    static int32_t cmyI, cmtoYI, cmdyI, cmvyI;
    // Grid frame colours per rarity tier (two alternating), and the cycle of tier 5.
    static const std::array<std::array<int32_t, 2>, 7> RARE_COLORS;
    static const std::array<int32_t, 6> RARE_GOLD;

    EquipScreen();

    // ---- Entering and leaving --------------------------------------------------------------------
    // Prepares the screen for the own current class: its outfit, list, slot icons and attributes.
    void init();
    // Shows the panel over `back`, keeping the pending outfit and the selection.
    void show(std::shared_ptr<CScreen> back) override;
    // "Đóng": asks to save when a slot changed, else closes.
    void onCloseCommand();
    // Sends the changed slots' keys (command 102).
    void doAgree();
    // Slides the panel away and puts the outfit of the opening back on.
    void doClose();
    // The save answer: refused (the outfit of the opening goes back on) or accepted.
    void resetEquip();
    void onSaved();
    // Starts closing and shows the bag over the main menu.
    void doInventory();
    // An OK dialog with the selected piece's detail text.
    void doDetail();

    // ---- The lists -------------------------------------------------------------------------------
    // The shown piece with that database key, or null.
    std::shared_ptr<Equip> getEquip(int32_t dbKey) const;
    // Installs `list` as the whole inventory and rebuilds the shown list.
    void getEquip(List list);
    // The owned pieces of the own class, in inventory order; asks for missing material icons.
    void getMyEquip();
    // An inventory update took `n` of the entry `key` (a material by id, a piece by key) from the
    // shared inventory, lowering its count there once: the shown list drops it when it left.
    void removeEquip(int32_t key, int32_t n);
    // A material merged into the inventory (its count grows when one of that id is there) and put
    // first.
    static void addEquip(const std::shared_ptr<Equip>& material, bool addCount);
    // A bought piece at the front of the inventory (and of the shown list, for the own class).
    void addEquip(const std::shared_ptr<Equip>& piece);
    static void addMaterial(const std::shared_ptr<Equip>& material);
    // The icon of material `id` arrived: every material of that id in the inventory and in the
    // shown list takes the image of the first `length` bytes of `png`.
    void getMaterialIcon(int32_t id, const std::vector<uint8_t>& png, int32_t length);

    // ---- The outfit ------------------------------------------------------------------------------
    // Puts the owned pieces the server names as worn into the own outfit.
    void syncEquipped();
    // Takes the snapshot that closing without saving goes back to.
    void getLastEquip();
    // The catalogue piece whose icon each slot box shows.
    void setCurrEquip();
    // The upgrade level of the owned piece worn in a slot; 0 when none.
    int32_t wornUpgradeLevel(int32_t slot) const;
    bool slotChanged(int32_t slot) const;
    bool equipPending() const;
    // Wears the selected piece ("Chọn", or a double tap on it).
    void doFire();
    // Copies the selected piece into the own outfit's slot of its type.
    void changeEquip();
    // The piece `dbKey` left the inventory (a sale or a craft used it up) and the server took it
    // off wherever it was worn: the own worn keys drop it, the outfit's piece of that key stays
    // drawn as the catalogue has it (no key, no owned bonuses), and a pending or snapshot slot
    // holding it no longer names it.
    void takeOffRemoved(int32_t dbKey);

    // ---- Selection and attributes ----------------------------------------------------------------
    // The selected piece (the selection kept within the list), or null for an empty list.
    std::shared_ptr<Equip> getEquipSelect();
    void getDetail();
    // Compares the selected piece with the one it would replace.
    void seeNextAttribute();
    // Recomputes the five attribute values shown.
    void getBaseAttribute();
    // Rarity tier 0..6 of a piece from its name.
    static int32_t rarity(const Equip* e);
    static bool hasWord(const std::string& text, const std::string& word);
    // The number ending a text (at most four digits), or -1.
    static int32_t trailingNumber(const std::string& text);

    // ---- Frame and input -------------------------------------------------------------------------
    void update() override;
    void paint(mGraphics& g) override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    bool keypadNav(int direction) override;
    bool keypadOk() override { return false; }
    // One step of the grid's eased scroll.
    void itemCamera();
    // Scrolls the grid so that the selected piece is visible.
    void scrollToSelect();
    // The piece index a point of the grid falls on, or -1 outside the grid's cells.
    int32_t touchedIndex(int32_t x, int32_t y) const;

    static void reset();

    // ---- Fields ----------------------------------------------------------------------------------
    int32_t num = 0;
    std::array<int32_t, SLOTS> xE{};
    std::array<int32_t, SLOTS> yE{};
    std::array<int8_t, SLOTS> typeE{0, 1, 2, 3, 4};
    // Per slot, the key put on since the last save (-1: unchanged).
    std::array<int32_t, SLOTS> dbKeyChange{-1, -1, -1, -1, -1};
    List myEquips;
    int32_t wTab = 30;
    int32_t wIndex = 2;
    int32_t wP = 5;
    std::shared_ptr<Command> cmdSelect;
    std::shared_ptr<Command> menu;
    // Per slot, the key worn at the snapshot (-1: empty), the list of the opening and the copies of
    // the worn pieces at the snapshot (null: the slot was empty).
    std::array<int32_t, SLOTS> lastDb{-1, -1, -1, -1, -1};
    List vLastE;
    std::array<std::shared_ptr<Equip>, SLOTS> lastEquip;
    int32_t W = 0;
    int32_t nLine = 0;
    int32_t ind = 0;
    std::array<int64_t, SLOTS> atts{};
    int32_t dx = -1;
    std::string attribute;
    std::string name;
    int32_t xName = 0;
    Position transText1{0, 1};
    Position transText2{0, 1};
    int32_t cc = 0;
    int32_t ee = 0;
    std::array<std::shared_ptr<Equip>, SLOTS> currEq;
    std::shared_ptr<PlayerEquip> equip;
    int32_t pa = 0;
    bool trans = false;
    int32_t speed = 1;
    int32_t cmtoYITem = 0;

private:
    // Places the tab, the slot boxes and the grid for the current screen size.
    void layout();
    void buildCommands();
    // The own class, or -1 without an own record or outside the ten classes.
    static int32_t ownGun();
    // The piece worn in a slot of the own outfit, or null.
    static std::shared_ptr<Equip> worn(int32_t slot);
    // True when the own outfit wears a piece with that key in that slot type.
    static bool isWorn(const Equip& piece);
    // Puts a copy of `piece` into an outfit slot; an empty slot first takes the catalogue piece of
    // the same class, type and id (or a blank one), whose drawing fields the copy then overwrites.
    static void dress(std::shared_ptr<Equip>& slot, int32_t gun, const Equip& piece);
    // The shown piece whose id is the class's VIP piece, or null.
    std::shared_ptr<Equip> vipPiece() const;
    // The id of the class's VIP piece in the own VIP outfit: entry 1 of its row, or the wings of
    // slot 4 when they are a VIP set's (an id of VipFx::MARKER or more), which the set is drawn
    // from; so that the worn wings are recognised and can be taken off.
    static int32_t classVipId(const PlayerInfo& info, int32_t gun);
    void askExtension(int32_t dbKey);
    void openMenu();

    // Drawing parts.
    void paintPlayer(mGraphics& g);
    void paintItem(mGraphics& g, int32_t x, int32_t y);
    void paintMoney(mGraphics& g);
    void paintAbility(mGraphics& g);
    std::string moneyLine() const;
};
