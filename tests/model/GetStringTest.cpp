#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "model/GetString.h"

namespace fs = std::filesystem;

TEST(GetStringTest, ReadsTheAgentTextOrLeavesItEmpty) {
    const fs::path root = fs::temp_directory_path() / "getstring-test";
    fs::remove_all(root);
    fs::create_directories(root / "res");
    gdx::Files files(root, root / "local", root / "external");
    gdx::Gdx::files = &files;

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
        fs::remove(root / "res" / "agent.txt");
        if (c.present) std::ofstream(root / "res" / "agent.txt", std::ios::binary) << c.content;
        GetString::strdata = "stale";
        GetString reader;
        EXPECT_EQ(GetString::strdata, c.text) << c.content;
    }
    gdx::Gdx::files = nullptr;
    fs::remove_all(root);
}
