#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "CLib/LibSysTem.h"
#include "codec/DataInputStream.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"

namespace fs = std::filesystem;

TEST(LibSysTemTest, ReadsResourceFilesUnderRes) {
    const fs::path root = fs::temp_directory_path() / "libsystem-test";
    fs::remove_all(root);
    fs::create_directories(root / "res");
    std::ofstream(root / "res" / "agent.txt") << "\x01\x02";
    gdx::Files files(root, root / "local", root / "external");
    gdx::Gdx::files = &files;

    codec::DataInputStream in(LibSysTem::getResourceAsStream("/agent.txt"));
    EXPECT_EQ(in.readShort(), 0x0102);
    EXPECT_THROW(LibSysTem::getResourceAsStream("/missing.txt"), gdx::FileError);

    gdx::Gdx::files = nullptr;
    fs::remove_all(root);
}
