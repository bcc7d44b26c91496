#pragma once
// The clan shop ("ITEM ĐỘI"): a full-screen list of clan items that last a number of hours, each
// row with the clan level it needs, its price and its time, over the menu background with its
// clouds. The centre soft key buys the selected item in the currency its prices allow (or opens a
// "Menu" of both); a purchase is confirmed, then sent (command -12) while the wait box stands, so a
// second answer to the question cannot send it twice. A double tap on the selected row buys too,
// unless it comes within 100 ms of the previous tap or drag. The canvas makes its one instance when
// the first list arrives (CCanvas::shopBietDoi). Render thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "screen/CScreen.h"

class ClanItem;

class ShopBietDoi : public CScreen {
public:
    // Row pitch, selected row colour, and the shortest time between two taps that may buy.
    static constexpr int32_t ROW_H = 50;
    static constexpr int32_t SELECT_COLOR = 0xFFD200;
    static constexpr int64_t TAP_GAP_MS = 100;

    ShopBietDoi();

    // Installs a new list; the selection stays.
    void setItems(std::vector<std::shared_ptr<ClanItem>> list);
    // Shows the list, its keys, and closes the dialog that waited for it.
    void show() override;
    using CScreen::show;
    // The centre key for the selected item's prices, and the back key.
    void initCommand();
    // The selected item, or none when the list is empty.
    std::shared_ptr<ClanItem> getCurrItem() const;
    // The "Bạn có chắc không ?" question for the selected item in `currency` (0 xu, 1 lượng).
    void askBuy(int32_t currency);

    void paint(mGraphics& g) override;
    void paintItems(mGraphics& g);
    void update() override;
    void mainLoop() override;
    // Eases the list toward its target offset.
    void moveCamera() override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;

    std::vector<std::shared_ptr<ClanItem>> items;
    int32_t selected = 0;
    int32_t cmy = 0, cmtoY = 0, cmvy = 0;
    int32_t cmyLim = 0;
    int32_t disY = ROW_H;
    int32_t pa = 0;
    bool trans = false;
    int64_t currentTimeClick = 0;
};
