#pragma once
// The formula screen: one crafting formula of the list the server sent (command -18) at a time,
// drawn by the formula itself over the menu background. "Menu" lists the formulas by the piece
// each makes; "Chế đồ", offered only for a formula the player holds everything for, asks the server
// to craft it; "Trở ra" returns to the screen it was opened over (the bag or the miscellaneous
// shop). Material icons fill in as they arrive. The canvas holds the one instance
// (CCanvas::fomulaScreen). Render thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "screen/CScreen.h"

class Fomula;

class FomulaScreen : public CScreen {
public:
    using CScreen::show;

    FomulaScreen();

    // ---- The list --------------------------------------------------------------------------------
    // Empties the list before a new one arrives (the formula shown is kept when the new list has
    // it).
    void clear();
    // Adds one received formula.
    void setFomula(std::shared_ptr<Fomula> fomula);
    // A material icon arrived in the icon cache: every material slot of that id without an image
    // takes it.
    void refreshMaterialIcon(int32_t id);
    // The formula shown, or null for an empty list.
    std::shared_ptr<Fomula> shown() const;

    // ---- Showing ---------------------------------------------------------------------------------
    // Shows the list over `back`, on the formula shown last when the list has it, else the first.
    void show(std::shared_ptr<CScreen> back) override;
    // Without a screen to return to the formulas are not shown.
    void show() override {}
    // The soft keys for the formula shown.
    void commandInit();
    // After a new list while the screen is on show: the shown formula kept in the list, its soft
    // keys made again.
    void refresh();

    // ---- Frame -----------------------------------------------------------------------------------
    void paint(mGraphics& g) override;
    void update() override;
    // One step of the page's vertical easing.
    void moveCamera() override;

    std::vector<std::shared_ptr<Fomula>> fomulas;
    int32_t select = 0;
    std::shared_ptr<CScreen> lastScr;
    // The page's vertical offset: target, current, remainder in sixteenths, last step.
    int32_t cmtoY = 0;
    int32_t cmy = 0;
    int32_t cmdy = 0;
    int32_t cmvy = 0;

private:
    void openMenu();
    void craft();
};
