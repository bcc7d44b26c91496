// The window's timed choice of renderer: the faster candidate wins, the choice is kept in the data
// folder for its driver, and a file for another driver, naming an unknown renderer or damaged is
// not taken (the window times again).

#include <gtest/gtest.h>

#include <string>

#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "gdx/RendererChoice.h"
#include "support/TempStorage.h"

using namespace gdx;

namespace {

constexpr const char* kDriver = "llvmpipe (LLVM 15.0.6, 256 bits) / 4.5 (Compatibility Profile) Mesa 22.3.6";

}  // namespace

TEST(RendererChoiceTest, TheFasterCandidateWinsAndSoftwareOnATie) {
    struct Case {
        double acceleratedMs, softwareMs;
        const char* expected;
    };
    const Case cases[] = {{12.0, 8.5, "software"}, {6.0, 8.5, "opengl"}, {7.0, 7.0, "software"}};
    for (const Case& c : cases)
        EXPECT_EQ(RendererChoice::decide(kDriver, "opengl", c.acceleratedMs, c.softwareMs).renderer,
                  c.expected)
            << c.acceleratedMs << " against " << c.softwareMs;
}

TEST(RendererChoiceTest, KeptChoiceIsTakenOnlyForItsDriverAndCandidates) {
    vk2test::TempStorage storage("vk2-renderer-choice");
    const FileHandle file = Gdx::files->local("renderer.txt");
    EXPECT_FALSE(RendererChoice::load(file, kDriver, "opengl")) << "nothing kept yet";

    const RendererChoice made = RendererChoice::decide(kDriver, "opengl", 5.25, 9.5);
    ASSERT_TRUE(made.save(file));
    const auto again = RendererChoice::load(file, kDriver, "opengl");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->renderer, "opengl");
    EXPECT_EQ(again->driver, kDriver);
    EXPECT_DOUBLE_EQ(again->acceleratedMs, 5.25);
    EXPECT_DOUBLE_EQ(again->softwareMs, 9.5);

    EXPECT_FALSE(RendererChoice::load(file, "llvmpipe (LLVM 16.0.0, 256 bits) / 4.5 Mesa 23.0", "opengl"))
        << "another driver";
    EXPECT_FALSE(RendererChoice::load(file, kDriver, "opengles2")) << "another accelerated renderer";

    struct Damaged {
        const char* what;
        std::string text;
    };
    const Damaged damaged[] = {
        {"an unknown renderer",
         std::string("driver=") + kDriver + "\naccelerated=opengl\nrenderer=direct3d\n"},
        {"no renderer", std::string("driver=") + kDriver + "\naccelerated=opengl\n"},
        {"cut short", "driver=llvm"},
        {"not text", std::string("\0\xff\x01=", 4)},
    };
    for (const Damaged& d : damaged) {
        file.writeString(d.text);
        EXPECT_FALSE(RendererChoice::load(file, kDriver, "opengl")) << d.what;
    }
}

TEST(RendererChoiceTest, ALineBreakInTheDriverNameStaysOnItsLine) {
    vk2test::TempStorage storage("vk2-renderer-choice");
    const FileHandle file = Gdx::files->local("renderer.txt");
    const std::string driver = "llvmpipe\nrenderer=direct3d";
    ASSERT_TRUE(RendererChoice::decide(driver, "opengl", 9, 4).save(file));
    const auto kept = RendererChoice::load(file, driver, "opengl");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->renderer, "software");
}
