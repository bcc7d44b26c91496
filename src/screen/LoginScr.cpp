/*
 * Runs the login form as a small state machine: isAskSound, isDemo, isMenu and isRegister decide
 * which step update takes, what paint draws and what a touch does. The constructor restores the
 * saved settings and builds the fields, then initSignIn makes the commands and picks the first
 * state. Paint also places the fields, so the touch tests rely on the positions of the last frame.
 * The request methods copy the form into the statics, call connect when no session is up and then
 * hand their request to GameService. Dialog and menu callbacks that need the screen hold it weakly
 * and skip their screen work once it is gone.
 */
#include "screen/LoginScr.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "CLib/mSound.h"
#include "CLib/mSystem.h"
#include "app/GameMidlet.h"
#include "app/ServerList.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Cloud.h"
#include "effect/Explosion.h"
#include "effect/SmokeManager.h"
#include "item/Bullet.h"
#include "gdx/Credentials.h"
#include "map/Background.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/Session_ME.h"
#include "screen/ConfigScr.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"
#include "screen/ServerListScreen.h"

std::string LoginScr::user;
std::string LoginScr::pass;
int32_t LoginScr::remember = 0;
bool LoginScr::isWait = false;
int32_t LoginScr::currTime = 0;
int32_t LoginScr::maxTime = 15;
bool LoginScr::isLoadData = false;
int32_t LoginScr::volume = 50;
std::string LoginScr::charName;
std::string LoginScr::email_phone;
std::string LoginScr::password;
std::shared_ptr<mImage> LoginScr::lgGame;
std::shared_ptr<mImage> LoginScr::imgPlane;
std::shared_ptr<mImage> LoginScr::missile;
std::shared_ptr<mImage> LoginScr::imgCheck;

namespace {

// A missing field counts as an empty one, so the empty-text checks in doLogin and sendRegister
// cover both cases.
std::string textOf(const std::shared_ptr<TField>& field) {
    return field ? field->getText() : "";
}

// Asked again at the moment a request is made, because the session can come up or drop while a
// question or the menu is open.
bool isConnected() {
    return Session_ME::gI()->connected.load();
}

// The pictures of the form and the intro, from the classes that own them.
void loadImages() {
    // The owning classes load first, because the lines below copy their shared pointers and would
    // otherwise copy null. The remember-me strip belongs to this class and is loaded once, until
    // reset() drops it.
    GameScr::loadImages();
    Bullet::loadImages();
    Background::loadSharedImages();
    if (!LoginScr::imgCheck) LoginScr::imgCheck = mImage::createImage("/remember.png");
    LoginScr::lgGame = GameScr::logoGame;
    LoginScr::missile = Bullet::rocket2;
    LoginScr::imgPlane = Background::bigBalloon;
}

}  // namespace

// A name of blanks alone becomes empty here, so the callers' empty checks reject it; " Anna "
// becomes "anna".
std::string LoginScr::normalizeUser(const std::string& typed) {
    return codec::trim(codec::lowerCase(typed));
}

// The fields must exist before the closing call of initSignIn, which reads tUser->y on narrow
// screens.
LoginScr::LoginScr() {
    const int32_t w = CCanvas::width;
    const int32_t h = CCanvas::hieght;
    const int32_t hh = CCanvas::hh;
    nameCScreen = " LoginScr screen!";

    // The intro's start.
    plY = cmy + 60;
    // With cmy at its start of -1500 the balloon's centre is at -1440 and the logo's at -1320.
    // Paint shifts the world by -cmy, so they appear at 60 and 180 on the first frame.
    lY = plY + 120;
    // Both missiles wait 15 pixels past the right edge. The first is at -1359, 39 above the logo's
    // centre; the second at -1450, 10 above the balloon's.
    xB = {w + 15, w + 15};
    yB = {lY - 39, -1450};
    cloudX = {w, w + 100, w - 10, w + 50};
    cloudY = {40, 70, 90, 160};
    cloudVX = {-5, -3, -4, -3};
    cloudVY = {0, 0, 0, 0};
    xCl1 = {-50, 0, 30, w / 2, w - 10, w + 20, 100};
    xCl2 = {w / 2 - 20, 50, w / 2 + 40, 100, w - 40, w - 10, 100};
    xBl = {w - 80, w / 2, w / 2 - 50, 30};

    // A value of 0 or less, which includes the -1 that marks an unsaved record, is not passed on,
    // so the sound volume then stays as it was.
    volume = CRes::loadRMSInt(SOUND_RECORD);
    if (volume >= 1) mSound::setVolume(volume);

    // Both states start on, and the question takes precedence over the intro. initSignIn switches
    // the question off when a graphics level is already saved, which leaves the intro to run.
    isAskSound = true;
    isDemo = true;
    loadImages();

    // The intro's smoke and explosions go to the battle's shared manager and list; one of each
    // starts outside the view.
    if (!GameScr::sm) GameScr::sm = std::make_shared<SmokeManager>();
    GameScr::sm->addSmoke(-100, -100, 19);
    GameScr::exs.clear();
    Explosion::create(-100, -100, 0);

    // An unsaved level (-1) plays as level 1, but nothing is written here: initSignIn reads the
    // same record to tell whether the question still has to be asked.
    const int32_t graphic = CRes::loadRMSInt(GRAPHIC_RECORD);
    GameScr::curGRAPHIC_LEVEL = static_cast<int8_t>(graphic == -1 ? 1 : graphic);
    // The record works inverted: a stored 0 turns the drawing on, and an unsaved -1 or any other
    // value leaves it off.
    CMap::isDrawRGB = CRes::loadRMSInt(DRAW_RGB_RECORD) == 0;

    // Top of the form frame, measured up from the bottom edge. From a width of 200 it also leaves
    // room for the soft-key bar; on a 176 × 220 screen it is 220 - 125 = 95.
    yLog = w < 200 ? h - 125 : h - CScreen::cmdH - 125;
    MM::mapHeight = h;
    // Gives 70 below a width of 200 and 99 from there on, since w - 30 is then at least 170 and is
    // clamped.
    wC = w <= 199 ? 70 : std::clamp(w - 30, 70, 99);
    // Serves resetTF as the distance that hides the fields. At width 320 it is 110 + 29 = 139, so
    // a field 99 wide placed at -139 ends at -40, outside the view.
    xC = (w - wC) / 2 + 29;

    // Shared setup of the three fields. The x is left out on purpose: resetTF and paint set it.
    auto field = [this](int32_t y, bool focused, int32_t type) {
        auto f = std::make_shared<TField>();
        f->width = wC;
        f->height = CScreen::ITEM_HEIGHT + 2;
        f->y = y;
        f->setisFocus(focused);
        f->setIputType(type);
        return f;
    };
    tUser = field(hh - CScreen::ITEM_HEIGHT - 9, true, TField::INPUT_ALPHA_NUMBER_ONLY);
    tUser->setText(CRes::loadRMS_String(GameLogicHandler::USER_RECORD));
    tPass = field(hh - 4, false, TField::INPUT_TYPE_PASSWORD);
    // The password comes from the credential store, not from the records as the user name does;
    // with no entry the field starts empty.
    tPass->setText(gdx::Credentials::instance().get(GameLogicHandler::PASSWORD_ENTRY).value_or(""));
    tEmail = field(hh - 8, false, TField::INPUT_ALPHA_NUMBER_ONLY);

    // An unsaved -1 must become 0, because the value picks the picture row at 16 * remember when
    // the box is drawn.
    const int32_t saved = CRes::loadRMSInt(REMEMBER_RECORD);
    remember = saved == -1 ? 0 : saved;
    initSignIn();
}

// Puts the statics back to their initial values and lets go of the pictures. The next constructor
// fetches the pictures again through loadImages.
void LoginScr::reset() {
    user.clear();
    pass.clear();
    remember = 0;
    isWait = false;
    currTime = 0;
    maxTime = 15;
    isLoadData = false;
    volume = 50;
    charName.clear();
    email_phone.clear();
    password.clear();
    lgGame.reset();
    imgPlane.reset();
    missile.reset();
    imgCheck.reset();
}

// Runs from the constructor and again from setLogin, so it must not disturb a form in use: the
// field texts are left alone. The commands capture the bare `this` and must not be run after the
// screen is destroyed.
void LoginScr::initSignIn() {
    const int32_t w = CCanvas::width;
    // Resting height of the logo, 40 above the form frame, or above the user-name field on screens
    // narrower than 200.
    logoDes = (w < 200 ? tUser->y : yLog) - 40;
    focus = 0;
    cmdSignIn = Command::of(Language::signIn(), [this] { doLogin(); });
    cmdMenu = Command::of("Menu", [this] { openMenu(); });
    cmdForward = Command::of(Language::forward(), [this] { isForward = true; });
    // Ends the graphics question and lets the intro start. Saving the level, even an unchanged
    // one, is what keeps the question from coming back on the next build of the screen.
    cmdSelect = Command::of(Language::select(), [this] {
        isAskSound = false;
        isDemo = true;
        center = nullptr;
        right = cmdForward;
        CRes::saveRMSInt(GRAPHIC_RECORD, GameScr::curGRAPHIC_LEVEL);
    });
    cmdRemember = Command::of(Language::remember(), [this] { toggleRemember(); });
    cmdBack = Command::of(Language::back(), [this] { backToSignIn(); });
    cmdRegister = Command::of(Language::reg(), [this] { sendRegister(); });

    if (GameScr::curGRAPHIC_LEVEL != 2 && GameScr::mm) MM::createBackGround();
    const bool graphicSaved = CRes::loadRMSInt(GRAPHIC_RECORD) != -1;
    // On a first build with a saved level this goes straight to the intro. On a later call from
    // setLogin isAskSound is already off, so the branch is skipped and the intro does not start
    // again.
    if (isAskSound && graphicSaved) {
        isDemo = true;
        isAskSound = false;
        right = cmdForward;
    }
    if (!graphicSaved) {
        isAskSound = true;
        center = cmdSelect;
    }
}

// The fields get their owner here and not in the constructor, because weak_from_this() yields an
// empty pointer until a shared_ptr owns the screen.
void LoginScr::show() {
    CCanvas::splashScr = nullptr;
    CScreen::isSetClip = true;
    resetTF();
    // Desktop typing reaches the fields only while this screen is the active one.
    for (const auto& f : {tUser, tPass, tEmail}) f->ownerScreen = weak_from_this();
    CScreen::show();
}

void LoginScr::resetTF() {
    tUser->x = -xC;
    tEmail->x = -xC;
    tPass->x = CCanvas::width + xC;
}

// ---- Logic step ------------------------------------------------------------------------------

void LoginScr::update() {
    // The camera stops at 0, where world and screen coordinates coincide; the form's touch zones
    // depend on that.
    if (cmy >= 1) cmy = 0;
    speed = isForward ? 15 : 0;
    // Tested before isDemo because both flags are set while the question is open; the other order
    // would run the intro behind it.
    if (isAskSound) {
        Cloud::updateCloud();
    } else if (isDemo) {
        updateCloud();
        planeUpdate();
    } else {
        laserUpdate();
        if (isMenu) Effect();
        Cloud::updateCloud();
        Cloud::balloonUpdate();
        tUser->update();
        tPass->update();
        tEmail->update();
        // Climbs by 2 per step and stops at the cap: with a cap of 15 it goes 2, 4, up to 14, then
        // 15, and stays there until maxTime is raised.
        if (isWait) currTime = std::min(currTime + 2, maxTime);
    }
    if (GameScr::sm) GameScr::sm->update();
    Explosion::updateAll();
    CScreen::update();
}

// ---- Drawing ---------------------------------------------------------------------------------

void LoginScr::paint(mGraphics& g) {
    const int32_t w = CCanvas::width;
    // Left edge of the form, half its nominal width from the centre. Width 320 gives 160 - 92 = 68
    // and puts the fields at 138; width 176 gives 88 - 76 = 12 and fields at 82.
    xLog = w > 184 ? w / 2 - 92 : w / 2 - 76;
    tUser->x = tPass->x = tEmail->x = xLog + 70;
    tUser->y = yLog + 25;
    // The question is drawn in plain screen coordinates, so it has to return before the camera
    // shift below, which would move it 1500 pixels down at the start.
    if (isAskSound) {
        paintBackG(g);
        paintAskSound(g);
        CScreen::paint(g);
        return;
    }
    // A world point y lands at y - cmy. The form is painted during the intro too, and so slides
    // into view as cmy rises to 0.
    g.translate(0, -cmy);
    if (isDemo) paintDemo(g);
    if (isRegister) {
        paintMenuRegisterFreeAccount(g);
    } else {
        paintMenuLogin(g);
    }
    paintDownload();
    GameMidlet::serverInformation(Font::normalFont, g);
    CScreen::paint(g);
}

void LoginScr::paintBackG(mGraphics& g) {
    Background::paintMenuBackGround(g);
}

void LoginScr::paintAskSound(mGraphics& g) {
    const int32_t hw = CCanvas::hw;
    const int32_t hh = CCanvas::hh;
    paintCommand(g);
    Font::borderFont.drawString(g, Language::graphicQuality(), hw, hh - 38, Font::CENTER);
    Font::normalFont.drawString(g, ConfigScr::graphicName(GameScr::curGRAPHIC_LEVEL), hw, hh - 20, Font::CENTER);
    // Uses the arrow of PrepareScr when it is loaded, otherwise the one of GameScr, so the
    // question does not depend on PrepareScr having loaded its pictures.
    const auto& arrow = PrepareScr::imgReady[3] ? PrepareScr::imgReady[3] : GameScr::imgReady[3];
    // Runs 0, 1, 2 and starts over. The left arrow goes from hw - 30 to hw - 28 while the right
    // one goes from hw + 30 to hw + 28, so both nudge towards the level's name.
    const int32_t twitch = CCanvas::gameTick % 3;
    g.drawRegion(arrow, 0, 0, 13, 11, mGraphics::TRANS_MIRROR_ROT270, hw - 30 + twitch, hh - 11,
                 mGraphics::HCENTER | mGraphics::VCENTER, false);
    g.drawRegion(arrow, 0, 0, 13, 11, mGraphics::TRANS_MIRROR_ROT90, hw + 30 - twitch, hh - 11,
                 mGraphics::HCENTER | mGraphics::VCENTER, false);
}

// Painting and touch tests must both subtract this shift; changing it in one place alone would
// separate the links from their touch zones.
int32_t LoginScr::narrowShift() {
    return CCanvas::width < 200 ? 30 : 0;
}

void LoginScr::paintFormScenery(mGraphics& g) {
    const int32_t w = CCanvas::width;
    paintBackG(g);
    Cloud::paintBalloonWithCloud(g);
    Background::paintTree(g);
    if (isRegister) Font::smallFont.drawString(g, GameMidlet::version, w - 2, 2, Font::RIGHT);
    CScreen::paintBorderRect(g, yLog, w >= 200 ? 4 : 3, CCanvas::isTouch ? 120 : 100, "");
}

// Both forms call this after the logo and before the fields, so smoke and blasts cover the logo
// but not the text being typed.
void LoginScr::paintLeavesAndBlasts(mGraphics& g) {
    const int32_t w = CCanvas::width;
    if (isStone) {
        g.drawImage(Background::b, w / 2 + 20, tUser->y - 95, mGraphics::TOP | mGraphics::LEFT, false);
        g.drawImage(Background::b, w / 2 + 25, tUser->y - 70, mGraphics::TOP | mGraphics::LEFT, false);
        g.drawImage(Background::b, w / 2 + 17, tUser->y - 63, mGraphics::TOP | mGraphics::LEFT, false);
    }
    if (GameScr::sm) GameScr::sm->paint(g);
    Explosion::paintAll(g);
}

// The label starts 59 pixels left of the field, so the clip is first widened to the whole screen;
// a narrower one left by an earlier field would cut it off. The y stored here also serves the
// touch test.
void LoginScr::paintField(mGraphics& g, TField& field, int32_t y, const std::string& label) {
    g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
    field.y = y;
    Font::borderFont.drawString(g, label + ":", field.x - 59, field.y, Font::LEFT);
    field.paint(g);
}

// Rows hang below one another from tUser->y, which paint sets to yLog + 25: password at yLog + 53,
// remember-me at yLog + 79, the two links at yLog + 98. Moving a row means moving its zone in the
// pointer handlers as well.
void LoginScr::paintMenuLogin(mGraphics& g) {
    const int32_t d = narrowShift();
    paintFormScenery(g);
    const int32_t logoW = mImage::widthOf(lgGame);
    g.drawImage(lgGame, lX, lY, mGraphics::HCENTER | mGraphics::VCENTER, false);
    g.drawImage(GameScr::logoII, lX + logoW, tUser->y - 50, mGraphics::HCENTER | mGraphics::VCENTER, false);
    paintLeavesAndBlasts(g);
    tUser->paint(g);
    Font::borderFont.drawString(g, Language::id() + ":", tUser->x - 59, tUser->y + 4, Font::LEFT);
    g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
    tPass->y = tUser->y + 28;
    Font::borderFont.drawString(g, Language::pass() + ":", tPass->x - 59, tPass->y, Font::LEFT);
    Font::borderFont.drawString(g, Language::remember(), xLog + 120 - d, tPass->y + 26, Font::LEFT);
    // The source row is 16 * remember: 0 shows the upper state of the strip and 16 the lower one.
    g.drawRegion(imgCheck, 0, 16 * remember, 18, 16, mGraphics::TRANS_NONE, xLog + 150 - d, tPass->y + 26,
                 mGraphics::TOP | mGraphics::LEFT, false);
    Font::normalFont.drawString(g, Language::forgotPass() + "?", xLog + 10 - d, tPass->y + 45, Font::LEFT);
    Font::normalFont.drawString(g, Language::reg(), xLog + 120 - d, tPass->y + 45, Font::LEFT);
    tPass->paint(g);
}

// The e-mail field sits between the other two, at yLog + 53, which moves the password down to yLog
// + 81. The focus numbers do not follow this order: password is 1 and e-mail 3.
void LoginScr::paintMenuRegisterFreeAccount(mGraphics& g) {
    paintFormScenery(g);
    g.drawImage(lgGame, lX, lY, mGraphics::HCENTER | mGraphics::VCENTER, false);
    g.drawImage(GameScr::logoII, CCanvas::width / 2 + 50, tUser->y - 50, mGraphics::HCENTER | mGraphics::VCENTER,
                false);
    paintLeavesAndBlasts(g);
    tUser->paint(g);
    Font::borderFont.drawString(g, Language::id() + ":", tUser->x - 59, tUser->y + 4, Font::LEFT);
    paintField(g, *tEmail, tUser->y + 28, Language::email_phone());
    paintField(g, *tPass, tUser->y + 56, Language::pass());
}

// Called on each painted frame of a form or the intro, so the text keeps up with currTime. It
// rewrites the shared dialog without any buttons but does not open it, and leaves it alone while
// isServerThongBao is set.
void LoginScr::paintDownload() {
    if (!isWait || !isMenu || GameLogicHandler::isServerThongBao || !CCanvas::msgdlg) return;
    CCanvas::msgdlg->setInfo(Language::download() + " " + std::to_string(currTime) + "%", nullptr, nullptr,
                             nullptr);
}

// ---- Input -----------------------------------------------------------------------------------

void LoginScr::keyPressed(int32_t keyCode) {
    // An open dialog keeps typed keys out of the form fields; the base class receives the key in
    // either case.
    if (!CCanvas::currentDialog) (focus != 0 ? tPass : tUser)->keyPressed(keyCode);
    CScreen::keyPressed(keyCode);
}

std::shared_ptr<TField> LoginScr::desktopTextField() const {
    // The e-mail field has to be asked first: its focus row is 3, and the last line would
    // otherwise answer with the password field.
    if (tEmail && tEmail->isVisibleField() && tEmail->isFocused()) return tEmail;
    if (tPass && tPass->isFocused() && focus != 0) return tPass;
    return focus == 0 ? tUser : tPass;
}

// Must follow a change of focus, since it moves the cursor and gives the right soft key the clear
// command of the focused field. Without it, that key would still clear the field left behind.
void LoginScr::focusUpdate() {
    auto only = [this](const std::shared_ptr<TField>& focused) {
        for (const auto& f : {tUser, tPass, tEmail}) f->setisFocus(f == focused);
    };
    if (!isRegister) {
        switch (focus) {
            case 0:
                tUser->setisFocus(true);
                tPass->setisFocus(false);
                right = tUser->cmdClear;
                center = cmdSignIn;
                break;
            case 1:
                tPass->setisFocus(true);
                tUser->setisFocus(false);
                right = tPass->cmdClear;
                center = cmdSignIn;
                break;
            case 2:
                tUser->setisFocus(false);
                tPass->setisFocus(false);
                right = nullptr;
                center = cmdRemember;
                break;
            default: break;
        }
        return;
    }
    // Stays null for a row without a field, such as 2, and the method then returns with focus and
    // soft keys unchanged.
    const std::shared_ptr<TField>* field = nullptr;
    if (focus == 0) field = &tUser;
    if (focus == 1) field = &tPass;
    if (focus == 3) field = &tEmail;
    if (!field) return;
    only(*field);
    right = (*field)->cmdClear;
    center = cmdRegister;
    left = cmdBack;
}

// The first touch on a field selects it, and a touch on the field already selected opens its text
// box. With focus 0, touching the password sets focus to 1; touching it again opens the box.
bool LoginScr::touchField(const std::shared_ptr<TField>& field, int32_t row, int32_t x, int32_t y) {
    if (!CRes::inRect(x, y, field->x, field->y, field->width, field->height)) return false;
    if (focus == row) {
        field->doChangeToTextBox();
    } else {
        focus = row;
    }
    focusUpdate();
    return true;
}

void LoginScr::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerPressed(x, y, pointer);
    // An exception from the handling below ends here as a logged warning; what was changed before
    // it stays changed.
    try {
        if (isMenu) {
            if (CCanvas::keyPressed[2]) {
                // Steps one row up and wraps from 0 to 2; key 8 below steps down and wraps from 2
                // to 0. clearKey uses the press up, so one press does not move the focus again at
                // the next touch.
                focus = focus - 1 < 0 ? 2 : focus - 1;
                focusUpdate();
                clearKey();
            }
            if (CCanvas::keyPressed[8]) {
                focus = focus + 1 >= 3 ? 0 : focus + 1;
                clearKey();
                focusUpdate();
            }
            if (isRegister) {
                touchField(tUser, 0, x, y);
                touchField(tPass, 1, x, y);
                touchField(tEmail, 3, x, y);
            } else {
                const int32_t d = narrowShift();
                // The zone is larger than the 18 pixel wide box: it starts 10 pixels to its left
                // and spans 30, to suit a finger.
                if (CCanvas::isPointer(xLog + 140 - d, tPass->y + 28, 30, 30, pointer)) toggleRemember();
                tUser->title = Language::signIn();
                touchField(tUser, 0, x, y);
                tPass->title = Language::signIn();
                touchField(tPass, 1, x, y);
            }
        } else if (isDemo && !isAskSound) {
            // A touch in the 50 × 50 area right of the centre, or key 13, has the same effect as
            // the fast-forward soft key.
            if (CCanvas::isPointer(CCanvas::hw, CCanvas::hh - 25, 50, 50, pointer) || CCanvas::keyPressed[13]) {
                isForward = true;
                clearKey();
            }
        }
    } catch (const std::exception& e) {
        CRes::warn(std::string("LoginScr touch: ") + e.what());
    }
}

void LoginScr::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerReleased(x, y, pointer);
    if (isAskSound) {
        askSoundRelease(pointer);
        return;
    }
    // The link zones below are given in form coordinates, which match the screen only with the
    // camera at 0, so they stay off during the intro.
    if (isDemo) return;
    const int32_t d = narrowShift();
    if (!isRegister && CCanvas::isPointer(xLog + 10 - d, tPass->y + 45, 100, 25, pointer)) startForgetPass();
    if (CCanvas::isPointer(xLog + 120 - d, tPass->y + 45, 100, 25, pointer)) startRegister();
}

void LoginScr::askSoundRelease(int32_t pointer) {
    const int32_t hw = CCanvas::hw;
    const int32_t hh = CCanvas::hh;
    // Both zones are tested before either changes anything: a release on x = hw lies in both, and
    // the level goes up and back down.
    const bool up = CCanvas::isPointer(hw - 50, hh - 25, 50, 50, pointer);
    const bool down = CCanvas::isPointer(hw, hh - 25, 50, 50, pointer);
    // Wraps around the levels 0 to 2: 2 + 1 becomes 0 and 0 - 1 becomes 2. Each step is saved at
    // once, so the next build of the screen finds a level and skips the question even if it was
    // not confirmed.
    auto step = [](int32_t d) {
        int32_t level = GameScr::curGRAPHIC_LEVEL + d;
        if (level > 2) level = 0;
        if (level < 0) level = 2;
        GameScr::curGRAPHIC_LEVEL = static_cast<int8_t>(level);
        CRes::saveRMSInt(GRAPHIC_RECORD, level);
        clearKey();
    };
    if (up) step(1);
    if (down) step(-1);
}

void LoginScr::toggleRemember() {
    remember = remember == 0 ? 1 : 0;
    CRes::saveRMSInt(REMEMBER_RECORD, remember);
}

// ---- Requests --------------------------------------------------------------------------------

void LoginScr::connect() {
    // The handshake has to go ahead of the caller's own request: doLogin, doForgetPass and the
    // menu send theirs right after this returns.
    Session_ME::gI()->connect(ServerList::IP, ServerList::PORT);
    GameService::gI()->setProvider(TerrainMidlet::PROVIDER);
    GameService::gI()->getString("abc");
    GameService::gI()->platform_request();
    CCanvas::startWaitDlgWithoutCancel(Language::connecting(), 0);
}

void LoginScr::showMessage(const std::string& text, std::function<void()> after) {
    CCanvas::msgdlg->setInfo(text, nullptr,
                             Command::of("OK",
                                         [after = std::move(after)] {
                                             // The dialog is closed before the follow-up runs; the
                                             // other way round, a dialog opened by the follow-up
                                             // would be closed at once.
                                             CCanvas::endDlg();
                                             if (after) after();
                                         }),
                             nullptr);
    CCanvas::msgdlg->show();
}

// The name is checked before the password, and nothing is sent while either is empty. The statics
// are overwritten even then, so they reflect the last attempt and not the last login sent. The
// password is not trimmed, as blanks may belong to it.
void LoginScr::doLogin() {
    user = normalizeUser(textOf(tUser));
    pass = textOf(tPass);
    if (user.empty()) {
        CCanvas::startOKDlg(Language::idPlease());
        return;
    }
    if (pass.empty()) {
        std::weak_ptr<CScreen> weak = weak_from_this();
        showMessage(Language::passPlease(), [weak] {
            auto screen = std::static_pointer_cast<LoginScr>(weak.lock());
            if (!screen) return;
            screen->focus = 1;
            screen->tUser->setisFocus(false);
            screen->tPass->setisFocus(true);
            screen->right = screen->tPass->cmdClear;
        });
        return;
    }
    // With a session up only the wait box is needed; connect() otherwise shows its own. Either way
    // the login follows immediately, without waiting here for the connection.
    if (isConnected()) {
        CCanvas::startWaitDlgWithoutCancel(Language::logging(), 0);
    } else {
        connect();
    }
    GameService::gI()->login(user, pass, GameMidlet::version + VERSION_SUFFIX);
}

// Only server row 2 has the form inside the game. The fields are emptied last, through
// setRegister, so nothing typed for signing in carries over into the registration.
void LoginScr::startRegister() {
    if (ServerList::server != 2) {
        doRegister();
        return;
    }
    isRegister = true;
    focus = 0;
    left = cmdBack;
    tUser->setisFocus(true);
    tPass->setisFocus(false);
    tEmail->setisFocus(false);
    right = nullptr;
    center = cmdRegister;
    setRegister();
}

void LoginScr::setRegister() {
    isRegister = true;
    tUser->resetTextBox();
    tEmail->resetTextBox();
    tPass->resetTextBox();
}

void LoginScr::doRegister() {
    CCanvas::startYesNoDlg(Language::dangKyGam(), IAction::of([] {
                               CCanvas::endDlg();
                               mSystem::openUrl(GameMidlet::linkReg);
                           }),
                           IAction::of([] { CCanvas::endDlg(); }));
}

void LoginScr::sendRegister() {
    // The name takes the form a login sends (lower case, no blanks around it), so the account can
    // be signed in to; the password is sent exactly as typed, as the login sends it.
    charName = normalizeUser(textOf(tUser));
    password = textOf(tPass);
    email_phone = codec::lowerCase(textOf(tEmail));
    // One empty entry is enough to refuse the form; closing the message puts the focus back on the
    // user name.
    if (charName.empty() || password.empty() || email_phone.empty()) {
        std::weak_ptr<CScreen> weak = weak_from_this();
        showMessage(Language::dangkyFail(), [weak] {
            auto screen = std::static_pointer_cast<LoginScr>(weak.lock());
            if (!screen) return;
            screen->focus = 0;
            screen->tUser->setisFocus(true);
            screen->tPass->setisFocus(false);
            screen->tEmail->setisFocus(false);
        });
        return;
    }
    // The three statics must keep their values until the server answers, because
    // loginAfterRegister signs in with the name and password held there.
    GameService::gI()->requestRegister(charName, email_phone, password);
    CCanvas::startWaitDlg(Language::pleaseWait());
}

void LoginScr::setLogin() {
    isRegister = false;
    center = cmdSignIn;
    initSignIn();
}

// The local shared pointer keeps the screen alive through the call. An empty charName means there
// is no registration to sign in with, and nothing happens.
void LoginScr::loginAfterRegister() {
    const auto screen = CCanvas::loginScr;
    if (!screen || charName.empty()) return;
    screen->isRegister = false;
    screen->isMenu = true;
    screen->isForward = false;
    screen->right = screen->tUser->cmdClear;
    screen->center = screen->cmdSignIn;
    screen->left = screen->cmdMenu;
    // doLogin reads the fields and not the statics, so both texts must be in place before it is
    // called.
    screen->tUser->setText(charName);
    screen->tPass->setText(password);
    screen->doLogin();
}

// Sets the end state of the intro as well (camera at 0, no demo), so the sign-in form is usable at
// once. clearKey keeps the press that chose Back from acting on the form.
void LoginScr::backToSignIn() {
    isRegister = false;
    isDemo = false;
    isMenu = true;
    isForward = false;
    logoII = true;
    cmy = 0;
    right = tUser->cmdClear;
    left = cmdMenu;
    center = cmdSignIn;
    clearKey();
}

void LoginScr::onPasswordChanged(const std::string& newPass) {
    gdx::Credentials& store = gdx::Credentials::instance();
    // No stored entry means the password is not being remembered, so the new one is not stored
    // either. If the store refuses the new password, that is logged and the copy in memory still
    // changes.
    if (!store.get(GameLogicHandler::PASSWORD_ENTRY)) return;
    if (!store.set(GameLogicHandler::PASSWORD_ENTRY, newPass))
        CRes::warn("LoginScr: the credential store refused the changed password");
    pass = newPass;
}

void LoginScr::startForgetPass() {
    const auto dlg = CCanvas::inputDlg;
    if (!dlg) return;
    std::weak_ptr<CScreen> weak = weak_from_this();
    // The text is read when OK is pressed, not when the dialog opens. An empty text or a destroyed
    // screen leads to no request.
    dlg->setInfo(Language::id(), IAction::of([weak] {
                     const auto input = CCanvas::inputDlg;
                     const std::string text = input && input->tfInput ? input->tfInput->getText() : "";
                     auto screen = std::static_pointer_cast<LoginScr>(weak.lock());
                     if (!text.empty() && screen) screen->doForgetPass(text);
                 }),
                 IAction::of([] { CCanvas::endDlg(); }), TField::INPUT_ALPHA_NUMBER_ONLY);
    dlg->show();
}

// Yes sends service request 4 with the given text, connecting first if needed; No sends nothing
// and shows a second message instead. The text is copied into the callback because the reference
// may be gone by then.
void LoginScr::doForgetPass(const std::string& text) {
    std::weak_ptr<CScreen> weak = weak_from_this();
    CCanvas::startYesNoDlg(Language::usingPhone(), IAction::of([weak, text] {
                               if (isConnected()) {
                                   CCanvas::startWaitDlg(Language::pleaseWait());
                               } else if (auto screen = std::static_pointer_cast<LoginScr>(weak.lock())) {
                                   screen->connect();
                               }
                               GameService::gI()->requestService(4, text);
                           }),
                           IAction::of([] { CCanvas::startOKDlg(Language::usingPhone2()); }));
}

void LoginScr::openMenu() {
    // The menu is shared by the canvas, so its rows can outlast this screen and must not keep it
    // alive.
    std::weak_ptr<CScreen> weak = weak_from_this();
    std::vector<std::shared_ptr<Command>> rows;
    rows.push_back(Command::of(Language::callhotline(), [weak] {
        if (isConnected()) {
            CCanvas::startWaitDlg(Language::pleaseWait());
        } else {
            CCanvas::startWaitDlgWithoutCancel(Language::connecting(), 0);
            if (auto screen = std::static_pointer_cast<LoginScr>(weak.lock())) screen->connect();
        }
        GameService::gI()->requestService(5, "");
    }));
    // The password needs its own removal, since it lives in the credential store and deleting the
    // records does not reach it.
    rows.push_back(Command::of(Language::xoadulieu(), [] {
        CRes::delRMS();
        gdx::Credentials::instance().remove(GameLogicHandler::PASSWORD_ENTRY);
    }));
    // The session is closed before another server is picked; doLogin would otherwise find it
    // connected, skip connect() and send the login to the old server.
    rows.push_back(Command::of(Language::chonmaychu(), [] {
        GameService::gI()->disconnect();
        if (CCanvas::serverListScreen) CCanvas::serverListScreen->show();
    }));
    rows.push_back(Command::of(Language::exit(), [] { TerrainMidlet::notifyDestroyed(); }));
    CCanvas::menu->startAt(std::move(rows), 0);
}
