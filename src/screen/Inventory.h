#pragma once
// The bag ("Rương đồ"): a tab panel with every owned piece and material of every class (the shared
// list EquipScreen::inventory) in a scrolling grid, the selected entry's name and the money line
// under it. The player marks entries (a stack asks how many), then "Dùng" either combines the
// marked materials (command 17) or sells the marked pieces (command 104); the server answers with a
// question, and only a yes makes the change, which arrives as inventory updates (command 27).
// "Chi tiết" shows an entry's text or, for a formula item, asks for its crafting formulas (-18).
//
// The marks live on the shared entries, so they show on the equipment screen too. The canvas holds
// the one instance (CCanvas::inventory); the equipment screen's menu opens it over the main menu.
// Render thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screen/KeypadNav.h"
#include "screen/TabScreen.h"

class Command;
class Equip;
class IAction;
class mGraphics;

class Inventory : public TabScreen, public KeypadNav {
public:
    using TabScreen::show;

    // ---- Class-wide state ------------------------------------------------------------------------
    // The grid's scroll: current offset, target, remainder in sixteenths, last step, largest offset.
    static int32_t cmyI, cmtoYI, cmdyI, cmvyI, cmyILim;
    // Most entries one request may name: its count travels as one signed byte.
    static constexpr int32_t MAX_MARKED = 127;
    // How long the sale's wait box waits for the inventory update before it gives up.
    static constexpr int64_t SALE_WAIT_MS = 15000;

    // Gems: the material ids 0..49 and the negative ids whose magnitude ends in 1 or 2 and is
    // below 60. A stack of gems proposes 5 (a level-up takes 5, 10, 15... of them).
    static bool isGemId(int32_t id);
    // The count the count dialog proposes for an entry: its marked count when it is marked, else
    // 5 for a gem stack of more than 4, else 1.
    static int32_t proposedCount(const Equip& entry);
    // The count a typed text gives: its digits only (none is 0, more than 9 are 999999999), at
    // most `max`.
    static int32_t typedCount(const std::string& text, int32_t max);
    static void reset();

    Inventory();

    // ---- Entering and leaving --------------------------------------------------------------------
    // Shows the panel over `back` (the main menu) with the first entry selected.
    void show(std::shared_ptr<CScreen> back) override;
    // Sizes the panel and the grid for the screen.
    void layout();
    void init();
    void getCommand();
    // "Trở ra": the equipment screen again, over the main menu.
    void goBack();

    // ---- The entries -----------------------------------------------------------------------------
    // The selected entry, or null for an empty bag.
    std::shared_ptr<Equip> getEquipSelect();
    // Takes the selected entry's name (and its detail and expiry texts, which are not drawn).
    void getDetail();
    // The first entry with that database key (every entry visited is logged), or null.
    std::shared_ptr<Equip> getEquip(int32_t dbKey);
    // An inventory update took `n` of entry `key` from the shared list (the update itself lowered
    // the count, once): the bag follows with its size, its selection and the detail.
    void removeEquip(int32_t key, int32_t n);
    // Every entry unmarked.
    void unSelectEquip();

    // ---- Marking, combining, selling -------------------------------------------------------------
    // "Chọn": marks or unmarks the selected entry; a stack asks how many.
    void doCombineSelect();
    void openCombineNum(const std::shared_ptr<Equip>& entry);
    // "Dùng": the marked entries in one request (a combination when a material is among them, else
    // a sale); more than MAX_MARKED marked entries are refused here.
    void doCombine();
    // The server's questions: a combination (17) and a sale (104).
    void combineYesNo(const std::string& text);
    void requestServer(const std::string& text);
    // An inventory update arrived: the sale's wait box, when it still shows, closes.
    void endSaleWait();

    // ---- Frame and input -------------------------------------------------------------------------
    void update() override;
    void paint(mGraphics& g) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    bool keypadNav(int direction) override;
    bool keypadOk() override { return false; }
    // One step of the grid's eased scroll.
    void itemCamera();
    // The entry index a point of the grid falls on, or -1.
    int32_t touchedIndex(int32_t x, int32_t y) const;

    // ---- Fields ----------------------------------------------------------------------------------
    int32_t wTab = 40;
    int32_t size = 0;
    int32_t nLine = 1;
    int32_t wXp = 14;
    int32_t wYp = 5;
    std::shared_ptr<Command> cmdXacnhan;
    std::shared_ptr<Command> menu;
    int32_t dem = 0;
    bool isCombine = false;
    int32_t select2 = 0;
    std::shared_ptr<Equip> eSelect;
    std::string equipName;
    int32_t numCombine = 1;
    int32_t hLine = 0;
    std::shared_ptr<Command> cmdCombine;
    int32_t boxW = 0;
    int32_t boxH = 0;
    int32_t gridX = 0;
    int32_t gridY = 0;
    int32_t viewH = 0;
    // The selected entry's shop detail and expiry ("Hạn dùng: ..."), kept but not drawn.
    std::string detailText;
    std::string expiryText;
    // A drag: the scroll at its start, and whether one is under way.
    int32_t pa = 0;
    bool trans = false;

private:
    // The entry count and the grid's rows from the shared list; the selection kept inside it.
    void refreshSize();
    void openMenu();
    // "Chi tiết" on the selected entry.
    void showDetail();
    void paintMaterial(mGraphics& g, int32_t x, int32_t y);
    std::string moneyLine() const;

    // The entry the last tap ran "Chọn" on, or -1: the next tap, when it completes a double tap,
    // leaves it as that tap left it.
    int32_t chosenByTap_ = -1;
    // The time-out action of the sale's wait box: it also tells that box from any other.
    std::shared_ptr<IAction> saleWait_;
};
