/*
 * Sets the application up with a null renderer, silent audio and a virtual clock, installed before
 * start is called and given up after stop.
 */
#include "gdx/NullApplication.h"

#include <stdexcept>

#include "gdx/Audio.h"
#include "gdx/Graphics.h"
#include "gdx/SystemClock.h"
#include "gdx/VirtualClock.h"

namespace gdx {

NullApplication::NullApplication(ApplicationListener& listener, ApplicationConfig config)
    : Application(listener, std::move(config)) {
    if (config_.width <= 0 || config_.height <= 0)
        throw std::runtime_error("null back buffer needs a positive size");
    clock_ = std::make_shared<VirtualClock>(SystemClock().wallMillis());
    Clock::setCurrent(clock_);
    // Without a renderer every drawing class keeps its bookkeeping and skips the pixels.
    start(std::make_unique<Graphics>(nullptr, config_.width, config_.height),
          std::make_unique<Audio>(Audio::Mode::Silent));
}

NullApplication::~NullApplication() {
    stop();
    // Leaves alone a clock that someone else has installed since.
    if (Clock::current() == clock_) Clock::reset();
}

float NullApplication::nextDelta() {
    // While framesRun() is 0 the clock keeps its starting time, though the delta is already 1/60
    // s.
    if (framesRun() > 0) clock_->advanceFrame();
    return 1.0f / 60.0f;
}

}  // namespace gdx
