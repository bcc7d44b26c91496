/*
 * Lists clan items for sale and turns a tap or the centre key into a confirmed purchase request.
 * setItems supplies the rows and the scroll limit, and show prepares the images and keys. Each tap
 * in the list moves selected and calls initCommand, so the centre key matches the prices of the
 * highlighted item. That key leads to askBuy, whose yes answer sends the request. Drags set cmtoY,
 * and moveCamera brings cmy after it from mainLoop.
 */
#include "shop/ShopBietDoi.h"

#include <algorithm>
#include <utility>

#include "CLib/mGraphics.h"
#include "CLib/mSystem.h"
#include "coreLG/CCanvas.h"
#include "effect/Cloud.h"
#include "model/CRes.h"
#include "model/ClanItem.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"
#include "shop/ShopGrid.h"

ShopBietDoi::ShopBietDoi() {
    nameCScreen = Language::ITEM_DOI();
    right = std::make_shared<Command>(Language::back(), IAction::of([] {
                                          if (CCanvas::menuScr) CCanvas::menuScr->show();
                                      }));
}

void ShopBietDoi::setItems(std::vector<std::shared_ptr<ClanItem>> list) {
    items = std::move(list);
    const int32_t rows = static_cast<int32_t>(items.size());
    // Only the scroll limit is worked out again here; the centre key keeps its old command until
    // show or a tap rebuilds it. A list that fits the screen gives a limit of 0.
    cmyLim = std::max(0, rows * ROW_H + ITEM_HEIGHT + cmdH - CCanvas::hieght + 10);
}

void ShopBietDoi::show() {
    PrepareScr::loadImages();
    CScreen::show();
    initCommand();
    // The menu's wait box, or the question of a purchase the new list answers.
    CCanvas::endDlg();
}

std::shared_ptr<ClanItem> ShopBietDoi::getCurrItem() const {
    // The selection can outlast a longer list, so an index past the end gives no item instead of
    // reading outside the vector.
    if (selected < 0 || selected >= static_cast<int32_t>(items.size())) return nullptr;
    return items[static_cast<size_t>(selected)];
}

void ShopBietDoi::initCommand() {
    const auto item = getCurrItem();
    if (!item) {
        // Nothing to buy in an empty list.
        center.reset();
        return;
    }
    const auto buy = [this](int32_t currency) { askBuy(currency); };
    // A price of -1 means the item is not sold in that currency. Two prices open a menu of both,
    // while a single price goes straight to the question.
    if (item->xu != -1 && item->luong != -1) {
        center = std::make_shared<Command>("Menu", IAction::of([buy] {
                                               if (CCanvas::menu)
                                                   CCanvas::menu->startAt(ShopGrid::buyCommands(buy), 2);
                                           }));
    } else if (item->luong != -1) {
        center = std::make_shared<Command>(Language::muaLuong(), IAction::of([buy] { buy(1); }));
    } else if (item->xu != -1) {
        center = std::make_shared<Command>(Language::muaXu(), IAction::of([buy] { buy(0); }));
    }
}

void ShopBietDoi::askBuy(int32_t currency) {
    const auto item = getCurrItem();
    if (!item) return;
    // The id is copied into the action, so the answer concerns the item that was asked about even
    // if the selection or the list changes while the dialog is open.
    const int8_t id = item->id;
    // The question gives way to the wait box on its yes: a second yes finds no question to answer.
    CCanvas::startYesNoDlg(Language::areYouSure(), IAction::of([id, currency] {
                               CCanvas::startOKDlg(Language::pleaseWait());
                               GameService::gI()->getShopBietDoi(1, static_cast<int8_t>(currency), id);
                           }));
}

void ShopBietDoi::update() {
    Cloud::updateCloud();
}

void ShopBietDoi::mainLoop() {
    CScreen::mainLoop();
    moveCamera();
}

void ShopBietDoi::moveCamera() {
    if (cmy == cmtoY) return;
    // Covers a quarter of the distance per step: from 0 toward 40 it moves 10, then 7. The shift
    // rounds down, so a forward gap under 4 pixels gives no movement, while a backward gap still
    // moves by at least 1.
    cmvy = (cmtoY - cmy) >> 2;
    cmy += cmvy;
}

void ShopBietDoi::paint(mGraphics& g) {
    const int32_t w = CCanvas::width, h = CCanvas::hieght;
    g.setClip(0, 0, w, h);
    paintDefaultBg(g);
    Cloud::paintCloud(g);
    for (int32_t bx = 0; bx <= w; bx += 32)
        g.drawImage(PrepareScr::imgBack, bx, h - 62, mGraphics::LEFT | mGraphics::TOP, true);
    Font::bigFont.drawString(g, Language::ITEM_DOI(), 10, 3, Font::LEFT);
    paintItems(g);
    CScreen::paint(g);
}

void ShopBietDoi::paintItems(mGraphics& g) {
    const int32_t w = CCanvas::width;
    g.translate(0, 30);
    g.setClip(0, 1, w, CCanvas::hieght - cmdH);
    g.translate(0, -cmy);
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        const int32_t top = static_cast<int32_t>(i) * ROW_H;
        if (static_cast<int32_t>(i) == selected) {
            g.setColor(SELECT_COLOR);
            g.fillRect(0, top, w, ROW_H - 1, true);
        }
        // A row's top on screen is 30 + top - cmy, and its texts are drawn only when that lies
        // between 0 and the screen height, both excluded. At cmy 100, the row at 50 lands on -20
        // and is skipped, while the row at 100 lands on 30.
        if (!item || top <= cmy - 30 || top >= CScreen::h + cmy - 30) continue;
        Font::borderFont.drawString(g, "Level: " + std::to_string(item->levelRequire) + ": " + item->name, 5,
                                    top, Font::LEFT);
        std::string price = Language::price() + ": ";
        if (item->xu != -1 && item->luong != -1) {
            price += std::to_string(item->xu) + Language::xu() + " - " + std::to_string(item->luong) + " " +
                     Language::luong();
        } else {
            if (item->xu != -1) price += std::to_string(item->xu) + Language::xu();
            if (item->luong != -1) price += std::to_string(item->luong) + Language::luong();
        }
        Font::normalFont.drawString(g, price, 5, top + 18, Font::LEFT);
        Font::normalFont.drawString(
            g, Language::time() + ": " + std::to_string(item->expDate) + " " + Language::gio(), 5, top + 34,
            Font::LEFT);
    }
    // Undoes both earlier shifts at once, 30 down and cmy up, so that the command bar painted next
    // is in screen coordinates.
    g.translate(0, cmy - 30);
    g.setClip(0, 0, w, CCanvas::hieght);
}

void ShopBietDoi::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerPressed(x, y, pointer);
}

void ShopBietDoi::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerReleased(x, y, pointer);
    trans = false;
    const int64_t now = mSystem::currentTimeMillis();
    if (CRes::inRect(x, y, 0, 0, CScreen::w, CCanvas::hieght - cmdH)) {
        // Uses the target offset, so it has to come before cmtoY is reset at the end of this
        // method.
        const int32_t row = (cmtoY + y - ITEM_HEIGHT) / disY;
        // Compared with the old selection, so a tap on another row only highlights it and cannot
        // buy.
        if (row == selected && now - currentTimeClick > TAP_GAP_MS && CCanvas::isDoubleClick) {
            if (center)
                center->perform();
            else if (left)
                left->perform();
        }
        // A tap below the last row picks that row: with 3 items, row 5 becomes 2. An empty list
        // gives 0, and initCommand then removes the centre key.
        selected = std::clamp(row, 0, std::max(0, static_cast<int32_t>(items.size()) - 1));
        initCommand();
    }
    // Ends any glide still running, so the list stays where the finger left it.
    cmtoY = cmy;
    currentTimeClick = now;
}

void ShopBietDoi::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerDragged(x, y, pointer);
    currentTimeClick = mSystem::currentTimeMillis();
    if (!trans) {
        // Taken on the first move after a release. If the touch began at y 200 with the list at
        // 20, a finger at 150 gives a target of 200 - 150 + 20 = 70, within the limit.
        pa = cmy;
        trans = true;
    }
    cmtoY = std::clamp(CCanvas::pyFirst[static_cast<size_t>(pointer)] - y + pa, 0, cmyLim);
}
