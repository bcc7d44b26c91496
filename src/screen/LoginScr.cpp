#include "screen/LoginScr.h"

#include "model/TField.h"

std::shared_ptr<TField> LoginScr::desktopTextField() const {
    if (tfEmail && tfEmail->isVisibleField() && tfEmail->isFocused()) return tfEmail;
    if (tfPass && tfPass->isFocused() && focus != 0) return tfPass;
    return focus == 0 ? tfUser : tfPass;
}
