/*
 * Provides what the screens share: the bottom bar with its three soft keys, the switch to another
 * screen, and the painting of popup and border frames. Presses and drags mark captions as held,
 * paint() draws held captions shifted, and the release runs the commands whose key or zone was
 * hit. An open menu or dialog hides the captions and disables their touch zones. Sizes, images and
 * key flags are static and so common to all screens; the first constructor or frame painter loads
 * them through initStatics.
 */
#include "screen/CScreen.h"

#include <exception>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "codec/Java.h"
#include "coreLG/CCanvas.h"
#include "map/Background.h"
#include "model/CRes.h"
#include "model/Dialog.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/Menu.h"
#include "network/Command.h"

// These sizes hold until initStatics measures the font; reset() puts the same values back.
int32_t CScreen::ITEM_HEIGHT = 19;
int32_t CScreen::cmdW = 72;
int32_t CScreen::cmdH = 50;
int32_t CScreen::w = 0;
int32_t CScreen::h = 0;
bool CScreen::isSetClip = true;
std::shared_ptr<CScreen> CScreen::lastSCreen;
std::shared_ptr<mImage> CScreen::tab_1;
std::shared_ptr<mImage> CScreen::tab_2;
std::shared_ptr<mImage> CScreen::tab_3;
std::shared_ptr<mImage> CScreen::tab_4;
std::shared_ptr<mImage> CScreen::tab_5;
std::shared_ptr<mImage> CScreen::conner;
bool CScreen::connerRetried = false;
std::shared_ptr<mImage> CScreen::cup;
std::shared_ptr<mImage> CScreen::yes;
std::shared_ptr<mImage> CScreen::no;
bool CScreen::keyUp = false;
bool CScreen::keyDown = false;
bool CScreen::keyLeft = false;
bool CScreen::keyRight = false;
bool CScreen::staticsReady_ = false;

namespace {

// Colours of the command bar and the panels.
constexpr int32_t PANEL_FILL = 0xC5D6EE;
constexpr int32_t DARK_LINE = 0x303030;
constexpr int32_t WHITE = 0xFFFFFF;
constexpr int32_t DEBUG_ZONE = 0x157ABA;
constexpr int32_t POPUP_EDGE = 0x6288BB;
constexpr int32_t POPUP_EDGE_LINE = 0x476287;
constexpr int32_t TAB_SHADE = 0x83899C;
constexpr int32_t TITLE_LINE = 0x6A95BD;
// Side of the popup frame's corner image.
constexpr int32_t CORNER = 14;

// Entries of the canvas's key table for the three soft keys.
constexpr int32_t KEY_FIRE = 5;
constexpr int32_t KEY_LEFT_SOFT = 12;
constexpr int32_t KEY_RIGHT_SOFT = 13;

// Decides whether the soft keys are covered: paint() then leaves out the captions, and
// getCmdPointerLast reports no hit.
bool overlayOpen() {
    return (CCanvas::menu && CCanvas::menu->showMenu) || CCanvas::currentDialog;
}

}  // namespace

CScreen::CScreen() {
    initStatics();
}

void CScreen::initStatics() {
    if (staticsReady_) return;
    // Set before loading, so a failed load is not repeated by every new screen; reset() permits
    // another attempt.
    staticsReady_ = true;
    // cmdH, w, h and isSetClip keep what the canvas may already have set.
    ITEM_HEIGHT = Font::normalFont.getHeight() + 6;
    cmdW = Font::normalFont.getWidth("ABCDEFGHJKL");
    // An exception ends the whole sequence: images loaded before it are kept, and those after it
    // stay null. The font sizes above are already set by then.
    try {
        tab_1 = mImage::createImage("/map/tab_1.png");
        tab_2 = mImage::createImage("/map/tab_2.png");
        tab_3 = mImage::createImage("/map/tab_3.png");
        tab_4 = mImage::createImage("/map/tab_4.png");
        tab_5 = mImage::createImage("/map/tab_5.png");
        conner = mImage::createImage("/map/corner.png");
        cup = mImage::createImage("/cup.png");
        yes = mImage::createImage("/x.png");
        no = mImage::createImage("/v.png");
    } catch (const std::exception& e) {
        CRes::warn(std::string("CScreen: ") + e.what());
    }
}

void CScreen::reset() {
    ITEM_HEIGHT = 19;
    cmdW = 72;
    cmdH = 50;
    w = h = 0;
    isSetClip = true;
    lastSCreen.reset();
    tab_1.reset();
    tab_2.reset();
    tab_3.reset();
    tab_4.reset();
    tab_5.reset();
    conner.reset();
    connerRetried = false;
    cup.reset();
    yes.reset();
    no.reset();
    keyUp = keyDown = keyLeft = keyRight = false;
    staticsReady_ = false;
}

bool CScreen::isShowing() {
    return CCanvas::curScr.get() == this;
}

void CScreen::moveCamera() {
    if (cmx == cmtoX) return;
    cmvx = java::mul(java::sub(cmtoX, cmx), 4);
    cmdx = java::add(cmdx, cmvx);
    cmx = java::add(cmx, cmdx >> 3);
    cmdx &= 15;
}

// Input is cleared before the switch, so a key or click meant for the previous screen does not act
// on this one.
void CScreen::show() {
    clearKey();
    CCanvas::curScr = self();
}

void CScreen::show(std::shared_ptr<CScreen> previous) {
    // Stored before the call because show() is virtual and a derived screen's version may run.
    lastSCreen = std::move(previous);
    show();
}

void CScreen::show(std::shared_ptr<IAction> action) {
    (void)action;
    show();
}

// Drops pending input and leaves CCanvas::curScr as it is; another screen has to be shown to
// replace this one.
void CScreen::close() {
    clearKey();
}

void CScreen::clearKey() {
    CCanvas::keyPressed.fill(false);
    CCanvas::keyHold.fill(false);
    CCanvas::isPointerClick.fill(false);
    keyUp = keyDown = keyLeft = keyRight = false;
}

// Left edge of a soft key's touch zone. With w 240 and cmdW 72 the zones start at 0, 84 and 168;
// any key other than left or right gets the centre one.
int32_t CScreen::zoneX(int32_t key) {
    switch (key) {
        case CMD_LEFT:
            return 0;
        case CMD_RIGHT:
            return w - cmdW;
        default:
            return (w - cmdW) / 2;
    }
}

bool CScreen::getCmdPointerLast(int32_t key, int32_t pointer) {
    if (overlayOpen()) return false;
    return CCanvas::isPointer(zoneX(key), h - cmdH, cmdW, cmdH, pointer);
}

// Unlike getCmdPointerLast this also requires the click flag, and force lets a caller test the
// zones while a menu or dialog is open. The range check comes before pointer is used as an index.
bool CScreen::getCmdPointerPressed(int32_t key, int32_t pointer, bool force) {
    if (!force && overlayOpen()) return false;
    if (pointer < 0 || pointer >= static_cast<int32_t>(CCanvas::isPointerClick.size())) return false;
    return CCanvas::isPointerClick[static_cast<size_t>(pointer)] &&
           CCanvas::isPointer(zoneX(key), h - cmdH, cmdW, cmdH, pointer);
}

// The upper bound is applied last and wins when the bounds are reversed: Clamp(5, 10, 0) gives 0.
int32_t CScreen::Clamp(int32_t value, int32_t low, int32_t high) {
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

void CScreen::paintCommand(mGraphics& g) {
    g.setColor(PANEL_FILL);
    g.fillRect(0, h - cmdH, w + 10, cmdH, false);
    g.setColor(DARK_LINE);
    g.drawLine(0, h - cmdH, w + 10, h - cmdH, false);
    g.setColor(WHITE);
    g.drawLine(0, h - cmdH + 1, w + 10, h - cmdH + 1, false);
}

void CScreen::paint(mGraphics& g) {
    // Undoes any translation left by earlier painting, since the bar and captions use screen
    // coordinates.
    g.translate(-g.getTranslateX(), -g.getTranslateY());
    if (isSetClip) g.setClip(0, 0, w, h);
    paintCommand(g);
    // The bar itself is already drawn, so it stays visible under a menu or dialog while its
    // captions disappear.
    if (overlayOpen()) return;

    // Captions sit higher on touch devices: on a screen 320 high with a font 13 high, y is 295
    // with touch and 304 without.
    const int32_t y = CCanvas::hieght - Font::normalFont.getHeight() - (CCanvas::isTouch ? 12 : 3);
    _y.fill(y);
    _x[CMD_LEFT] = 5;
    _x[CMD_CENTER] = CCanvas::hw;
    _x[CMD_RIGHT] = CCanvas::width - 5;

    if (CCanvas::isDebugging()) {
        g.setColor(DEBUG_ZONE);
        for (int32_t key : {CMD_LEFT, CMD_CENTER, CMD_RIGHT})
            g.fillRect(zoneX(key), h - cmdH, cmdW, cmdH, false);
    }

    // The command is held by reference, which is enough because the array does not outlive this
    // call.
    struct Caption {
        const std::shared_ptr<Command>& command;
        int32_t key;
        bool hold;
        int32_t align;
    };
    const Caption captions[] = {{left, CMD_LEFT, leftHold, Font::LEFT},
                                {center, CMD_CENTER, centerHold, Font::CENTER},
                                {right, CMD_RIGHT, rightHold, Font::RIGHT}};
    for (const Caption& c : captions) {
        if (!c.command) continue;
        // A held caption moves 2 pixels right and down to look pressed.
        const int32_t d = c.hold ? 2 : 0;
        Font::normalFont.drawString(g, c.command->caption, _x[c.key] + d, _y[c.key] + d, c.align, true);
    }
}

void CScreen::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    pressCaptions(pointer);
    CRes::out("onPointerPressed " + std::to_string(x) + "," + std::to_string(y));
}

void CScreen::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    (void)x;
    (void)y;
    pressCaptions(pointer);
}

void CScreen::pressCaptions(int32_t pointer) {
    // Only set here: a finger dragged out of a zone keeps its caption pressed until the release.
    if (CCanvas::keyPressed[KEY_FIRE] || getCmdPointerLast(CMD_CENTER, pointer)) centerHold = true;
    if (CCanvas::keyPressed[KEY_LEFT_SOFT] || getCmdPointerLast(CMD_LEFT, pointer)) leftHold = true;
    if (CCanvas::keyPressed[KEY_RIGHT_SOFT] || getCmdPointerLast(CMD_RIGHT, pointer)) rightHold = true;
}

// Assigns the flags instead of only setting them, so a finger held outside a zone releases its
// caption here, and key entries play no part.
void CScreen::onPointerHold(int32_t x, int32_t y, int32_t pointer) {
    (void)x;
    (void)y;
    leftHold = getCmdPointerLast(CMD_LEFT, pointer);
    centerHold = getCmdPointerLast(CMD_CENTER, pointer);
    rightHold = getCmdPointerLast(CMD_RIGHT, pointer);
    CRes::out("onPointerHold " + std::string(leftHold ? "true" : "false") + "," +
              (centerHold ? "true" : "false") + "," + (rightHold ? "true" : "false"));
}

// Runs one soft key's command if its key entry is set or the pointer lies in its zone. The command
// is taken by value, so it survives an action that gives the screen new commands. The hold flag is
// a reference into the screen and is written after the action, which is why the caller must keep
// the screen alive.
void CScreen::fire(int32_t keyIndex, int32_t key, int32_t pointer, std::shared_ptr<Command> command,
                   bool& hold, bool clearHoldFirst) {
    if (!CCanvas::keyPressed[static_cast<size_t>(keyIndex)] && !getCmdPointerLast(key, pointer)) return;
    // The key entry is used up even when there is no command, so it cannot fire again later.
    CCanvas::keyPressed[static_cast<size_t>(keyIndex)] = false;
    if (!command || !command->action) return;
    if (clearHoldFirst) hold = false;
    command->perform();
    hold = false;
}

void CScreen::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    // The actions may replace this screen in the canvas; it stays alive to the end of the release.
    const std::shared_ptr<CScreen> keep = weak_from_this().lock();
    // Every soft key whose key entry is set or whose zone the release hits fires, centre first.
    fire(KEY_FIRE, CMD_CENTER, pointer, center, centerHold, true);
    // Each call tests its conditions anew. If the centre action opened a dialog, a zone hit no
    // longer counts here, though a key entry still set does.
    fire(KEY_LEFT_SOFT, CMD_LEFT, pointer, left, leftHold, false);
    fire(KEY_RIGHT_SOFT, CMD_RIGHT, pointer, right, rightHold, false);
    // fire() returns early for keys that were not hit or have no action, so their hold flags are
    // cleared here.
    centerHold = leftHold = rightHold = false;
    CRes::out("onPointerReleased " + std::to_string(x) + "," + std::to_string(y));
}

// Paints the panel first, then the corners, then the four edge strips between them. Width and
// height should be at least 28, the space taken by two corners, or the strips get negative
// lengths. The clip is left at 1000 by 1000, so a caller that needs a narrower one must set it
// again afterwards.
void CScreen::paintDefaultPopup(int32_t x, int32_t y, int32_t width, int32_t height, mGraphics& g) {
    initStatics();
    g.setClip(0, 0, 1000, 1000);
    g.setColor(PANEL_FILL);
    g.fillRect(x + 5, y + 5, width - 10, height - 10, true);
    g.setColor(POPUP_EDGE);
    g.drawRect(x + 6, y + 6, width - 13, height - 13, true);

    // Gives a corner image that initStatics could not load one more try. The flag is set first, so
    // the file is not requested again on every frame.
    if (!conner && !connerRetried) {
        connerRetried = true;
        conner = mImage::createImage("/map/corner.png");
    }
    if (conner) {
        g.drawImage(conner, x, y, mGraphics::TOP | mGraphics::LEFT, false);
        g.drawRegion(conner, 0, 0, CORNER, CORNER, mGraphics::TRANS_ROT90, x + width, y,
                     mGraphics::TOP | mGraphics::RIGHT, false);
        g.drawRegion(conner, 0, 0, CORNER, CORNER, mGraphics::TRANS_ROT180, x + width, y + height,
                     mGraphics::BOTTOM | mGraphics::RIGHT, false);
        g.drawRegion(conner, 0, 0, CORNER, CORNER, mGraphics::TRANS_ROT270, x, y + height,
                     mGraphics::BOTTOM | mGraphics::LEFT, false);
    }

    // Top, bottom, left and right strips as x, y, width, height. A 100 by 80 popup at (10, 20) has
    // its top strip at (24, 21), 72 by 4, and its right strip at (104, 34), 4 by 52.
    const int32_t edges[4][4] = {{x + 14, y + 1, width - 28, 4},
                                 {x + 14, y + height - 6, width - 28, 4},
                                 {x + 1, y + 14, 4, height - 28},
                                 {x + width - 6, y + 14, 4, height - 28}};
    for (const auto& e : edges) {
        g.setColor(POPUP_EDGE);
        g.fillRect(e[0], e[1], e[2], e[3], true);
        g.setColor(POPUP_EDGE_LINE);
        g.drawRect(e[0], e[1], e[2], e[3], true);
    }
}

void CScreen::paintDefaultBg(mGraphics& g) {
    Background::paintMenuBackGround(g);
}

void CScreen::paintBorderRect(mGraphics& g, int32_t y, int32_t cells, int32_t height,
                              const std::string& title) {
    initStatics();
    // 23 pixels lie left of the repeated 32 pixel cells and 33 right of them. Four cells give 184,
    // which on a screen 240 wide starts at x 28, with cells at 51, 83, 115 and 147 and tab_3 at
    // 179.
    const int32_t W = 32 * cells + 56;
    const int32_t X = CCanvas::width / 2 - W / 2;
    const int32_t anchor = mGraphics::TOP | mGraphics::LEFT;

    g.setColor(PANEL_FILL);
    g.fillRect(X, y + 20, W - 1, height - 25, true);
    g.setColor(DARK_LINE);
    g.drawRect(X, y + 10, W - 1, height - 15, true);

    g.drawImage(tab_1, X, y, anchor, true);
    for (int32_t i = 0; i < cells; ++i) g.drawImage(tab_2, X + 23 + 32 * i, y, anchor, true);
    g.drawImage(tab_3, X + 23 + 32 * cells, y, anchor, true);
    // The lower corners are placed by their real image sizes, so they end exactly at the frame's
    // bottom and right edges.
    g.drawImage(tab_4, X, y + height - mImage::heightOf(tab_4), anchor, true);
    g.drawImage(tab_5, X + W - mImage::widthOf(tab_5), y + height - mImage::heightOf(tab_5), anchor, true);

    g.setColor(PANEL_FILL);
    // Covers the lower side of the rectangle drawn above, which lies at y + height - 5, between
    // the corner images; the lines that follow draw the final bottom edge 4 pixels lower.
    g.fillRect(X + 23, y + height - 5, W - 46, 5, true);
    g.setColor(DARK_LINE);
    g.drawLine(X + 23, y + height - 1, X + W - 23, y + height - 1, true);
    g.setColor(TAB_SHADE);
    g.drawLine(X + 23, y + height - 2, X + W - 23, y + height - 2, true);
    g.drawLine(X + 1, y + 20, X + 1, y + height - 5, true);

    if (CRes::isNullOrEmpty(title)) return;
    const int32_t t = Font::borderFont.getWidth(title);
    const int32_t cx = X + W / 2;
    g.setColor(PANEL_FILL);
    // The title box is painted last, over the top tabs, with 5 pixels on either side of the text:
    // a title 60 wide centred at 120 gets a box from 85 to 155.
    g.fillRect(cx - 5 - t / 2, y + 1, t + 10, 18, true);
    g.setColor(TITLE_LINE);
    g.drawRect(cx - 5 - t / 2, y + 1, t + 10, 17, true);
    Font::borderFont.drawString(g, title, cx, y + 3, Font::CENTER, false);
}
