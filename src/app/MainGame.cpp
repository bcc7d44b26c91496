/*
 * Drives the game frame by frame and turns platform input into calls on the canvas. create sets up
 * the camera, batch and graphics first, because the canvas built after them is painted through
 * them. A frame then steps the network, replays held pointers, runs the game ticks that are due,
 * and paints. The input callbacks share static hold state with that loop: a press or drag records
 * a position, and mainLoop repeats it until the release. Update, painting and the pad fail
 * separately, so an error in one is logged and the others still run.
 */
#include "app/MainGame.h"

#include <pthread.h>

#include <cmath>
#include <limits>

#include "CLib/MapKey.h"
#include "CLib/mGraphics.h"
#include "CLib/mSystem.h"
#include "Debug/Debug.h"
#include "app/GameMidlet.h"
#include "app/SafeInput.h"
#include "base/Log.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "gdx/Gdx.h"
#include "gdx/Gl.h"
#include "gdx/Graphics.h"
#include "gdx/Input.h"
#include "gdx/SpriteBatch.h"
#include "gdx/Vector3.h"
#include "model/CRes.h"
#include "model/CrashLog.h"
#include "model/FreezeWatch.h"
#include "model/GameSpeed.h"
#include "model/Keypad.h"
#include "model/Walk.h"
#include "network/Session_ME.h"
#include "screen/GameScr.h"

MainGame* MainGame::me = nullptr;
const char* const MainGame::mainThreadName = "Main";
bool MainGame::paintingDialog = false;
bool MainGame::isPause = false;
bool MainGame::inputHold = false;
// Slot p belongs to pointer p, 0 or 1. holdX and holdY keep its last logical position, which
// mainLoop reads only while this flag is true.
std::array<bool, 2> MainGame::pointerHeld{};
std::array<int32_t, 2> MainGame::holdX{};
std::array<int32_t, 2> MainGame::holdY{};
// The last position pressed or dragged by either pointer, whereas holdX and holdY keep one per
// pointer.
int32_t MainGame::keyHoldX = 0;
int32_t MainGame::keyHoldY = 0;
int32_t MainGame::indexHold = 0;
bool MainGame::touchDrag = false;

namespace {

// Java's float-to-int conversion: toward zero, saturating, not-a-number 0.
int32_t toInt(float v) {
    // Not-a-number has to be caught first: both comparisons below are false for it, and casting it
    // to an integer is undefined.
    if (std::isnan(v)) return 0;
    // As a float, 2147483647 rounds up to 2147483648, so this catches every value too large for
    // the cast; the next float below, 2147483520, still fits.
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

MainGame::MainGame() = default;
MainGame::~MainGame() = default;

// With the pad on, the game gets only part of the window, and layout runs first so that gameW fits
// the current window size. Without a graphics object the width is 0.
int32_t MainGame::getWidth() {
    if (Keypad::enabled) {
        Keypad::layout();
        return Keypad::gameW;
    }
    return gdx::Gdx::graphics != nullptr ? gdx::Gdx::graphics->getBackBufferWidth() : 0;
}

int32_t MainGame::getHeight() {
    if (Keypad::enabled) {
        Keypad::layout();
        return Keypad::gameH;
    }
    return gdx::Gdx::graphics != nullptr ? gdx::Gdx::graphics->getBackBufferHeight() : 0;
}

// The rectangle must be the one renderFrame gives to glViewport. With the whole window instead, a
// touch would land beside the spot the player sees.
void MainGame::unprojectGame(const gdx::OrthographicCamera& cam, gdx::Vector3& point) {
    if (Keypad::enabled) {
        cam.unproject(point, static_cast<float>(Keypad::vpX), static_cast<float>(Keypad::vpY),
                      static_cast<float>(Keypad::vpW), static_cast<float>(Keypad::vpH));
    } else {
        cam.unproject(point);
    }
}

// Counts the touches on pointers 0 to 9 that the pad has not claimed: three fingers down with one
// on the pad gives 2.
int32_t MainGame::getNumberFingerOnScreen() {
    if (gdx::Gdx::input == nullptr || !gdx::Gdx::input->isTouched()) return 0;
    int32_t n = 0;
    for (int p = 0; p < 10; ++p) {
        if (gdx::Gdx::input->isTouched(p) && !Keypad::ownsPointer(p)) ++n;
    }
    return n;
}

// Goes from window pixels to camera units, then to the canvas's zoom-independent units: a camera x
// of 305 at zoom level 2 becomes 152. It reads the camera through me, so create must have run.
void MainGame::toLogical(int x, int y, int32_t& lx, int32_t& ly) {
    gdx::Vector3 point(static_cast<float>(x), static_cast<float>(y), 0);
    unprojectGame(me->camera, point);
    // The lower bound of 1 keeps the divisions below from dividing by zero when the zoom level is
    // not set.
    const int32_t zoomLevel = std::max(1, mGraphics::zoomLevel);
    lx = toInt(point.x) / zoomLevel;
    ly = toInt(point.y) / zoomLevel;
}

void MainGame::create() {
    // Set before the input processor is installed, because the touch callbacks reach the camera
    // through me.
    me = this;
    // Log lines (one per message sent or received) collect in memory and go out once a frame.
    base::Log::setBuffered(true);
    _debug = std::make_unique<Debug>();
    _debug->setup();
    pthread_setname_np(pthread_self(), mainThreadName);
    initaliseInputProcessors();
    MapKey::load();
    camera = gdx::OrthographicCamera(static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    // The true flag turns the y axis downwards, so (0, 0) is the top left corner, as in touch
    // coordinates.
    camera.setToOrtho(true, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    GameScr::cam = std::make_shared<Camera>();
    GameScr::cam->init(&camera);
    batch = std::make_unique<gdx::SpriteBatch>();
    _graphic = std::make_unique<mGraphics>(*batch);
    // The object is a function-level static, so it lives until the program ends and a second
    // create finds it again. initGame still builds a new canvas each time.
    if (GameMidlet::instance == nullptr) {
        static GameMidlet midlet;
        GameMidlet::instance = &midlet;
    }
    GameMidlet::instance->initGame();
    CRes::init();
    inputHold = false;
    CrashLog::checkLastRun();
    FreezeWatch::checkLastRun();
}

void MainGame::initaliseInputProcessors() {
    // The gesture layer of the platform's multiplexer receives nothing in this game: only the
    // guarded processor is installed.
    input = std::make_unique<SafeInput>(std::make_unique<MyInputProcessor>());
    // The platform gets a plain pointer while this object keeps ownership, which is why dispose
    // takes the processor out again.
    if (gdx::Gdx::input != nullptr) gdx::Gdx::input->setInputProcessor(input.get());
}

void MainGame::vibrate(int32_t ms) {
    if (gdx::Gdx::input != nullptr) gdx::Gdx::input->vibrate(ms);
}

// The outer catch is for what renderFrame does not catch itself, such as the text input check and
// the GL set-up. No exception leaves this block, so one bad frame does not end the loop.
void MainGame::render() {
    try {
        FreezeWatch::frame();
        watchTextInput();
        renderFrame();
        CrashLog::showPending();
        FreezeWatch::showPending();
        // Reached only when nothing above threw. Update and paint errors are caught inside
        // renderFrame, so such frames still get here.
        probe_.frame();
    } catch (...) {
        CrashLog::record(std::current_exception(),
                         "Khung hình " + std::to_string(errrender) + "/" + std::to_string(errup));
        // A batch left open would make the next frame's begin fail, so it is closed here, and a
        // second error while closing is dropped.
        try {
            if (_graphic && batch && batch->isDrawing()) _graphic->end();
        } catch (...) {
        }
    }
    // Stands outside the try so that the lines of a failed frame are written too.
    base::Log::flush();
}

void MainGame::renderFrame() {
    // A paused game neither steps nor paints, but the checks around this call in render go on.
    if (isPause) return;
    // errrender marks the last step reached. It goes into the crash labels, so a logged number
    // points to the place in the frame.
    errrender = 0;
    if (Keypad::enabled) {
        // glClear ignores the viewport, so this colour also fills the area around the game's
        // rectangle.
        gdx::gl::glClearColor(Keypad::C_TOP[0], Keypad::C_TOP[1], Keypad::C_TOP[2], 1);
    } else {
        gdx::gl::glClearColor(0, 0, 0, 1);
    }
    errrender = 1;
    gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
    if (Keypad::enabled) {
        Keypad::layout();
        gdx::gl::glViewport(Keypad::vpX, Keypad::vpY, Keypad::vpW, Keypad::vpH);
    }
    errrender = 111;
    gdx::gl::glEnable(gdx::gl::GL_BLEND);
    errrender = 112;
    gdx::gl::glBlendFunc(gdx::gl::GL_SRC_ALPHA, gdx::gl::GL_ONE_MINUS_SRC_ALPHA);
    errrender = 114;
    gdx::gl::glDisable(gdx::gl::GL_BLEND);
    errrender = 2;
    batch->setProjectionMatrix(camera.combined);
    errrender = 3;
    camera.zoom = zoom;
    errrender = 4;
    camera.update();
    errrender = 5;
    // Has its own try so that a failed update is still followed by painting.
    try {
        updateFrame();
    } catch (...) {
        CrashLog::record(std::current_exception(),
                         "Cập nhật " + std::to_string(errrender) + "/" + std::to_string(errup));
    }
    try {
        _graphic->begin();
        errrender = 10;
        paintingDialog = false;
        if (GameMidlet::gameCanvas) GameMidlet::gameCanvas->paint(*_graphic);
        _debug->paint(*_graphic);
        errrender = 11;
    } catch (...) {
        CrashLog::record(std::current_exception(), "Vẽ " + std::to_string(errrender));
        // If painting failed while a dialog was being drawn, the dialog is dropped; otherwise it
        // would probably fail again on every frame and block the screen.
        if (CCanvas::currentDialog && fromDialog()) CCanvas::currentDialog.reset();
    }
    paintingDialog = false;
    // Closes the batch after a good paint as well as a failed one, before the pad is drawn outside
    // it.
    try {
        if (batch->isDrawing()) _graphic->end();
    } catch (...) {
    }
    errrender = 12;
    if (Keypad::enabled) {
        try {
            Keypad::paint();
        } catch (...) {
            CrashLog::record(std::current_exception(), "Bàn phím");
        }
    }
}

bool MainGame::fromDialog() {
    return paintingDialog;
}

void MainGame::watchTextInput() {
    const bool open = gdx::Gdx::input != nullptr && gdx::Gdx::input->isTextInputOpen();
    // Acts on both changes, opening and closing, and does nothing while the state stays the same.
    if (open == textInputWasOpen_) return;
    textInputWasOpen_ = open;
    releaseHeldInput();
}

// Clears the hold flags at every level: this class, the canvas, the pad and the platform. The old
// positions may stay, since they are read only for a held pointer.
void MainGame::releaseHeldInput() {
    // The field that opened the dialog did so on its press: the pointer would otherwise stay held
    // for ever and every frame would send a hold at its old spot to whatever screen comes next.
    pointerHeld.fill(false);
    inputHold = false;
    touchDrag = false;
    indexHold = 0;
    CCanvas::isPointerDown.fill(false);
    CCanvas::keyHold.fill(false);
    // The pad's fingers and keys end as when the application pauses (a charged shot is fired, a
    // walk ends).
    Keypad::releaseAll();
    if (gdx::Gdx::input != nullptr) gdx::Gdx::input->resetState();
}

// mainLoop runs on every frame, while the canvas update runs only when due: as many times as
// GameSpeed says when scaling, else at most once.
void MainGame::updateFrame() {
    mainLoop();
    Walk::frame();
    const int64_t now = mSystem::currentTimeMillis();
    // The clock went back: resume stepping from now rather than stall until it catches up.
    if (timeUpdate - now > 1000) timeUpdate = now;
    if (GameSpeed::scaling()) {
        errrender = 9;
        const int32_t n = GameSpeed::ticks(now);
        if (GameMidlet::gameCanvas) {
            // Walk is told the number of ticks first, then gets one tick ahead of each canvas
            // update. The single step below keeps the same order.
            Walk::beginTicks(n);
            for (int32_t i = 0; i < n; ++i) {
                // mainLoop has already updated the session once this frame, so the first tick
                // skips it. With n = 3 the session is updated three times in all, once per tick;
                // with n = 0 no tick runs.
                if (i >= 1) Session_ME::update();
                Walk::tick();
                GameMidlet::gameCanvas->update();
            }
        }
        // Kept current while scaling, so that the plain branch starts from a recent time when
        // scaling ends.
        timeUpdate = now + 10;
        errrender = 19;
    } else if (now - timeUpdate > 10) {
        errrender = 9;
        GameSpeed::resetClock();
        Walk::beginTicks(1);
        Walk::tick();
        subLoop();
        // A raised match speed eases the battle camera more times in the same frame.
        for (int32_t i = GameSpeed::camExtra(); i > 0; --i)
            if (GameScr::cam) GameScr::cam->update();
        // The clock is read again so that the time spent in the step does not count. A step ending
        // at 1000 sets 1010, and the test for more than 10 then lets the next one run from 1021
        // on.
        timeUpdate = mSystem::currentTimeMillis() + 10;
        errrender = 19;
    }
}

void MainGame::subLoop() {
    // errup tells the crash labels which part of the update ran: 1 for the session, 14 for the
    // canvas's main loop, 0 for a plain step. Scaled ticks do not pass here and stay at 14.
    errup = 0;
    if (GameMidlet::gameCanvas) GameMidlet::gameCanvas->update();
}

void MainGame::mainLoop() {
    errup = 1;
    Session_ME::update();
    errup = 14;
    if (GameMidlet::gameCanvas) {
        for (int32_t p = 0; p < 2; ++p) {
            const size_t i = static_cast<size_t>(p);
            // A finger at rest sends no events, so its last position is repeated to the canvas on
            // each frame.
            if (pointerHeld[i]) GameMidlet::gameCanvas->onPointerHolder(holdX[i], holdY[i], p);
        }
        GameMidlet::gameCanvas->mainLoop();
    }
    Keypad::update();
}

void MainGame::resize(int width, int height) {
    (void)width, (void)height;
}

void MainGame::pause() {
    // Done before the pause flag is set, because renderFrame stops calling the pad's update from
    // then on.
    Keypad::releaseAll();
    isPause = true;
    FreezeWatch::setPaused(true);
}

void MainGame::resume() {
    isPause = false;
    FreezeWatch::setPaused(false);
}

void MainGame::dispose() {
    // Every thread of the session ends here, before anything it reaches is destroyed.
    Session_ME::shutdown(1111);
    FreezeWatch::stopWatchdog();
    // Once render stops, nothing flushes the buffer each frame, so later lines must not wait in
    // it.
    base::Log::setBuffered(false);
    // Takes out only this object's own processor; one installed by someone else since then stays.
    if (gdx::Gdx::input != nullptr && gdx::Gdx::input->getInputProcessor() == input.get())
        gdx::Gdx::input->setInputProcessor(nullptr);
}

gdx::ScriptWait MainGame::scriptWait(const std::string& condition, const std::vector<std::string>& args) {
    return probe_.wait(condition, args);
}

std::string MainGame::statusLine() {
    return probe_.statusLine();
}

// Clears only statics; the camera, batch and step timer are members and go with the object.
void MainGame::reset() {
    me = nullptr;
    paintingDialog = false;
    isPause = false;
    inputHold = false;
    pointerHeld.fill(false);
    holdX.fill(0);
    holdY.fill(0);
    keyHoldX = keyHoldY = 0;
    indexHold = 0;
    touchDrag = false;
}

// ---- Input ----

bool MainGame::MyInputProcessor::touchDown(int x, int y, int pointer, int button) {
    // The pad is asked first, and a touch it takes leaves the game's hold state untouched.
    if (Keypad::touchDown(x, y, pointer)) return true;
    // Set before the pointer check, so a third finger counts as input though it has no slot and
    // never reaches the canvas.
    inputHold = true;
    if (pointer < 0 || pointer > 1) return false;
    int32_t lx = 0, ly = 0;
    toLogical(x, y, lx, ly);
    // Stored before the canvas is called, so the press handler can already read the click count of
    // this press.
    CCanvas::pressClicks = gdx::Gdx::input ? gdx::Gdx::input->getClickCount() : 0;
    if (GameMidlet::gameCanvas) GameMidlet::gameCanvas->onPointerPressed(lx, ly, pointer, button);
    keyHoldX = lx;
    keyHoldY = ly;
    indexHold = 1;
    const size_t i = static_cast<size_t>(pointer);
    pointerHeld[i] = true;
    holdX[i] = lx;
    holdY[i] = ly;
    return false;
}

bool MainGame::MyInputProcessor::touchUp(int x, int y, int pointer, int button) {
    if (Keypad::touchUp(x, y, pointer)) return true;
    if (pointer < 0 || pointer > 1) {
        // A finger without a slot changes nothing but this flag, which is worked out again from
        // the two tracked pointers.
        inputHold = pointerHeld[0] || pointerHeld[1];
        return false;
    }
    // Cleared before the canvas is called, so the pointer does not stay held even if the release
    // handler throws.
    pointerHeld[static_cast<size_t>(pointer)] = false;
    inputHold = pointerHeld[0] || pointerHeld[1];
    int32_t lx = 0, ly = 0;
    toLogical(x, y, lx, ly);
    touchDrag = false;
    if (GameMidlet::gameCanvas) GameMidlet::gameCanvas->onPointerReleased(lx, ly, pointer, button);
    return false;
}

bool MainGame::MyInputProcessor::touchDragged(int x, int y, int pointer) {
    if (Keypad::touchDragged(x, y, pointer)) return true;
    inputHold = true;
    touchDrag = true;
    if (pointer < 0 || pointer > 1) return false;
    int32_t lx = 0, ly = 0;
    toLogical(x, y, lx, ly);
    keyHoldX = lx;
    keyHoldY = ly;
    const size_t i = static_cast<size_t>(pointer);
    // Set again on a drag, so a finger that stayed down through releaseHeldInput counts as held
    // once it moves.
    pointerHeld[i] = true;
    holdX[i] = lx;
    holdY[i] = ly;
    if (GameMidlet::gameCanvas) GameMidlet::gameCanvas->onPointerDragged(lx, ly, pointer);
    return false;
}

bool MainGame::MyInputProcessor::touchCancelled(int, int, int, int) {
    return false;
}

bool MainGame::MyInputProcessor::keyDown(int keycode) {
    if (Keypad::physicalKey(keycode, true)) return true;
    // There is no canvas until initGame has built it, and keys before that are dropped.
    if (!GameMidlet::gameCanvas) return false;
    if (keycode == gdx::Input::Keys::BACK) {
        GameMidlet::gameCanvas->backAndroid();
    } else if (GameMidlet::COMPILE == GameMidlet::DEVELOPING && keycode == gdx::Input::Keys::A) {
        CRes::ONCal();
    }
    return false;
}

bool MainGame::MyInputProcessor::keyUp(int keycode) {
    if (Keypad::physicalKey(keycode, false)) return true;
    // create loads the key map before it builds the canvas, so the mapping is ready by the time a
    // release gets this far.
    if (GameMidlet::gameCanvas) GameMidlet::gameCanvas->keyReleased(MapKey::map(keycode));
    return false;
}

bool MainGame::MyInputProcessor::keyTyped(char32_t character) {
    (void)character;  // the canvas's character hold does nothing
    return false;
}
