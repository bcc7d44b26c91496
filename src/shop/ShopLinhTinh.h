#pragma once
// The special shop ("Shop đặc biệt"): a tabbed panel selling materials and special goods in any
// quantity. An icon grid in a blue box, below it the balances and a detail panel (name, price with
// the rental days, the detail text running as a marquee when it is too wide), soft keys that buy
// the selected good, and a quantity popup (typed, or stepped with two arrows) opened from the
// "Menu". A purchase confirms the cost, then sends the good's id and the quantity (command -3) and
// waits for the answer. A good whose detail names a formula can show that formula (command -18,
// answered by the formula screen). Icons of the goods arrive one by one (command 126).
//
// The layout values are statics shared by the class, as the list is; the canvas holds the one
// instance (CCanvas::shopLinhtinh). Render thread.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/Position.h"
#include "screen/KeypadNav.h"
#include "screen/TabScreen.h"

class Command;
class Equip;

class ShopLinhTinh : public TabScreen, public KeypadNav {
public:
    using TabScreen::show;

    // The goods of the last list, shared by the class.
    static std::vector<std::shared_ptr<Equip>> items;
    // Layout and grid scroll, shared by the class (touch layout).
    static int32_t boxW, gridH, nLine, hLine, wTab, wXp, wYp;
    static int32_t cmyI, cmtoYI, cmvyI, cmdyI, cmyILim;
    static int32_t pa;
    static bool trans;
    // The largest quantity the quantity input takes, and the plus arrow's limit.
    static constexpr int32_t MAX_TYPED = 9999999;
    static constexpr int32_t MAX_ARROW = 100;

    ShopLinhTinh();

    void show(std::shared_ptr<CScreen> back) override;
    void layout();
    // Installs a new list of goods; the first good is selected.
    void setItems(std::vector<std::shared_ptr<Equip>> list);
    // The selected good's texts; the quantity goes back to 1 and every mark is cleared.
    void getDetail();
    void getCommand();
    // The selected good, or none when the list is empty.
    std::shared_ptr<Equip> getCurrEq() const;
    // Asks how many of the selected good to buy in `currency` (0 xu, 1 lượng), then confirms.
    void askNumThenBuy(int32_t currency);
    // The yes/no question for max(1, num) of the selected good; its yes sends the purchase.
    void confirmBuy(int32_t currency);
    // The typed quantity of the popup.
    void openNumInput();
    // The quantity the popup's input reads from `text`: digits only, 1 when none or 0, at most
    // MAX_TYPED.
    static int32_t readTyped(const std::string& text);
    static std::string fmtNum(int64_t value);
    // The price line of a good: prices, then "(days ngày)" for a good of 1 day or more.
    static std::string priceLine(const Equip& e);
    // The icon of goods `id` arrived: every good of that id takes the image of the first `length`
    // bytes of `png` (none when they do not decode).
    void getMaterialIcon(int32_t id, const std::vector<uint8_t>& png, int32_t length);
    void doClose() { isClose = true; }

    void paint(mGraphics& g) override;
    void paintEquip(mGraphics& g, int32_t x, int32_t y, const std::vector<std::shared_ptr<Equip>>& list,
                    int32_t sel);
    void paintDetail(mGraphics& g, int32_t x, int32_t y);
    // The quantity popup centred at (cx, cy).
    void paintBuyBar(int32_t index, int32_t cx, int32_t cy, mGraphics& g);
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
    std::vector<std::shared_ptr<Equip>> myShop;
    std::string ngay;
    std::string price;
    Position transText1;
    int32_t W = 0;
    int32_t detailY = 0;
    int32_t num = 1;
    int32_t numForId = std::numeric_limits<int32_t>::min();
    int32_t size = 0;
    bool isSelectNum = false;
    std::shared_ptr<Command> cmdSelect;

private:
    void openMenu();
    // The popup's arrows: one less (down to 0, which clears the mark) and one more (up to MAX_ARROW).
    void stepNum(int32_t delta);
};
