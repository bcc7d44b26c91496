#pragma once
// The null backend: runs the frame loop like the headless one (a virtual clock advancing exactly
// 1/60 s per frame, silent audio, an in-memory clipboard) but has no renderer at all. Draw calls
// are taken, batched and counted, and nothing is rasterised, so a frame costs only what the game
// itself spends: benchmarks set the game's cost apart from the pixels with it. Screenshots and
// frame-buffer reads come back empty. Created and run on one thread, which becomes the render thread.

#include <memory>
#include <string>

#include "gdx/Application.h"

namespace gdx {

class VirtualClock;

class NullApplication final : public Application {
public:
    // Installs the virtual clock as Clock::current() until destroyed. Throws std::runtime_error for
    // a size that is not positive.
    NullApplication(ApplicationListener& listener, ApplicationConfig config);
    ~NullApplication() override;

    ApplicationType getType() const override { return ApplicationType::Headless; }
    std::string getClipboardContents() override { return clipboard_; }
    void setClipboardContents(const std::string& text) override { clipboard_ = text; }

    VirtualClock& getClock() { return *clock_; }

protected:
    void pumpEvents(int64_t) override {}
    float nextDelta() override;
    void present() override {}

private:
    std::shared_ptr<VirtualClock> clock_;
    std::string clipboard_;
};

}  // namespace gdx
