// The window's timed choice of renderer: the faster candidate wins, the choice is kept in the data
// folder under its key, and a file for another key, kept before keys were (no key), naming an
// unknown renderer or damaged is not taken (the window times again).

#include <gtest/gtest.h>

#include <string>

#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "gdx/RendererChoice.h"
#include "support/TempStorage.h"

using namespace gdx;

namespace {

// Spaces, slashes, commas and brackets in the name have to survive being written to the kept file
// and read back.
constexpr const char* kDriver = "llvmpipe (LLVM 15.0.6, 256 bits) / 4.5 (Compatibility Profile) Mesa 22.3.6";
constexpr const char* kKey = "3f1c0a5e9b7d2468";

}  // namespace

TEST(RendererChoiceTest, TheFasterCandidateWinsAndSoftwareOnATie) {
    struct Case {
        double acceleratedMs, softwareMs;
        const char* expected;
    };
    // The times are milliseconds, so the lower one wins. The accelerated renderer must be strictly
    // faster: 7.0 against 7.0 goes to software.
    const Case cases[] = {{12.0, 8.5, "software"}, {6.0, 8.5, "opengl"}, {7.0, 7.0, "software"}};
    for (const Case& c : cases)
        EXPECT_EQ(RendererChoice::decide(kKey, kDriver, "opengl", c.acceleratedMs, c.softwareMs).renderer,
                  c.expected)
            << c.acceleratedMs << " against " << c.softwareMs;
}

TEST(RendererChoiceTest, KeptChoiceIsTakenOnlyForItsKeyAndCandidates) {
    vk2test::TempStorage storage("vk2-renderer-choice");
    const FileHandle file = Gdx::files->local("renderer.txt");
    // A file that does not exist gives an empty result, the same answer as a file that is not
    // accepted.
    EXPECT_FALSE(RendererChoice::load(file, kKey)) << "nothing kept yet";

    // 5.25 and 9.5 are exact in binary and short in decimal, so they can come back from the text
    // file without rounding.
    const RendererChoice made = RendererChoice::decide(kKey, kDriver, "opengl", 5.25, 9.5);
    ASSERT_TRUE(made.save(file));
    const auto again = RendererChoice::load(file, kKey);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->renderer, "opengl");
    EXPECT_EQ(again->accelerated, "opengl");
    EXPECT_EQ(again->key, kKey);
    // load() checks the key but is not told the driver. Whether the timing was made on the present
    // driver is a separate question that the caller puts to timedOn().
    EXPECT_TRUE(again->timedOn(kDriver));
    EXPECT_FALSE(again->timedOn("llvmpipe (LLVM 16.0.0, 256 bits) / 4.5 Mesa 23.0"));
    EXPECT_DOUBLE_EQ(again->acceleratedMs, 5.25);
    EXPECT_DOUBLE_EQ(again->softwareMs, 9.5);
    // The file is still the good one saved above, so the key alone causes these two refusals.
    EXPECT_FALSE(RendererChoice::load(file, "0000000000000000")) << "another key";
    EXPECT_FALSE(RendererChoice::load(file, "")) << "no key";

    struct Damaged {
        const char* what;
        std::string text;
    };
    // Carries the right key and driver, so the rows built on it can be refused only for their
    // renderer lines.
    const std::string keyed = std::string("key=") + kKey + "\ndriver=" + kDriver + "\n";
    // The last row gives its length because its text starts with a NUL byte, where a plain C
    // string would end. "cut short" stops in the middle of the key, so it neither matches nor
    // names a renderer.
    const Damaged damaged[] = {
        {"kept before keys were",
         std::string("driver=") + kDriver +
             "\naccelerated=opengl\nrenderer=software\naccelerated_ms=8.1\nsoftware_ms=2.2\n"},
        {"an unknown renderer", keyed + "accelerated=opengl\nrenderer=direct3d\n"},
        {"not a GL renderer", keyed + "accelerated=direct3d\nrenderer=direct3d\n"},
        {"no renderer", keyed + "accelerated=opengl\n"},
        {"cut short", "key=3f1c"},
        {"not text", std::string("\0\xff\x01=", 4)},
    };
    for (const Damaged& d : damaged) {
        file.writeString(d.text);
        EXPECT_FALSE(RendererChoice::load(file, kKey)) << d.what;
    }
}

TEST(RendererChoiceTest, ALineBreakInTheDriverNameStaysOnItsLine) {
    vk2test::TempStorage storage("vk2-renderer-choice");
    const FileHandle file = Gdx::files->local("renderer.txt");
    // Written as it is, this name would put a second line into the file that reads like a renderer
    // entry, and an unknown one at that.
    const std::string driver = "llvmpipe\nrenderer=direct3d";
    ASSERT_TRUE(RendererChoice::decide(kKey, driver, "opengl", 9, 4).save(file));
    const auto kept = RendererChoice::load(file, kKey);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->renderer, "software");
    // The name is passed with its line break, so timedOn() must still match it with whatever form
    // was kept.
    EXPECT_TRUE(kept->timedOn(driver));
}
