#include "screen/LoginScr.h"

#include "coreLG/CCanvas.h"
#include "model/TField.h"

bool LoginScr::isWait = false;
int32_t LoginScr::currTime = 0;
int32_t LoginScr::maxTime = 0;
bool LoginScr::isLoadData = false;
std::string LoginScr::user;
std::string LoginScr::pass;
int8_t LoginScr::remember = 0;
std::string LoginScr::charName;
std::string LoginScr::password;

void LoginScr::doLogin() {
    user = tfUser ? tfUser->getText() : "";
    pass = tfPass ? tfPass->getText() : "";
}

void LoginScr::loginAfterRegister() {
    const auto& screen = CCanvas::loginScr;
    if (!screen || charName.empty()) return;
    screen->isRegister = false;
    if (screen->tfUser) screen->tfUser->setText(charName);
    if (screen->tfPass) screen->tfPass->setText(password);
    screen->doLogin();
}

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
    charName.clear();
    password.clear();
}
