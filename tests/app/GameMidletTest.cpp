#include <gtest/gtest.h>

#include "app/GameMidlet.h"

namespace {

TEST(GameMidletTest, ProviderTextIsASmallSignedNumberAndNothingElse) {
    struct Case {
        const char* text;
        int provider;
    } cases[] = {
        {"5", 5},   {"-128", -128}, {"127", 127}, {"+3", 3}, {"0", 0},   {"128", 0},
        {"5\n", 0}, {" 5", 0},      {"", 0},      {"x", 0},  {"+-5", 0}, {"-", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GameMidlet::parseProvider(c.text), c.provider) << c.text;
}

TEST(GameMidletTest, SavedServerAppliesOnlyWhenHostAndPortParse) {
    struct Case {
        const char* text;
        bool applied;
        const char* host;
        int port;
    } cases[] = {
        {"game.example:9000", true, "game.example", 9000},
        {"other:x", false, "game.example", 9000},  // never the new host on the old port
        {"nohost", false, "game.example", 9000},
        {":8122", false, "game.example", 9000},
        {"h:70000", false, "game.example", 9000},
        {"h:8122", true, "h", 8122},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameMidlet::applySavedServer(c.text), c.applied) << c.text;
        EXPECT_EQ(GameMidlet::IP, c.host) << c.text;
        EXPECT_EQ(GameMidlet::PORT, c.port) << c.text;
    }
}

}  // namespace
