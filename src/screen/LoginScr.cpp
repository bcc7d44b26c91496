#include "screen/LoginScr.h"

#include "model/TField.h"

bool LoginScr::isWait = false;
int32_t LoginScr::currTime = 0;
int32_t LoginScr::maxTime = 0;
bool LoginScr::isLoadData = false;
std::string LoginScr::user;
std::string LoginScr::pass;
int8_t LoginScr::remember = 0;

std::shared_ptr<TField> LoginScr::desktopTextField() const {
    if (tfEmail && tfEmail->isVisibleField() && tfEmail->isFocused()) return tfEmail;
    if (tfPass && tfPass->isFocused() && focus != 0) return tfPass;
    return focus == 0 ? tfUser : tfPass;
}

void LoginScr::reset() {
    isWait = false;
    currTime = maxTime = 0;
    isLoadData = false;
    user.clear();
    pass.clear();
    remember = 0;
}
