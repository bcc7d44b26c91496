#pragma once
// The windowed backend: an SDL2 window in portrait (the configured size, shrunk to fit the desktop,
// resizable), drawn through an accelerated SDL renderer with vsync, or SDL's software renderer when
// no accelerated one is available; when the GL driver rasterises on the processor, through the
// faster of the two on this machine, timed at the first start with that display and installed driver
// and remembered in the data folder, so that later starts take it without opening the GL driver
// when the choice is SDL's software renderer (a renderer named in the configuration overrides all
// of it). Drawing is deferred to
// the end of each frame, and a frame that repeats the one on screen is neither drawn nor presented.
// The mouse is pointer 0 (left button held = touching); keyboard keys arrive as the platform's key
// codes and typed text as characters. The text-input dialog is a modal overlay drawn over the game.
// An input script of the configuration runs as in the headless backend (gdx/ScriptRunner.h), on
// the wall clock: its events join the player's, its waits ask the game each frame, its screenshots
// are what the window shows. Created and run on one thread, which becomes the render thread.

#include <cstdint>
#include <memory>
#include <string>

#include "gdx/Application.h"
#include "gdx/MouseButtons.h"

struct SDL_Renderer;
struct SDL_Window;

namespace gdx {

class ScriptRunner;
class ScriptedTextInput;

class WindowApplication final : public Application {
public:
    // Throws std::runtime_error when SDL's video or every renderer fails.
    WindowApplication(ApplicationListener& listener, ApplicationConfig config);
    ~WindowApplication() override;

    ApplicationType getType() const override { return ApplicationType::Desktop; }
    std::string getClipboardContents() override;
    void setClipboardContents(const std::string& text) override;

protected:
    void pumpEvents(int64_t frame) override;
    float nextDelta() override;
    void afterRender(int64_t frame) override;
    void present() override;
    void afterLoop() override;

public:
    // The file of the data folder that keeps the timed choice of renderer.
    static constexpr const char* kRendererChoiceFile = "renderer.txt";

private:
    // The renderer of an empty ApplicationConfig::renderer (see above); nullptr when none can be made.
    SDL_Renderer* chooseRenderer(uint32_t vsync);
    // A diagnostic line: to ApplicationConfig::diagnostics, else SDL's log.
    void diagnose(const std::string& line) const;
    void handleEvent(const void* sdlEvent);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<ScriptedTextInput> textInput_;
    std::unique_ptr<ScriptRunner> script_;
    uint64_t lastTicks_ = 0;
    MouseButtons mouseButtons_;
};

}  // namespace gdx
