#pragma once
// The application listener: create sets everything up in a fixed order, and render runs one frame:
// network dispatch, per-frame work, paced game logic, drawing, and the on-screen keypad, each
// guarded so that a failure is recorded in the crash report and the frame goes on. Its input
// processor turns touches and keys into the canvas's pointer and key calls, behind SafeInput.
//
// One instance, owned by the launcher (me points at it from create on). Everything runs on the
// render thread, which create names "Main".

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ScriptProbe.h"
#include "gdx/ApplicationListener.h"
#include "gdx/InputProcessor.h"
#include "gdx/OrthographicCamera.h"

class Debug;
class mGraphics;
class SafeInput;
namespace gdx {
class SpriteBatch;
struct Vector3;
}  // namespace gdx

class MainGame : public gdx::ApplicationListener {
public:
    // Touches and keys of the game area, as the canvas takes them (the keypad sees each first).
    class MyInputProcessor : public gdx::InputProcessor {
    public:
        bool keyDown(int keycode) override;
        bool keyUp(int keycode) override;
        bool keyTyped(char32_t character) override;
        bool touchDown(int x, int y, int pointer, int button) override;
        bool touchUp(int x, int y, int pointer, int button) override;
        bool touchCancelled(int x, int y, int pointer, int button) override;
        bool touchDragged(int x, int y, int pointer) override;
    };

    MainGame();
    ~MainGame() override;

    // The listener calls.
    void create() override;
    void render() override;
    void resize(int width, int height) override;
    void pause() override;
    void resume() override;
    void dispose() override;
    // What a headless run's input script asks about the game (see ScriptProbe).
    gdx::ScriptWait scriptWait(const std::string& condition, const std::vector<std::string>& args) override;
    std::string statusLine() override;
    virtual void initaliseInputProcessors();
    virtual void vibrate(int32_t ms);

    // The game area's physical size in pixels: with the keypad enabled, the part above the pad.
    static int32_t getWidth();
    static int32_t getHeight();
    // A screen point to game coordinates, in place.
    static void unprojectGame(const gdx::OrthographicCamera& camera, gdx::Vector3& point);
    // Fingers down on the game area (pointers 0 to 9 not owned by the keypad).
    static int32_t getNumberFingerOnScreen();
    // A screen point in logical pixels of the game area.
    static void toLogical(int x, int y, int32_t& lx, int32_t& ly);

    static MainGame* me;
    static const char* const mainThreadName;
    // Set while the open dialog paints: a drawing failure then comes from the dialog.
    static bool paintingDialog;
    static bool isPause;
    // A pointer is down on the game area, at this logical position; a press has been seen; the
    // current touch has been dragged.
    static bool inputHold;
    // Per pointer (0 and 1): held on the game area, and its latest logical position. Each held
    // pointer reaches the canvas's hold with its own number; a release clears only its own hold.
    static std::array<bool, 2> pointerHeld;
    static std::array<int32_t, 2> holdX;
    static std::array<int32_t, 2> holdY;
    static int32_t keyHoldX;
    static int32_t keyHoldY;
    static int32_t indexHold;
    static bool touchDrag;

    gdx::OrthographicCamera camera;
    std::unique_ptr<gdx::SpriteBatch> batch;
    std::unique_ptr<mGraphics> _graphic;
    std::unique_ptr<Debug> _debug;
    std::unique_ptr<SafeInput> input;
    float zoom = 1.0f;
    // Pacing mark of the unpaced logic step, and the progress markers of the frame.
    int64_t timeUpdate = 0;
    int32_t errrender = 0;
    int32_t errup = 0;

    // The failure being handled was raised while the open dialog painted.
    static bool fromDialog();
    // Lets go of every pointer and key the game holds, without a release event: called when the
    // platform's text dialog opens or closes, since it takes the ups that would have ended them.
    static void releaseHeldInput();

    static void reset();

private:
    ScriptProbe probe_;
    // The platform's text dialog was open at the last frame.
    bool textInputWasOpen_ = false;

    void renderFrame();
    // Releases what the game holds when the text dialog has opened or closed since the last frame.
    void watchTextInput();
    void updateFrame();
    void mainLoop();
    void subLoop();
};
