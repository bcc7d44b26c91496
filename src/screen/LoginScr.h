#pragma once
// The login screen. It keeps its sign-in fields, the choice of the field desktop typing goes to and
// the data-pack download progress, and draws nothing yet. Render thread.

#include <cstdint>
#include <memory>
#include <string>

#include "screen/CScreen.h"

class TField;

class LoginScr : public CScreen {
public:
    // The e-mail field when visible and focused; else the password field when focused and the
    // focus index is not 0; else the user-name field for focus 0 and the password field otherwise.
    std::shared_ptr<TField> desktopTextField() const;

    std::shared_ptr<TField> tfUser, tfPass, tfEmail;
    // The focused row of the form: 0 the user name.
    int32_t focus = 0;
    // The registration form is showing instead of the sign-in form.
    bool isRegister = false;

    // Back to the sign-in form (a registration was accepted); the typed name and password stay.
    virtual void setLogin() { isRegister = false; }
    // Signs in with the name and password in the sign-in fields (they become user and pass).
    virtual void doLogin();
    // A registration the server accepted enters the game: when the login screen exists and an
    // account was registered, its sign-in fields take that account and it signs in.
    static void loginAfterRegister();

    // The download progress of the login's data-pack exchange: while isWait is set the screen shows
    // currTime advancing towards its cap maxTime, in percent; the data-pack messages move the cap.
    static bool isWait;
    static int32_t currTime;
    static int32_t maxTime;
    // The game data packs were loaded in this run (the main menu sets it): a later login only
    // reports its version.
    static bool isLoadData;
    // The last login attempt: user name, password and the remember-me choice (1: remember).
    static std::string user;
    static std::string pass;
    static int8_t remember;
    // The account the registration form sent last.
    static std::string charName;
    static std::string password;

    static void reset();
};
