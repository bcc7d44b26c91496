#pragma once
// The battle-item shop and the client's copy of the own player's battle-item stock.
//
// The static part holds the item kinds (index = item type, 36 after login) with their stock and
// prices, the server's limits (most items of one kind a player may hold, most per purchase) and the
// handlers the server's stock messages call; the room and the battle read and lower the stock here.
// The screen is a tabbed panel with the item grid, the balances, the selected item's description,
// price and stock, and a popup that asks how many to buy; purchases go to the server (command 72),
// whose answer sets the new stock and balances. One instance (CCanvas::shopItemScr). Render thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screen/KeypadNav.h"
#include "screen/TabScreen.h"

class Item;
class MyItemIcon;

class ShopItem : public TabScreen, public KeypadNav {
public:
    using TabScreen::show;

    // The item kinds; empty before login.
    static std::vector<std::shared_ptr<Item>> sellItem;
    // The shop's grid; absent until the first item list.
    static std::shared_ptr<MyItemIcon> ItemIcon;
    // Most items of one kind a player may hold, most per purchase (the server's -70 sets them).
    static int32_t maxCarry;
    static int32_t maxBuy;
    static constexpr int32_t DEFAULT_MAX_CARRY = 99;
    static constexpr int32_t DEFAULT_MAX_BUY = 100000;
    // Quantity shown in the buy popup; total of the pending purchase.
    static int32_t numItemMua;
    static int64_t tongTien;

    // Installs the item list (login answer) and builds the shop's and the room's grids.
    static void setItemVector(std::vector<std::shared_ptr<Item>> list);
    // The item of a type, or null outside the list.
    static std::shared_ptr<Item> getI(int32_t type);
    // The stock of a type; 0 outside the list.
    static int32_t countOf(int32_t type);
    // The stock of every item in list order, items 0 and 1 (unlimited) as -1.
    static std::vector<int32_t> getItemNum();
    // How many more of the item one purchase may give: max(0, min(maxBuy, maxCarry - stock)).
    static int32_t qtyMax(const Item& item);
    // A count as drawn on an icon: 999, 1k, 999k, 1m.
    static std::string shortNum(int32_t n);
    // Empties the basket.
    static void resetItemBuy();
    // Counts how many room slots hold each item (values below 1 are not counted).
    static void checkItemWhenChose(const std::vector<int32_t>& chosen);
    // Locks or frees the last four room slots by the stock of the bag items 12 to 15 and empties the
    // slots whose item ran out; changes `slots` in place and returns it.
    static std::vector<int32_t>& checkSetItem(std::vector<int32_t>& slots);
    // The basket's total with `qty` of the item at `index` and the pending counts of the others.
    static void checkTongTien(int32_t index, int32_t qty);

    // Server handlers: a purchase's result (command 72), one stock (commands 112 and 72), the limits
    // and every stock (command -70).
    static void receiveAItemBuy(int32_t n, const std::vector<int8_t>& types, const std::vector<int8_t>& counts,
                                int32_t xu, int32_t luong);
    static void setLegacyNum(int32_t type, int32_t n);
    static void onFightItems32(int32_t carry, int32_t buy, const std::vector<int32_t>& counts);

    ShopItem();

    void show(std::shared_ptr<CScreen> previous) override;
    // Fits the grid and the panel to the screen, keeping the selection.
    void layoutWide();
    void paint(mGraphics& g) override;
    void mainLoop() override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    bool keypadNav(int direction) override;
    bool keypadOk() override { return false; }

    // The centre command: asks the quantity, or buys when the popup is open.
    void doBuy();
    // Buys `qty` of `type` in currency 0 (xu) or 1 (luong): checks the balance, raises the stock at
    // once and sends the purchase.
    void buyAChooseItem(int32_t currency, int32_t type, int32_t qty);
    // The price line of an item as the detail box shows it.
    static std::string priceLine(const Item& item);

    bool isChooseAItem = false;
    int32_t gridH = 80;
    std::string giaText;
    std::shared_ptr<Command> cmdTroRa;

    static void reset();

private:
    // The selected item, or null.
    std::shared_ptr<Item> selectedItem() const;
    int32_t popupX() const;
    int32_t popupY() const;
    void paintBuyBar(const Item& item, int32_t bx, int32_t by, mGraphics& g);
    // The quantity typed in the popup's number field.
    void askNumber();
    void setCommands();
};
