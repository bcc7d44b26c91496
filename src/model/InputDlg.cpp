/*
 * Asks the player for a value with one reused text field. The constructor places the field,
 * focused but hidden; setInfo empties it, wraps the prompt and builds fresh soft keys, show makes
 * the dialog current and ties the desktop keyboard to the field, and close hides the field and
 * releases it. setInfo has to come before show, since show does not make the field visible.
 * Updates and key presses go straight to the field.
 */
#include "model/InputDlg.h"

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "model/CRes.h"
#include "model/DesktopKeyboard.h"
#include "model/Font.h"
#include "model/Language.h"
#include "model/TField.h"
#include "network/Command.h"
#include "screen/CScreen.h"

InputDlg::InputDlg() : tfInput(std::make_shared<TField>()), dis(CCanvas::isTouch ? 15 : 0) {
    tfInput->x = 20;
    tfInput->y = CCanvas::hieght - 48 - CScreen::ITEM_HEIGHT - dis;
    tfInput->width = CCanvas::width - 40;
    tfInput->height = CScreen::ITEM_HEIGHT + 2;
    tfInput->setisFocus(true);
    tfInput->setisVisible(false);
    right = tfInput->cmdClear;
}

void InputDlg::setInfo(const std::string& text, std::shared_ptr<IAction> okAction,
                       std::shared_ptr<IAction> backAction, int32_t type) {
    CRes::out("InputDlg ===============> setInfo " + std::string(okAction ? "true" : "false") + "_" +
              (backAction ? "true" : "false") + "_type = " + std::to_string(type));
    tfInput->resetTextBox();
    tfInput->setisVisible(true);
    tfInput->setText("");
    tfInput->setIputType(type);
    info = Font::normalFont.splitFontBStrInLine(text, CCanvas::width - 40);
    // The members take their copies before the moves below, which leave both parameters empty.
    this->okAction = okAction;
    this->backAction = backAction;
    left = std::make_shared<Command>(Language::close(), std::move(backAction));
    center = std::make_shared<Command>("OK", std::move(okAction));
}

void InputDlg::show() {
    CCanvas::currentDialog = self();
    DesktopKeyboard::setTarget(tfInput, self());
}

void InputDlg::close() {
    tfInput->setisVisible(false);
    DesktopKeyboard::release(tfInput);
    CRes::out("===========================> close InputDialog");
}

void InputDlg::update() {
    tfInput->update();
}

void InputDlg::keyPress(int32_t keyCode) {
    tfInput->keyPressed(keyCode);
}

void InputDlg::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    (void)x;
    (void)y;
    if (CCanvas::isPointer(tfInput->x, tfInput->y, tfInput->width, tfInput->height, pointer)) {
        tfInput->doChangeToTextBox();
    }
}

void InputDlg::paint(mGraphics& g) {
    Dialog::paint(g);
    CScreen::paintDefaultPopup(8, CCanvas::hieght - 102 - dis, CCanvas::width - 16, 69, g);
    if (info) {
        const int32_t fh = Font::normalFont.getHeight();
        // The first line rises by one line height per two lines of prompt, which keeps the block
        // roughly centred: one line rises by 0, two or three by one.
        int32_t y = CCanvas::hieght - 85 - static_cast<int32_t>(info->size() / 2) * fh;
        for (const std::string& line : *info) {
            Font::normalFont.drawString(g, line, CCanvas::hw, y - dis, Font::CENTER);
            y += fh;
        }
    }
    Dialog::paint(g);
    tfInput->paint(g);
}
