/*
 * Plants a file in a temporary storage root and checks that a slash-led name is opened from
 * res/res, and that a missing one throws gdx::FileError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "CLib/LibSysTem.h"
#include "codec/DataInputStream.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "support/TempStorage.h"

namespace fs = std::filesystem;

TEST(LibSysTemTest, ReadsResourceFilesUnderRes) {
    const vk2test::TempStorage storage("libsystem");
    fs::create_directories(storage.root() / "res" / "res");
    std::ofstream(storage.root() / "res" / "res" / "agent.txt") << "\x01\x02";

    codec::DataInputStream in(LibSysTem::getResourceAsStream("/agent.txt"));
    // Bytes 01 02 are read high byte first, giving 0x0102.
    EXPECT_EQ(in.readShort(), 0x0102);
    EXPECT_THROW(LibSysTem::getResourceAsStream("/missing.txt"), gdx::FileError);
}
