/*
 * Checks the pack format from both ends: PackWriter builds the bytes and FilePack reads them back,
 * from memory or from a resource path. A pack is a count byte, an index of names and data lengths,
 * then the data block, with names and data scrambled. A damaged or absent pack gives an object
 * with no entries rather than an exception, so callers have to ask isLoaded(). Looking up a
 * missing name gives null from loadImage() but throws from loadFile().
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "model/FilePack.h"
#include "model/FilePackFormat.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Three entries, the first name twice, one name outside ASCII.
std::vector<uint8_t> samplePack() {
    vk2pack::PackWriter w;
    w.add("a.png", bytesOf("first"));
    w.add("ảnh.png", bytesOf("second entry"));
    w.add("a.png", bytesOf("shadowed"));
    return w.bytes();
}

}  // namespace

TEST(FilePackTest, RoundTripKeepsNamesOrderAndData) {
    FilePack pack(samplePack());
    ASSERT_TRUE(pack.isLoaded());
    EXPECT_EQ(pack.nFile, 3);
    EXPECT_EQ(pack.lenght(), 3);
    EXPECT_EQ(pack.fname, (std::vector<std::string>{"a.png", "ảnh.png", "a.png"}));
    // Positions count from the start of the data block, not of the file: each is the sum of the
    // lengths before it, 0, then 5, then 5 + 12 = 17.
    EXPECT_EQ(pack.fpos, (std::vector<int32_t>{0, 5, 17}));
    EXPECT_EQ(pack.flen, (std::vector<int32_t>{5, 12, 8}));
    // 1 + sum(name length + 3), the name length counted in bytes.
    EXPECT_EQ(pack.hSize, 1 + (5 + 3) + (int32_t(std::string("ảnh.png").size()) + 3) + (5 + 3));
    EXPECT_EQ(pack.loadFile("ảnh.png"), bytesOf("second entry"));
    // The first entry of a name always wins.
    EXPECT_EQ(pack.loadFile("a.png"), bytesOf("first"));
    EXPECT_EQ(pack.FileName(2), "a.png");
    // Three entries make 2 the last index; one past it gives an empty name instead of failing.
    EXPECT_EQ(pack.FileName(3), "");
}

TEST(FilePackTest, NamesAndDataAreScrambledOnDisk) {
    const std::vector<uint8_t> bytes = samplePack();
    const std::string raw(bytes.begin(), bytes.end());
    EXPECT_EQ(raw.find("a.png"), std::string::npos);
    EXPECT_EQ(raw.find("first"), std::string::npos);
    EXPECT_EQ(bytes[0], 3);  // the count and the lengths stay plain
    EXPECT_EQ(bytes[1], 5);
}

TEST(FilePackTest, LookupsOfMissingNamesFindNothing) {
    FilePack pack(samplePack());
    EXPECT_EQ(pack.loadImage(""), nullptr);
    EXPECT_EQ(pack.loadImage("missing.png"), nullptr);
    EXPECT_EQ(pack.loadImage("A.png"), nullptr);  // names match exactly, case included
    // Caught by hand rather than with EXPECT_THROW because the message, which includes the name,
    // is checked as well.
    try {
        pack.loadFile("missing.png");
        FAIL() << "loadFile of a missing name must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "File 'missing.png' not found!");
    }
}

TEST(FilePackTest, EmptyPackHasNoEntries) {
    // A pack with no entries is a single zero count byte. It counts as loaded, unlike a refused
    // pack, which also has nFile 0.
    FilePack pack(vk2pack::PackWriter().bytes());
    EXPECT_TRUE(pack.isLoaded());
    EXPECT_EQ(pack.nFile, 0);
    EXPECT_EQ(pack.hSize, 1);
    EXPECT_EQ(pack.loadImage("a.png"), nullptr);
    EXPECT_THROW(pack.loadFile("a.png"), std::runtime_error);
}

TEST(FilePackTest, TruncatedPackIsRefusedWhole) {
    const std::vector<uint8_t> full = samplePack();
    // Every cut, inside the count, an index record or the data block, leaves no entry at all.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        FilePack pack(std::vector<uint8_t>(full.begin(), full.begin() + ptrdiff_t(cut)));
        EXPECT_FALSE(pack.isLoaded()) << "cut at " << cut;
        EXPECT_EQ(pack.nFile, 0) << "cut at " << cut;
        EXPECT_TRUE(pack.fname.empty()) << "cut at " << cut;
        EXPECT_TRUE(pack.fullData.empty()) << "cut at " << cut;
        EXPECT_EQ(pack.loadImage("a.png"), nullptr);
    }
}

TEST(FilePackTest, NameLengthOver127IsRefused) {
    // A length byte of 0x80 reads as -128 (a signed byte): not a name length.
    std::vector<uint8_t> bytes(2 + 128 + 2, 0);
    bytes[0] = 1;
    // The 132 bytes have room for the count, this length, 128 name bytes and a two-byte data
    // length, so the refusal comes from the length byte and not from a short buffer.
    bytes[1] = 0x80;
    FilePack pack(bytes);
    EXPECT_FALSE(pack.isLoaded());
    EXPECT_EQ(pack.nFile, 0);
}

TEST(FilePackTest, WriterRefusesWhatTheFormatCannotHold) {
    vk2pack::PackWriter w;
    EXPECT_THROW(w.add(std::string(128, 'n'), {}), std::invalid_argument);
    EXPECT_NO_THROW(w.add(std::string(127, 'n'), {}));
    // Data lengths take two bytes, so 0xFFFF is the largest and 0x10000 is one too many.
    EXPECT_THROW(w.add("big", std::vector<uint8_t>(0x10000)), std::invalid_argument);
    // The 127-character name is already entry 0 and the refused ones took no place, so these 254
    // bring the total to 255, the most a count byte can hold.
    for (int i = 1; i < 255; ++i) w.add("e" + std::to_string(i), {});
    EXPECT_THROW(w.add("one too many", {}), std::invalid_argument);
    FilePack pack(w.bytes());
    EXPECT_EQ(pack.nFile, 255);
    EXPECT_EQ(pack.fname[0], std::string(127, 'n'));
}

TEST(FilePackTest, OpensPacksAmongTheResources) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("filepack-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "res" / "effect");
    const std::vector<uint8_t> bytes = samplePack();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before FilePack opens it.
    std::ofstream(root / "res" / "effect" / "Hole", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    gdx::Files files(root, root / "local", root / "external");
    // A global pointer to a local object: it has to be cleared before this test returns, or later
    // code would follow a dangling pointer.
    gdx::Gdx::files = &files;

    FilePack pack("res/effect/Hole");
    EXPECT_TRUE(pack.isLoaded());
    EXPECT_EQ(pack.name, "res/effect/Hole");
    EXPECT_EQ(pack.loadFile("ảnh.png"), bytesOf("second entry"));

    // A path with no file does not throw from the constructor; it leaves an unloaded pack.
    FilePack missing("res/effect/none");
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_EQ(missing.nFile, 0);

    gdx::Gdx::files = nullptr;
    fs::remove_all(root);
}
