#pragma once
// The input dialog: a prompt and one text field in the standard popup frame, with "OK", "Đóng" and
// the field's own clear command as its soft keys. The canvas keeps one for the whole run
// (CCanvas::inputDlg) and refills it for every question (names, passwords, quantities). Its field is
// visible from setInfo to close. Render thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Dialog.h"

class IAction;
class TField;

class InputDlg : public Dialog {
public:
    // Lays the field out along the bottom of the screen: the canvas's size must be set.
    InputDlg();

    // Asks `text` with an empty field of input type `type`; OK runs okAction, "Đóng" backAction.
    void setInfo(const std::string& text, std::shared_ptr<IAction> okAction,
                 std::shared_ptr<IAction> backAction, int32_t type);

    // Makes the dialog current and its field the desktop keyboard's target.
    void show() override;
    // Hides the field and releases it from the desktop keyboard.
    void close() override;
    void update() override;
    void keyPress(int32_t keyCode) override;
    // A touch on the field opens the platform text input.
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void paint(mGraphics& g) override;

    std::optional<std::vector<std::string>> info;
    std::shared_ptr<IAction> backAction;
    std::shared_ptr<IAction> okAction;
    std::shared_ptr<TField> tfInput;
    // Vertical shift on touch devices.
    int32_t dis = 0;
};
