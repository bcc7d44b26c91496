#pragma once
// A fresh folder for one test holding the three file roots ("res", "local", "external"), installed
// as the platform's files while it lives and removed with everything in it afterwards.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gdx/Files.h"
#include "gdx/Gdx.h"

namespace vk2test {

class TempStorage {
public:
    // The folder is named by `prefix`, the running test's name and the process (the same test may
    // run in another build's process at the same time).
    explicit TempStorage(const std::string& prefix)
        : root_(std::filesystem::temp_directory_path() /
                (prefix + "-" + testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                 std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "res");
        files_ = std::make_unique<gdx::Files>(root_ / "res", root_ / "local", root_ / "external");
        gdx::Gdx::files = files_.get();
    }
    ~TempStorage() {
        if (gdx::Gdx::files == files_.get()) gdx::Gdx::files = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempStorage(const TempStorage&) = delete;
    TempStorage& operator=(const TempStorage&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::unique_ptr<gdx::Files> files_;
};

}  // namespace vk2test
