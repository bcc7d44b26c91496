/*
 * Keeps the received crafting formulas in one list and a selected row, and works on whichever
 * formula that row names. show(), refresh() and the menu rows settle the row first and then call
 * commandInit(), because the centre key depends on the formula shown. Painting and updating go
 * through shown(), which yields null for a row outside the list, so an empty list leaves just the
 * background and the soft keys.
 */
#include "screen/FomulaScreen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "CLib/mGraphics.h"
#include "Equipment/Equip.h"
#include "coreLG/CCanvas.h"
#include "model/Fomula.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/MaterialIconMn.h"
#include "model/Menu.h"
#include "network/Command.h"
#include "network/GameService.h"

FomulaScreen::FomulaScreen() {
    nameCScreen = "FomulaScreen screen!";
}

// ---- The list ---------------------------------------------------------------------------------

void FomulaScreen::clear() {
    // The selected row is left alone; until the list is refilled shown() returns null, and
    // refresh() then settles the row.
    fomulas.clear();
}

// Null formulas are dropped here, which lets refreshMaterialIcon() dereference every entry without
// a check.
void FomulaScreen::setFomula(std::shared_ptr<Fomula> fomula) {
    if (fomula) fomulas.push_back(std::move(fomula));
}

void FomulaScreen::refreshMaterialIcon(int32_t id) {
    if (!MaterialIconMn::isExistIcon(id)) return;
    for (const auto& f : fomulas) {
        // The ids and the pictures are parallel arrays; the shorter length bounds the loop in case
        // one has fewer entries.
        const size_t n = std::min(f->idImage.size(), f->imgMaterial.size());
        for (size_t j = 0; j < n; ++j)
            if (f->idImage[j] == id && !f->imgMaterial[j])
                f->imgMaterial[j] = MaterialIconMn::getImageFromID(id);
    }
}

std::shared_ptr<Fomula> FomulaScreen::shown() const {
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (select < 0 || static_cast<size_t>(select) >= fomulas.size()) return nullptr;
    return fomulas[static_cast<size_t>(select)];
}

// ---- Showing ----------------------------------------------------------------------------------

void FomulaScreen::show(std::shared_ptr<CScreen> back) {
    lastScr = std::move(back);
    nameCScreen = "FomulaScreen screen!";
    if (select < 0 || static_cast<size_t>(select) >= fomulas.size()) select = 0;
    commandInit();
    CScreen::show();
}

void FomulaScreen::refresh() {
    // A row past the end falls back to the first formula: row 4 in a new list of three becomes 0.
    if (select < 0 || static_cast<size_t>(select) >= fomulas.size()) select = 0;
    commandInit();
}

// The actions capture this screen by raw pointer, so it must outlive the commands. The centre key
// is removed when the formula is not craftable, otherwise the previous formula's key would stay.
void FomulaScreen::commandInit() {
    right = std::make_shared<Command>(Language::back(), IAction::of([this] {
                                          if (lastScr) lastScr->show();
                                      }));
    left = std::make_shared<Command>("Menu", IAction::of([this] { openMenu(); }));
    const auto f = shown();
    if (f && f->finish)
        center = std::make_shared<Command>(Language::chedo(), IAction::of([this] { craft(); }));
    else
        center.reset();
}

void FomulaScreen::openMenu() {
    if (!CCanvas::menu || fomulas.empty()) return;
    std::vector<std::shared_ptr<Command>> rows;
    for (size_t i = 0; i < fomulas.size(); ++i) {
        const auto& f = fomulas[i];
        const std::string caption =
            f && f->e ? f->e->name : Language::congthuccap() + " " + std::to_string(i + 1);
        // The row is captured by value, so each menu entry keeps its own number after the loop
        // ends. A formula without a piece is captioned by its position, counted from 1.
        const int32_t row = static_cast<int32_t>(i);
        rows.push_back(std::make_shared<Command>(caption, IAction::of([this, row] {
                                                     select = row;
                                                     commandInit();
                                                 })));
    }
    CCanvas::menu->startAt(rows, 0);
}

void FomulaScreen::craft() {
    // The formula is looked up when the key is pressed, so a list emptied since then sends
    // nothing.
    const auto f = shown();
    if (!f) return;
    GameService::gI()->getFomula(static_cast<int8_t>(f->ID), 2, static_cast<int8_t>(select));
}

// ---- Frame ------------------------------------------------------------------------------------

void FomulaScreen::paint(mGraphics& g) {
    paintDefaultBg(g);
    if (const auto f = shown()) {
        g.translate(0, -cmy);
        f->paint(g);
        // The scroll is undone before the base class paints, so that it does not shift with the
        // page.
        g.translate(0, cmy);
    }
    CScreen::paint(g);
}

void FomulaScreen::update() {
    moveCamera();
    if (const auto f = shown()) f->update();
}

void FomulaScreen::moveCamera() {
    if (cmy == cmtoY) return;
    // Each step covers about a quarter of the distance, counted in sixteenths of a pixel. From 0
    // to 100: 400 sixteenths move 25 pixels, then 300 move 18 and leave 12 in cmdy. Keeping that
    // remainder lets a distance of 1 still finish, after four steps of 4 sixteenths.
    cmvy = (cmtoY - cmy) * 4;
    cmdy += cmvy;
    cmy += cmdy >> 4;
    cmdy &= 15;
}
