/*
 * Writes different contents to the agent file and checks that constructing a GetString loads valid
 * UTF-8 text into the static string, and leaves that string empty otherwise.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "model/GetString.h"
#include "support/TempStorage.h"

namespace fs = std::filesystem;

TEST(GetStringTest, ReadsTheAgentTextOrLeavesItEmpty) {
    const vk2test::TempStorage storage("getstring");
    const fs::path res = storage.root() / "res" / "res";
    fs::create_directories(res);

    struct Case {
        bool present;
        std::string content, text;
    } cases[] = {
        {true, "đại lý 7", "đại lý 7"},
        {true, "", ""},
        {true, "\xC3", ""},  // not UTF-8
        {false, "", ""},
    };
    for (const auto& c : cases) {
        fs::remove(res / "agent.txt");
        if (c.present) std::ofstream(res / "agent.txt", std::ios::binary) << c.content;
        // The old value shows that a missing or invalid file clears the string instead of leaving
        // it alone.
        GetString::strdata = "stale";
        GetString reader;
        EXPECT_EQ(GetString::strdata, c.text) << c.content;
    }
}
