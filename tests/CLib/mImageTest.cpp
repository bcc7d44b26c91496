/*
 * Exercises the image handle and its factories against a real temporary resource folder and a
 * headless screen. Loading from a path, from an int pixel array or through the callback forms
 * finishes during the next frame, so these tests create the handle, check that it is still blank,
 * run one frame and then read the size or pixels. The byte-array forms that take a name or a flag
 * give their result at once. Undecodable bytes show up as a missing image or a missing texture,
 * depending on the overload.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

#include "CLib/Image.h"
#include "CLib/mImage.h"
#include "base/DeviceFacts.h"
#include "gdx/Pixmap.h"
#include "model/IAction2.h"
#include "support/HeadlessFixture.h"

namespace {

TEST(mImageTest, ImgNamesAreReadAsPng) {
    struct Case {
        const char* path;
        const char* read;
    };
    // The replacement is plain text substitution rather than an extension check: ".img" changes
    // inside a folder name and at the start of a longer suffix too, so "/a.img/b.img" changes
    // twice and "/gui/logo.imgx" ends in ".pngx".
    const Case cases[] = {
        {"/gui/logo.img", "/gui/logo.png"},
        {"/gui/logo.png", "/gui/logo.png"},
        {"/a.img/b.img", "/a.png/b.png"},
        {"/gui/logo.imgx", "/gui/logo.pngx"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(mImage::pngPath(c.path), c.read) << c.path;
}

class mImageFileTest : public ::testing::Test {
protected:
    mImageFileTest()
        : res_(std::filesystem::temp_directory_path() / ("vk2-mimage-" + std::to_string(seed()))) {
        // Paths given to the factories resolve below a "res" folder inside the configured resource
        // folder, so "/item/gem.img" is served by res/item/gem.png here.
        std::filesystem::create_directories(res_ / "res" / "item");
        gdx::Pixmap pixel(2, 1);
        pixel.setColor(0x336699FF);
        pixel.fill();
        pixel.writePng(res_ / "res" / "item" / "gem.png");
        png_ = pixel.encodePng();
        gdx::ApplicationConfig config;
        config.resDir = res_;
        screen_ = std::make_unique<vk2test::HeadlessFixture>(8, 8, config);
        base::DeviceFacts::kind = base::DeviceFacts::IOS;  // as the launcher sets it
    }
    ~mImageFileTest() override {
        // The screen goes first because it was configured with this folder; the files are deleted
        // once nothing is running on them.
        screen_.reset();
        std::filesystem::remove_all(res_);
    }
    static unsigned seed() { return std::random_device()(); }

    std::filesystem::path res_;
    std::vector<uint8_t> png_;
    std::unique_ptr<vk2test::HeadlessFixture> screen_;
};

TEST_F(mImageFileTest, PathFactoriesWrapAnImageThatArrivesNextFrame) {
    auto handle = mImage::createImage("/item/gem.img");
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle->image, nullptr);
    EXPECT_EQ(handle->image->getWidth(), 0);

    std::shared_ptr<Image> called;
    mImage::createImage("/item/gem.img", IAction2::of([&](const std::shared_ptr<Image>& i) { called = i; }));
    screen_->frame();
    EXPECT_EQ(handle->image->getWidth(), 2);
    ASSERT_NE(called, nullptr);
    std::vector<int32_t> out(2);
    // The pixmap colour was RGBA, 0x336699FF, while getRGB answers ARGB, so the opaque alpha moves
    // to the front: 0xFF336699.
    handle->getRGB(out, 0, 2, 0, 0, 2, 1);
    EXPECT_EQ(out,
              (std::vector<int32_t>{static_cast<int32_t>(0xFF336699), static_cast<int32_t>(0xFF336699)}));
}

TEST_F(mImageFileTest, ByteAndPixelFactoriesHoldTheImageOrNothing) {
    const auto n = static_cast<int32_t>(png_.size());
    const std::vector<uint8_t> junk = {1, 2, 3};

    EXPECT_NE(mImage::createImage(png_, 0, n, "gem")->image, nullptr);
    // Failure looks different per overload: with a name the handle holds no image, with the flag
    // it holds an image whose texture is null.
    EXPECT_EQ(mImage::createImage(junk, 0, 3, "gem")->image, nullptr);
    EXPECT_NE(mImage::createImage(png_, 0, n, true)->image->texture, nullptr);
    EXPECT_EQ(mImage::createImage(junk, 0, 3, true)->image->texture, nullptr);
    EXPECT_NE(mImage::createImageNotRunable({1, 2}, 2, 1)->image->texture, nullptr);

    auto later = mImage::createImage(std::vector<int32_t>{1, 2, 3}, 3, 1);
    auto saved = mImage::createImage(png_, 0, n, "/item/", "gem");
    // A null callback must be accepted; the image still arrives with the next frame.
    auto withCallback = mImage::createImage(png_, 0, n, std::shared_ptr<IAction2>());
    EXPECT_EQ(later->image->texture, nullptr);
    screen_->frame();
    EXPECT_EQ(later->image->getWidth(), 3);
    EXPECT_EQ(saved->image->getWidth(), 2);
    EXPECT_EQ(withCallback->image->getWidth(), 2);
}

TEST(mImageTest, GetRGBWithoutImageFails) {
    mImage handle;
    std::vector<int32_t> out(1);
    EXPECT_THROW(handle.getRGB(out, 0, 1, 0, 0, 1, 1), std::runtime_error);
}

}  // namespace
