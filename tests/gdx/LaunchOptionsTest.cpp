/*
 * Runs argument lists through LaunchOptions::parse and compares the fields that come out, then
 * follows the defaults on into an ApplicationConfig through toConfig. A second table holds lists
 * that must end in a LaunchOptionsError. The tests create no window or fixture and share no state.
 */
#include <gtest/gtest.h>

#include "gdx/LaunchOptions.h"

using namespace gdx;

TEST(LaunchOptionsTest, ParsesTheCommandLine) {
    const LaunchOptions o = LaunchOptions::parse({"--headless", "--frames", "10", "--screenshot", "out.png",
                                                  "--screenshot-every", "5", "--script", "s.txt",
                                                  "--data-dir", "d", "--res-dir", "r", "--size", "360x640",
                                                  "--realtime", "--verbose"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.screenshotEvery, 5);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.resDir, "r");
    EXPECT_EQ(o.width, 360);
    EXPECT_EQ(o.height, 640);
    EXPECT_TRUE(o.sizeGiven);
    EXPECT_TRUE(o.realtime);
    EXPECT_TRUE(o.verbose);
    EXPECT_TRUE(LaunchOptions::parse({"--help"}).help);

    const LaunchOptions defaults = LaunchOptions::parse(std::vector<std::string>{});
    EXPECT_FALSE(defaults.headless);
    EXPECT_FALSE(defaults.verbose);
    EXPECT_EQ(defaults.width, 720);
    EXPECT_EQ(defaults.height, 1280);
    // With no --res-dir given, the directory passed to toConfig becomes the config's resDir.
    // maxFrames stays 0 when --frames is absent, while an explicit "--frames 0" is refused below.
    const ApplicationConfig config = defaults.toConfig("/res");
    EXPECT_EQ(config.resDir, "/res");
    EXPECT_TRUE(config.fitToDesktop);
    EXPECT_EQ(config.maxFrames, 0);
    EXPECT_FALSE(config.realtime);

    // The window runs a script too, on the wall clock it always keeps.
    const LaunchOptions window = LaunchOptions::parse({"--script", "s.txt", "--realtime"});
    EXPECT_FALSE(window.headless);
    EXPECT_EQ(window.script, "s.txt");
}

TEST(LaunchOptionsTest, RejectsBadCommandLines) {
    // The rows cover a missing value, a count of zero, a word for a number, a size lacking its
    // second part, a zero or oversized width, an unknown switch, and a screenshot interval given
    // on its own.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},      {"--frames", "0"},           {"--frames", "ten"},
        {"--size", "720"}, {"--size", "0x10"},          {"--size", "99999x10"},
        {"--bogus"},       {"--screenshot-every", "3"},
    };
    for (const auto& args : bad) EXPECT_THROW(LaunchOptions::parse(args), LaunchOptionsError) << args[0];
}
