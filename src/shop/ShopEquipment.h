#pragma once
// The equipment shop ("Shop trang bị"): a tabbed panel with the pieces of the player's own character
// class on sale, for xu or lượng and some for a limited number of days. An icon grid in a blue box,
// below it the balances and a detail panel (name and level, price, the bonus lines, which expand to
// a taller scrolling panel), and soft keys that buy the selected piece in the currency its prices
// allow. A purchase asks how many (at most 100), then a confirmation, then sends the piece's index
// in the server's list (command 104) and waits for the answer, which the message dispatcher handles.
// The canvas holds its one instance (CCanvas::shopEquipScr). Render thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Position.h"
#include "screen/KeypadNav.h"
#include "screen/TabScreen.h"

class Equip;

class ShopEquipment : public TabScreen, public KeypadNav {
public:
    using TabScreen::show;

    // Scroll offsets when the current drag began (grid, detail) and whether a drag is going on.
    static int32_t pa;
    static int32_t paID;
    static bool trans;
    // Most pieces one purchase may ask for.
    static constexpr int32_t MAX_PIECES = 100;

    ShopEquipment();

    // Slides in over `back` and lays out, keys and detail afresh.
    void show(std::shared_ptr<CScreen> back) override;
    // Fits the panel, the grid and the detail panel to the screen and the detail's state.
    void layout();
    // Installs the server's list: the pieces of the player's class, the first one selected.
    void setItems(std::vector<std::shared_ptr<Equip>> list);
    // The selected piece's detail, name and price texts, and the soft keys.
    void getDetail();
    void getCommand();
    // The selected piece, or none (an empty shop).
    std::shared_ptr<Equip> getCurrEq() const;
    // Asks how many of the selected piece to buy in `currency` (0 xu, 1 lượng), then confirms.
    void askNumThenBuy(int32_t currency);
    void doClose() { isClose = true; }

    // The price line of a piece: prices, then its days or " (vĩnh viễn)".
    static std::string priceLine(const Equip& e);

    void paint(mGraphics& g) override;
    void paintEquip(mGraphics& g, int32_t x, int32_t y, const std::vector<std::shared_ptr<Equip>>& list,
                    int32_t sel);
    void paintDetail(mGraphics& g, int32_t x, int32_t y);
    void update() override { TabScreen::update(); }
    void mainLoop() override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;
    bool keypadNav(int direction) override;
    bool keypadOk() override;

    static void reset();

    std::shared_ptr<Equip> eSelect;
    std::string equipDetail;
    std::string equipName;
    std::vector<std::shared_ptr<Equip>> items;
    std::vector<std::shared_ptr<Equip>> myShop;
    std::string price;
    Position transText1, transText2;
    int32_t W = 0;
    int32_t boxW = 170;
    int32_t cmyI = 0, cmtoYI = 0, cmvyI = 0, cmdyI = 0;
    int32_t cmyID = 0, cmtoYID = 0, cmvyID = 0, cmdyID = 0;
    int32_t cmyILim = 0, cmyIDLim = 0;
    int32_t detailY = 0;
    int32_t gridH = 71;
    int32_t hLine = 0;
    int32_t nLine = 4;
    int32_t size = 0;
    int32_t speed = 1;
    int32_t wTab = 40;
    int32_t wXp = 14;
    int32_t wYp = 5;
    int32_t xExpand = 0, yExpand = 0;
    bool expandDetail = false;

private:
    // The confirmation of q pieces at `unit` each, and the purchase on its yes.
    void confirm(int32_t currency, int32_t quantity);
    void openMenu();
};
