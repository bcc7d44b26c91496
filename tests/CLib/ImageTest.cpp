/*
 * Checks how images come into being from pixel arrays, encoded bytes and resource files, and how
 * their pixels are read back, redrawn and released. Posted factories return an empty image that
 * gains its texture when the fixture runs a frame, while the synchronous ones have it at once. The
 * tests share two samples, a table of ARGB values with their expected reading and a small PNG with
 * its expected pixels. The file and limit tests build their own resource folder and must create it
 * before the screen that reads from it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "CLib/Image.h"
#include "base/DeviceFacts.h"
#include "gdx/Pixmap.h"
#include "gdx/Texture.h"
#include "model/IAction2.h"
#include "support/HeadlessFixture.h"
#include "support/PngBuilder.h"

namespace {

// ARGB values as the terrain and effects write them, and what getRGB reads back.
struct ArgbCase {
    uint32_t argb;
    uint32_t readBack;
};
// The order matters: the two transparent keys come first because a test looks at texture pixels 0
// and 1. Six entries fill the 3 x 2, 2 x 3 and 6 x 1 images made from them.
const ArgbCase kArgbRule[] = {
    {0xFF000001, 0x00FFFFFF},                            // transparent key of the terrain
    {0x00FFFFFF, 0x00FFFFFF},                            // transparent key of the effects
    {0xFF123456, 0xFF123456}, {0x80FF0000, 0xFFFF0000},  // the array's alpha is not used: opaque
    {0x00000000, 0xFF000000},                            // not a key: opaque black
    {0xFF000000, 0xFF000000},
};

std::vector<int32_t> argbPixels() {
    std::vector<int32_t> out;
    for (const ArgbCase& c : kArgbRule) out.push_back(static_cast<int32_t>(c.argb));
    return out;
}

// A 3 x 2 PNG: red, green, blue / transparent, white, half-transparent grey.
std::vector<uint8_t> samplePng() {
    gdx::Pixmap p(3, 2);
    // Blending is off so that the half-transparent pixel is stored as given instead of being mixed
    // with the empty background.
    p.setBlending(gdx::Pixmap::Blending::None);
    // drawPixel takes RGBA, while the expected values below are ARGB: red is 0xFF0000FF here and
    // 0xFFFF0000 there.
    p.drawPixel(0, 0, 0xFF0000FF);
    p.drawPixel(1, 0, 0x00FF00FF);
    p.drawPixel(2, 0, 0x0000FFFF);
    p.drawPixel(0, 1, 0x00000000);
    p.drawPixel(1, 1, 0xFFFFFFFF);
    p.drawPixel(2, 1, 0x80808080);
    return p.encodePng();
}
// The pixels of samplePng() row by row. The fully transparent one reads back as 0x00FFFFFF, not 0,
// and the grey keeps its alpha, unlike values that come from an integer array.
const std::vector<int32_t> kSampleArgb = {
    static_cast<int32_t>(0xFFFF0000), static_cast<int32_t>(0xFF00FF00),
    static_cast<int32_t>(0xFF0000FF), 0x00FFFFFF,
    static_cast<int32_t>(0xFFFFFFFF), static_cast<int32_t>(0x80808080),
};

std::vector<int32_t> readAll(const Image& image) {
    std::vector<int32_t> out(static_cast<size_t>(image.getWidth() * image.getHeight()));
    image.getRGB(out, 0, image.getWidth(), 0, 0, image.getWidth(), image.getHeight());
    return out;
}

class ImageTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture object for each test, so no posted work or texture carries
    // over from one test to another.
    vk2test::HeadlessFixture screen{16, 16};
};

TEST_F(ImageTest, PostedFactoriesGiveTheirTextureAtTheNextFrame) {
    const std::vector<int32_t> argb = argbPixels();
    const std::vector<uint8_t> png = samplePng();
    std::shared_ptr<Image> called;
    auto done = IAction2::of([&](const std::shared_ptr<Image>& image) {
        EXPECT_EQ(image->getWidth(), 3);  // complete when handed over
        called = image;
    });

    struct Case {
        const char* name;
        std::shared_ptr<Image> image;
        int w, h;
        // An empty list means that only the size is compared.
        std::vector<int32_t> pixels;
    };
    std::vector<Case> cases;
    cases.push_back({"argb", Image::createImage(argb, 3, 2), 3, 2, {}});
    // Sides of 2 x 3 instead of 3 x 2 would expose a swap of width and height.
    cases.push_back({"rgb", Image::createRGBImage(argb, 2, 3, false), 2, 3, {}});
    cases.push_back({"bytes with key", Image::createImage(png, 0, static_cast<int32_t>(png.size()), "k"), 3,
                     2, kSampleArgb});
    cases.push_back({"bytes to save", Image::createImage(png, 0, static_cast<int32_t>(png.size()), "/p", "n"),
                     3, 2, kSampleArgb});
    cases.push_back({"bytes with callback",
                     Image::createImage(png, 0, static_cast<int32_t>(png.size()), done), 3, 2, kSampleArgb});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.image, nullptr);
        // Before the frame runs, the image exists but has no size or texture, so callers must not
        // lay anything out by its width yet.
        EXPECT_EQ(c.image->getWidth(), 0);
        EXPECT_EQ(c.image->getHeight(), 0);
        EXPECT_EQ(c.image->texture, nullptr);
    }
    EXPECT_EQ(called, nullptr);

    screen.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.image->texture, nullptr);
        EXPECT_EQ(c.image->getWidth(), c.w);
        EXPECT_EQ(c.image->_getHeight(), c.h);
        if (!c.pixels.empty()) {
            EXPECT_EQ(readAll(*c.image), c.pixels);
        }
    }
    // The callback receives the same object the factory returned. The case with the callback must
    // stay last in the list for this comparison.
    EXPECT_EQ(called, cases.back().image);
}

TEST_F(ImageTest, ArgbPixelsBecomeOpaqueExceptTheTwoTransparentKeys) {
    const std::vector<int32_t> argb = argbPixels();
    // This factory makes its texture during the call, so no frame is run before reading the
    // pixels.
    auto image = Image::createImageNotRunable(argb, 6, 1);
    ASSERT_NE(image->texture, nullptr);
    const std::vector<int32_t> back = readAll(*image);
    for (size_t i = 0; i < std::size(kArgbRule); ++i)
        EXPECT_EQ(static_cast<uint32_t>(back[i]), kArgbRule[i].readBack) << std::hex << kArgbRule[i].argb;
    // Transparent pixels are transparent in the texture itself.
    EXPECT_EQ(image->texture->getTextureData().getPixel(0, 0), 0u);
    EXPECT_EQ(image->texture->getTextureData().getPixel(1, 0), 0u);
}

TEST_F(ImageTest, ShortPixelArraysAreRefused) {
    const std::vector<int32_t> four(4, 0x123456);
    // 3 x 2 needs six pixels and only four are given.
    EXPECT_THROW(Image::createImageNotRunable(four, 3, 2), std::invalid_argument);
    // The posting factory also refuses during the call, so the caller gets the exception and not a
    // later frame.
    EXPECT_THROW(Image::createImage(four, 5, 1), std::invalid_argument);
    // -1 x 2 gives -2 pixels, which a plain comparison with the array's length would let through.
    EXPECT_THROW(Image::createImageNotRunable(four, -1, 2), std::invalid_argument);
}

TEST_F(ImageTest, SynchronousBytesFactoryMakesTheTextureAtOnceOrNoneOnBadData) {
    // Two stray bytes before the PNG and one after it show that the factory honours offset and
    // length.
    std::vector<uint8_t> framed = {9, 9};
    const std::vector<uint8_t> png = samplePng();
    framed.insert(framed.end(), png.begin(), png.end());
    framed.push_back(9);

    auto image = Image::createImage(framed, 2, static_cast<int32_t>(png.size()), true);
    ASSERT_NE(image->texture, nullptr);
    EXPECT_EQ(readAll(*image), kSampleArgb);

    struct Bad {
        std::vector<uint8_t> bytes;
        int32_t offset, length;
    };
    // In turn: bytes that are no PNG, a PNG cut off inside its header chunk, a range that ends
    // four bytes past the data, and a negative offset.
    for (const Bad& bad : {Bad{{1, 2, 3, 4}, 0, 4}, Bad{png, 0, 20},
                           Bad{png, 4, static_cast<int32_t>(png.size())}, Bad{png, -1, 3}}) {
        auto none = Image::createImage(bad.bytes, bad.offset, bad.length, false);
        // This factory answers bad data with an empty image; the keyed ones in the next test
        // answer with a null pointer.
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->texture, nullptr);
        EXPECT_EQ(none->getWidth(), 0);
    }
}

TEST_F(ImageTest, CorruptBytesGiveNoImageOrNoCallback) {
    // Begins like a PNG signature but departs from it at the fifth byte.
    const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    EXPECT_EQ(Image::createImage(junk, 0, 8, "icon"), nullptr);
    EXPECT_EQ(Image::createImage(junk, 4, 8, std::string("icon")), nullptr);  // range past the end

    bool called = false;
    auto posted =
        Image::createImage(junk, 0, 8, IAction2::of([&](const std::shared_ptr<Image>&) { called = true; }));
    // Two frames are run so that a callback arriving one frame late would be noticed too.
    screen.frame();
    screen.frame();
    EXPECT_FALSE(called);
    EXPECT_EQ(posted->texture, nullptr);
}

TEST_F(ImageTest, GetRGBReadsARectangleAndNeverWritesPastTheCallersArray) {
    const std::vector<uint8_t> png = samplePng();
    auto image = Image::createImage(png, 0, static_cast<int32_t>(png.size()), true);
    const int32_t sentinel = 0x5A5A5A5A;

    std::vector<int32_t> inner(2, sentinel);
    // The lower pixel is expected at index 1 although the scan length is 3, so the rows of the
    // rectangle are stored without gaps.
    image->getRGB(inner, 0, 3, 1, 0, 1, 2);  // the middle column
    EXPECT_EQ(inner, (std::vector<int32_t>{kSampleArgb[1], kSampleArgb[4]}));

    std::vector<int32_t> shorter(2, sentinel);
    // Six pixels are asked for but the array holds two: the first two are written, the rest
    // dropped, and the array does not grow.
    image->getRGB(shorter, 0, 3, 0, 0, 3, 2);
    EXPECT_EQ(shorter, (std::vector<int32_t>{kSampleArgb[0], kSampleArgb[1]}));

    std::vector<int32_t> longer(8, sentinel);
    // The last two of eight entries must keep the sentinel, which shows that nothing is written
    // after the sixth pixel.
    image->getRGB(longer, 0, 3, 0, 0, 3, 2);
    EXPECT_EQ(std::vector<int32_t>(longer.begin(), longer.begin() + 6), kSampleArgb);
    EXPECT_EQ(longer[6], sentinel);
    EXPECT_EQ(longer[7], sentinel);

    // Outside the image reads as transparent.
    std::vector<int32_t> outside(2, sentinel);
    // The rectangle starts in the last column and is two wide, so its second pixel lies outside
    // the image.
    image->getRGB(outside, 0, 2, 2, 1, 2, 1);
    EXPECT_EQ(outside, (std::vector<int32_t>{kSampleArgb[5], 0x00FFFFFF}));

    Image empty;
    try {
        empty.getRGB(inner, 0, 1, 0, 0, 1, 1);
        FAIL() << "getRGB without texture must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "texture Image getRGB is NULL-----------.");
    }
}

TEST_F(ImageTest, UpdateTextureRedrawsAndDisposeLaterWaitsForTheNextFrame) {
    auto image = Image::createImageNotRunable({0x111111, 0x222222}, 2, 1);
    // The same rules hold as for new images: 0x333333 becomes opaque, and the key makes the second
    // pixel transparent. That pixel was opaque before, so the update must replace it and not blend
    // over it.
    Image::updateTexture(*image->texture, {0x333333, static_cast<int32_t>(0xFF000001)}, 2, 1);
    EXPECT_EQ(readAll(*image), (std::vector<int32_t>{static_cast<int32_t>(0xFF333333), 0x00FFFFFF}));

    // A null texture must be accepted without failing.
    Image::disposeLater(nullptr);
    Image::disposeLater(image->texture);
    // The texture has to stay usable until the next frame, as something may still draw it in this
    // one.
    EXPECT_FALSE(image->texture->isDisposed());
    screen.frame();
    EXPECT_TRUE(image->texture->isDisposed());
}

TEST(ImageFileTest, ResourceImagesLoadFromTheResourceFolder) {
    // A random suffix keeps test runs that share the temporary folder apart.
    std::random_device random;
    const auto res = std::filesystem::temp_directory_path() / ("vk2-image-res-" + std::to_string(random()));
    std::filesystem::create_directories(res / "res" / "gui");
    gdx::Pixmap::decodePng(samplePng()).writePng(res / "res" / "gui" / "sample.png");
    {
        // The enclosing block destroys the screen before the folder it reads from is deleted.
        gdx::ApplicationConfig config;
        config.resDir = res;
        vk2test::HeadlessFixture screen(8, 8, config);
        base::DeviceFacts::kind = base::DeviceFacts::IOS;  // as the launcher sets it

        // The path is looked up beneath the "res" folder inside resDir, which is why the sample
        // was written to res/gui.
        auto image = Image::createImage("/gui/sample.png");
        auto missing = Image::createImage("/gui/none.png");
        std::shared_ptr<Image> called;
        Image::createImage("/gui/sample.png",
                           IAction2::of([&](const std::shared_ptr<Image>& i) { called = i; }));
        bool calledForMissing = false;
        Image::createImage("/gui/none.png",
                           IAction2::of([&](const std::shared_ptr<Image>&) { calledForMissing = true; }));
        EXPECT_EQ(image->getWidth(), 0);
        EXPECT_EQ(called, nullptr);

        screen.frame();
        EXPECT_EQ(image->getWidth(), 3);
        EXPECT_EQ(readAll(*image), kSampleArgb);
        ASSERT_NE(called, nullptr);
        EXPECT_EQ(called->getHeight(), 2);
        // A missing file leaves the returned image without a texture, and its callback is not
        // called.
        EXPECT_EQ(missing->texture, nullptr);
        EXPECT_FALSE(calledForMissing);
    }
    std::filesystem::remove_all(res);
}

}  // namespace

namespace {

// Pictures among the resources that cannot be used: one whose header claims 8000 x 8000 pixels and
// one that is no PNG at all. Each is refused (before any pixel is allocated for the large one) and
// logged once, with its name and the reason, however often it is asked for; so is an oversized
// picture from the server.
TEST(ImageLimitTest, UnusablePicturesAreRefusedAndLoggedOnceWithNameAndReason) {
    const auto resRoot = std::filesystem::temp_directory_path() / ("vk2-res-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(resRoot / "res");
    const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a picture is loaded.
        std::ofstream(resRoot / "res" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("huge.png", vk2test::pngClaiming(8000, 8000));
    write("broken.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    gdx::ApplicationConfig config;
    config.resDir = resRoot;
    vk2test::HeadlessFixture screen{16, 16, config};

    ::testing::internal::CaptureStdout();
    // The capture begins after the fixture is built, so anything printed during its setup stays
    // out of the counts.
    std::vector<std::shared_ptr<Image>> asked;
    // Each round runs a frame, so both files are really tried again and a repeated warning would
    // show up in the log.
    for (int again = 0; again < 3; ++again) {
        asked.push_back(Image::createImage(std::string("/huge.png")));
        asked.push_back(Image::createImage(std::string("/broken.png")));
        screen.frame();
    }
    const auto fromServer = vk2test::pngClaiming(8000, 8000);
    // Asked for twice as well; the refusal comes at once as a null pointer, and the key "clan 7"
    // serves as the name in the log.
    EXPECT_EQ(Image::createImage(fromServer, 0, static_cast<int32_t>(fromServer.size()), "clan 7"), nullptr);
    EXPECT_EQ(Image::createImage(fromServer, 0, static_cast<int32_t>(fromServer.size()), "clan 7"), nullptr);
    const std::string log = ::testing::internal::GetCapturedStdout();
    std::filesystem::remove_all(resRoot);

    for (const auto& image : asked) EXPECT_EQ(image->texture, nullptr);
    const auto count = [&](const std::string& part) {
        size_t n = 0;
        // Continues one character after each match, so every occurrence is counted.
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("huge.png"), 1u) << log;
    EXPECT_EQ(count("broken.png"), 1u) << log;
    EXPECT_EQ(count("clan 7"), 1u) << log;
    // Two lines are expected, one for huge.png and one for clan 7: 64000000 pixels against a limit
    // of 1048576, which is 1024 x 1024.
    EXPECT_EQ(count("8000 x 8000 pixels, above the 1048576"), 2u) << log;
    EXPECT_EQ(count("not a PNG image"), 1u) << log;
}

}  // namespace
