/*
 * Runs a headless application for a test, one frame per call, with its files in a new temporary
 * folder. The application calls back into listener_, which forwards to the function frame() put
 * there for that single step.
 */
#include "support/HeadlessFixture.h"

#include <cstdlib>
#include <random>
#include <string>

#include "gdx/ScreenUtils.h"

namespace vk2test {

namespace {

std::filesystem::path freshDataDir() {
    std::random_device random;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vk2-headless-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

HeadlessFixture::HeadlessFixture(int width, int height, gdx::ApplicationConfig config)
    : dataDir_(freshDataDir()) {
    config.width = width;
    config.height = height;
    // A folder chosen by the caller is used as it is and is not removed afterwards; the destructor
    // deletes only dataDir_.
    if (config.dataDir.empty()) config.dataDir = dataDir_;
    if (config.resDir.empty()) {
        const char* res = std::getenv("VK2_RES_DIR");
        config.resDir = res ? res : "res";
    }
    app_ = std::make_unique<gdx::HeadlessApplication>(listener_, std::move(config));
}

HeadlessFixture::~HeadlessFixture() {
    // The application goes first, while its listener and data folder still exist.
    app_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

bool HeadlessFixture::frame(const std::function<void()>& draw) {
    listener_.draw = draw;
    const bool more = app_->step();
    // Cleared so that a later step cannot run a function whose captured locals are gone.
    listener_.draw = nullptr;
    return more;
}

gdx::Pixmap HeadlessFixture::capture() const {
    return gdx::ScreenUtils::getFrameBufferPixmap();
}

}  // namespace vk2test
