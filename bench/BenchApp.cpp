/*
 * Builds the configuration a benchmark hands to its application before the first step, and the
 * read-back it calls after a timed step.
 */
#include "BenchApp.h"

#include <benchmark/benchmark.h>

#include <filesystem>

#include "gdx/Pixmap.h"
#include "gdx/ScreenUtils.h"

namespace benchapp {

gdx::ApplicationConfig config(const char* name, int width, int height) {
    gdx::ApplicationConfig config;
    config.width = width;
    config.height = height;
    config.fitToDesktop = false;
#ifdef VK2_DEFAULT_RES_DIR
    // Without the macro, resDir keeps the default from ApplicationConfig.
    config.resDir = VK2_DEFAULT_RES_DIR;
#endif
    config.dataDir = std::filesystem::temp_directory_path() / "vk2-bench" / name;
    return config;
}

void finishFrame() {
    // DoNotOptimize counts the unused result as needed, so the compiler cannot discard it.
    benchmark::DoNotOptimize(gdx::ScreenUtils::getFrameBufferPixmap(0, 0, 1, 1));
}

}  // namespace benchapp
