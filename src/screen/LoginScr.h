#pragma once
// The login screen, shown after a game server is chosen. It opens with an animated intro (a big
// balloon carries the game logo across the sky until missiles burst the balloon and cut the logo
// loose, and the camera follows the falling logo down to the sign-in form), then lets the player
// sign in with a user name and password (with a remember-me box), register a free account, ask for
// a forgotten password, or open a small menu (hotline, clear cached data, another server, exit). On
// the very first run it first asks for the graphics quality. While the game data download after a
// successful login, the shared message dialog shows the download's progress.
//
// Everything the screen draws lies in one vertical world: the form and the menu scenery fill the
// screen area (y 0 to the screen height), the intro's sky lies above it, and the camera offset cmy
// scrolls from -1500 down to 0. The intro's members are defined in LoginScrIntro.cpp.
//
// A new instance is built for every server choice and kept in CCanvas::loginScr; the statics (the
// last login attempt, the download progress, the last registration) outlive it. The login answer
// itself is handled by the network layer, whose success callback saves the login and opens the main
// menu. Render thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "screen/CScreen.h"

class Command;
class TField;
class mImage;

class LoginScr : public CScreen {
public:
    // Records of the login. The saved password is not a record: it lives in the credential store.
    static constexpr const char* REMEMBER_RECORD = "remember";
    static constexpr const char* SOUND_RECORD = "sound";
    static constexpr const char* GRAPHIC_RECORD = "Graphic";
    static constexpr const char* DRAW_RGB_RECORD = "drawRGB";
    // Appended to the version text of the login request.
    static constexpr const char* VERSION_SUFFIX = "-zu12";
    // The camera's start offset: the intro's sky lies this far above the form.
    static constexpr int32_t START_CMY = -1500;
    // Logic steps from the logo's landing (or "Trở ra") to the laser strike.
    static constexpr int32_t LASER_DELAY = 20;

    LoginScr();

    void show() override;
    void update() override;
    void paint(mGraphics& g) override;
    void keyPressed(int32_t keyCode) override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;

    // Opens the connection to the chosen server and queues the distribution handshake.
    virtual void connect();
    // Asks whether the account's phone is at hand, then sends the forgotten-password request.
    virtual void doForgetPass(const std::string& text);
    // Empties the registration form's fields.
    virtual void setRegister();
    // A registration was accepted: back to the sign-in form, the typed name and password kept.
    virtual void setLogin();
    // Offers the account-registration web page.
    virtual void doRegister();
    // Checks the sign-in form and sends the login.
    virtual void doLogin();
    // The landed logo's bounce, once per logic step while a form is shown.
    virtual void Effect();
    // The intro balloon's step.
    virtual void planeUpdate();
    // The field desktop typing goes to: the e-mail field when visible and focused; else the
    // password field when focused and the focus row is not 0; else the user-name field for focus
    // row 0 and the password field otherwise.
    virtual std::shared_ptr<TField> desktopTextField() const;
    virtual void paintBackG(mGraphics& g);
    virtual void paintDemo(mGraphics& g);
    // Flips the remember-me box and saves it.
    virtual void toggleRemember();
    virtual void paintMenuLogin(mGraphics& g);
    virtual void paintMenuRegisterFreeAccount(mGraphics& g);
    // Applies the focus row to the fields and the soft keys.
    virtual void focusUpdate();
    // Moves the fields off-screen (the next paint puts them back).
    virtual void resetTF();
    // (Re)builds the commands and the start state.
    virtual void initSignIn();

    // The network layer accepted a registration and asks to enter the game: the login screen, when
    // there is one and an account was registered, signs in with that account.
    static void loginAfterRegister();
    // The server confirmed the player's password change: the remembered password, when one is
    // remembered, becomes the new one, so the next login form holds the password that works.
    static void onPasswordChanged(const std::string& newPass);
    // Lower case, then without the blanks around it: the form of a user name that is sent.
    static std::string normalizeUser(const std::string& typed);

    // The last login attempt: user name (normalised) and password as typed; the remember-me box
    // (0 or 1, record "remember").
    static std::string user;
    static std::string pass;
    static int32_t remember;
    // The game data download after a login: running, the percentage shown and its current cap.
    static bool isWait;
    static int32_t currTime;
    static int32_t maxTime;
    // The game data were loaded in this run (the main menu sets it): a later login only reports
    // the versions.
    static bool isLoadData;
    // The sound setting read when the screen is built.
    static int32_t volume;
    // The last registration request: name (normalised), e-mail (lower case), password as typed.
    static std::string charName;
    static std::string email_phone;
    static std::string password;
    // The game logo, the intro's big balloon and missile, and the remember-me box strip (two 18 × 16
    // states stacked: unticked, ticked).
    static std::shared_ptr<mImage> lgGame;
    static std::shared_ptr<mImage> imgPlane;
    static std::shared_ptr<mImage> missile;
    static std::shared_ptr<mImage> imgCheck;

    static void reset();

    // The form's fields.
    std::shared_ptr<TField> tUser, tPass, tEmail;
    // The focused row: 0 user name, 1 password, 2 the remember-me row (sign-in), 3 e-mail
    // (registration).
    int32_t focus = 0;
    // States: the first-run graphics question, the intro, a form, the registration form.
    bool isAskSound = false;
    bool isDemo = false;
    bool isMenu = false;
    bool isRegister = false;

    std::shared_ptr<Command> cmdSignIn, cmdMenu, cmdForward, cmdSelect, cmdRemember, cmdBack, cmdRegister;
    // Layout: the form's origin, the field width, the off-screen shift and the logo's resting height.
    int32_t xLog = 0;
    int32_t yLog = 0;
    int32_t wC = 0;
    int32_t xC = 0;
    int32_t logoDes = 0;

    // ---- The intro (LoginScrIntro.cpp) -----------------------------------------------------------
    // Camera offset (never above 0); the big balloon's centre; the logo's centre; the hook point the
    // ropes end at; the rope's sway and its counter; the logo's fall speed.
    int32_t cmy = START_CMY;
    int32_t plX = -100;
    int32_t plY = 0;
    int32_t lX = -100;
    int32_t lY = 0;
    int32_t lineX = 0;
    int32_t lineY = 0;
    int32_t deltaX = 0;
    int32_t tX = 0;
    int32_t dyLogo = 0;
    // The two missiles: 0 flies at the hook's height, 1 at the balloon's.
    std::array<int32_t, 2> xB{};
    std::array<int32_t, 2> yB{};
    // 15 while fast-forwarding, else 0 (set at the start of every logic step).
    int32_t speed = 0;
    // Four drifting clouds, two columns of seven, and four small balloons.
    std::array<int32_t, 4> cloudX{};
    std::array<int32_t, 4> cloudY{};
    std::array<int32_t, 4> cloudVX{};
    std::array<int32_t, 4> cloudVY{};
    std::array<int32_t, 7> xCl1{};
    std::array<int32_t, 7> xCl2{};
    std::array<int32_t, 4> xBl{};
    // The landed logo's bounce speed and strength, and the laser's timer.
    int32_t dyT = 0;
    int32_t ty = 17;
    int32_t tII = 0;
    bool isForward = false;
    bool activeFall = false;
    bool explore = false;
    bool logoII = false;
    bool isStone = true;
    // A skipped intro's "Qua nhanh" stays the right soft key until the laser strike (see endIntro).
    bool holdClear = false;

private:
    // The intro clouds' step.
    void updateCloud();
    // The end of the intro: the logo has landed.
    void endIntro();
    // The laser strike's timer and the strike (form state).
    void laserUpdate();
    // The forms' scenery and frame; the leaf clumps, smoke and explosions; one labelled field at y.
    void paintFormScenery(mGraphics& g);
    void paintLeavesAndBlasts(mGraphics& g);
    static void paintField(mGraphics& g, TField& field, int32_t y, const std::string& label);
    // The first-run graphics question: its picture and its two touch zones.
    void paintAskSound(mGraphics& g);
    void askSoundRelease(int32_t pointer);
    // The download percentage in the shared message dialog.
    void paintDownload();
    // Opens the login menu.
    void openMenu();
    // Sends the registration form.
    void sendRegister();
    // Opens the registration form (server row 2) or offers the web page.
    void startRegister();
    // The forgotten-password dialog.
    void startForgetPass();
    // Back from the registration form to the sign-in form.
    void backToSignIn();
    // The OK of the shared message dialog with `action` run after closing it.
    static void showMessage(const std::string& text, std::function<void()> after);
    // The touch row of a field (the registration and sign-in forms).
    bool touchField(const std::shared_ptr<TField>& field, int32_t row, int32_t x, int32_t y);
    // d of the form's layout: 30 on narrow screens.
    static int32_t narrowShift();
    // Six rocks thrown from a point (type 3 to the right, or type 2 to the left when `left`).
    static void rocks(int32_t x, int32_t y, int8_t type, bool left);
};
