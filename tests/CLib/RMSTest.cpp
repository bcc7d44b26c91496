/*
 * Exercises RMS, a store that keeps each record as one whole file, against a temporary folder
 * tree. The fixture selects the device kind and keypad flag, which decide whether records land
 * under local/rms or external/rms, and the tests then check both what RMS returns and what lies on
 * disk. saveRMS reports failure by throwing, whereas saveRMSInt swallows it and the load calls
 * answer with an empty optional or -1. The last test plants leftovers of interrupted saves and
 * checks which of them the cleanup removes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "CLib/RMS.h"
#include "base/DeviceFacts.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "support/TempStorage.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// A record store over a fresh temporary folder, set up as on this platform: iOS device kind with
// the on-screen keypad enabled.
class RMSTest : public testing::Test {
protected:
    void SetUp() override {
        storage_.emplace("rms");
        root_ = storage_->root();
        // The device facts are static and one test below changes them, so they are set again
        // before each test; TearDown drops only the storage.
        base::DeviceFacts::kind = base::DeviceFacts::IOS;
        base::DeviceFacts::keypad = true;
    }
    void TearDown() override { storage_.reset(); }

    fs::path localRecord(const std::string& name) const { return root_ / "local" / "rms" / name; }
    // Every file below the test's root, as paths relative to it.
    std::vector<std::string> allFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root_)) {
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root_).string());
        }
        // Directory iteration has no fixed order, so the list is sorted to compare equal to
        // literal lists.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root_;
    std::optional<vk2test::TempStorage> storage_;
};

TEST_F(RMSTest, RecordsRoundTripAsWholeFiles) {
    // An empty record must come back as present but empty, not as absent. The third case holds a
    // zero byte and bytes above 0x7F, which text handling could cut short or alter.
    const Bytes cases[] = {{}, {0}, {0xFF, 0x00, 0x7F, 0x80}, Bytes(100000, 0xAB)};
    for (const auto& data : cases) {
        RMS::saveRMS("record", data);
        EXPECT_EQ(RMS::loadRMS("record"), data);
        EXPECT_EQ(fs::file_size(localRecord("record")), data.size());
    }
    EXPECT_EQ(allFiles(), std::vector<std::string>{"local/rms/record"}) << "no temporary files left behind";
}

TEST_F(RMSTest, MissingRecordIsAbsent) {
    EXPECT_FALSE(RMS::loadRMS("never").has_value());
    // -1 doubles as a legitimate value, since a saved 255 also loads as -1, so loadRMSInt alone
    // cannot tell a missing record from that one.
    EXPECT_EQ(RMS::loadRMSInt("never"), -1);
}

TEST_F(RMSTest, SavingReplacesTheWholeRecord) {
    RMS::saveRMS("r", Bytes(64, 1));
    RMS::saveRMS("r", Bytes{2, 3});
    // Two bytes must remain of the 64; writing over the old file without shortening it would leave
    // 62 stale ones.
    EXPECT_EQ(RMS::loadRMS("r"), (Bytes{2, 3}));
}

TEST_F(RMSTest, FailedSaveReachesTheCallerAndKeepsOtherRecords) {
    RMS::saveRMS("kept", {9});
    // A folder where the record's file should be makes the write fail.
    fs::create_directories(localRecord("blocked") / "inside");
    EXPECT_THROW(RMS::saveRMS("blocked", {1}), gdx::FileError);
    EXPECT_EQ(RMS::loadRMS("kept"), Bytes{9});
    // The path exists but is a folder, and loading it counts as an absent record instead of an
    // error.
    EXPECT_FALSE(RMS::loadRMS("blocked").has_value());
    EXPECT_NO_THROW(RMS::saveRMSInt("blocked", 1)) << "saveRMSInt swallows failures";
}

TEST_F(RMSTest, RefusedNamesNeverTouchTheDisk) {
    // The last name is built with an explicit length of 5, so the zero byte stays inside the
    // string instead of ending it after "nul". "x..y" shows that two dots are refused anywhere in
    // a name, not just as a path step.
    const std::string names[] = {"",          "a/b",  "/abs",     "..",
                                 "../escape", "x..y", "rms/../x", std::string("nul\0x", 5)};
    for (const auto& name : names) {
        EXPECT_THROW(RMS::saveRMS(name, {1}), std::invalid_argument) << name;
        EXPECT_NO_THROW(RMS::saveRMSInt(name, 1)) << name;
        EXPECT_FALSE(RMS::loadRMS(name).has_value()) << name;
        EXPECT_EQ(RMS::loadRMSInt(name), -1) << name;
        EXPECT_NO_THROW(RMS::clearRMS(name)) << name;
    }
    // Catches a refused call that still created a file, for instance by writing before checking
    // the name.
    EXPECT_TRUE(allFiles().empty());
    // A record outside the folder is not reachable by climbing out of it.
    fs::create_directories(root_ / "local");
    std::ofstream(root_ / "local" / "secret") << "x";
    EXPECT_FALSE(RMS::loadRMS("../secret").has_value());
}

TEST_F(RMSTest, OneByteNumbersAreSignExtended) {
    struct Case {
        int saved, loaded;
    } cases[] = {{0, 0},     {1, 1},    {100, 100}, {127, 127}, {128, -128},
                 {200, -56}, {255, -1}, {256, 0},   {-1, -1},   {-128, -128}};
    // Only the low byte is stored and it is read back as signed: 200 is 0xC8, which loads as 200 -
    // 256 = -56, and 256 keeps a low byte of 0.
    for (const auto& c : cases) {
        RMS::saveRMSInt("sound", c.saved);
        EXPECT_EQ(RMS::loadRMSInt("sound"), c.loaded) << c.saved;
        EXPECT_EQ(RMS::loadRMS("sound")->size(), 1u);
    }
    RMS::saveRMS("empty", {});
    // With no byte to read, an empty record gives the same -1 as a missing one.
    EXPECT_EQ(RMS::loadRMSInt("empty"), -1);
}

TEST_F(RMSTest, ClearRemovesRecordsAndStrayFiles) {
    RMS::saveRMS("a", {1});
    RMS::saveRMS("b", {2});
    // This file sits directly in local, beside the rms folder; clearRMS has to delete the file of
    // that name in both places.
    std::ofstream(root_ / "local" / "a") << "stray";

    testing::internal::CaptureStdout();
    RMS::clearRMS("missing");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "clearing a missing record logs nothing";

    RMS::clearRMS("a");
    EXPECT_FALSE(RMS::loadRMS("a").has_value());
    EXPECT_FALSE(fs::exists(root_ / "local" / "a"));
    EXPECT_EQ(RMS::loadRMS("b"), Bytes{2});

    RMS::clearAll();
    EXPECT_FALSE(RMS::loadRMS("b").has_value());
    // clearAll empties the record folder but leaves the folder itself standing.
    EXPECT_TRUE(fs::is_directory(root_ / "local" / "rms"));
}

TEST_F(RMSTest, OnlyLocalStorageIsReadWithTheKeypad) {
    fs::create_directories(root_ / "external" / "rms");
    std::ofstream(root_ / "external" / "rms" / "ext") << "x";
    fs::create_directories(root_ / "res" / "rms");
    std::ofstream(root_ / "res" / "rms" / "ext") << "y";
    // Neither the external nor the bundled copy may stand in for a record missing from local
    // storage.
    EXPECT_FALSE(RMS::loadRMS("ext").has_value());
}

TEST_F(RMSTest, OtherDeviceKindsUseExternalStorage) {
    base::DeviceFacts::kind = base::DeviceFacts::ANDROID;
    // The PC case further down shows that a missing keypad alone does not move records to external
    // storage.
    base::DeviceFacts::keypad = false;
    RMS::saveRMS("r", {5});
    EXPECT_TRUE(fs::exists(root_ / "external" / "rms" / "r"));
    EXPECT_FALSE(fs::exists(localRecord("r")));
    EXPECT_EQ(RMS::loadRMS("r"), Bytes{5});
    RMS::clearRMS("r");
    EXPECT_FALSE(RMS::loadRMS("r").has_value());

    // A desktop device kind keeps local storage even without the keypad.
    base::DeviceFacts::kind = base::DeviceFacts::PC;
    RMS::saveRMS("pc", {6});
    EXPECT_TRUE(fs::exists(localRecord("pc")));
}

}  // namespace

namespace {

// A save cut short between writing and renaming leaves its temporary file; the next start removes
// it (and one beside the crash report), but not a fresh one that another process may be writing,
// nor anything that only looks alike.
TEST_F(RMSTest, TemporaryFilesOfUnfinishedSavesGoAtTheNextStart) {
    RMS::saveRMS("ipVorq2", {1, 2});
    const auto plant = [&](const fs::path& file, bool old) {
        std::ofstream(file) << "half";
        // Age is what separates an abandoned file from one being written, so old files are dated
        // back an hour while fresh ones keep the current time.
        if (old) fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    plant(root_ / "local" / "rms" / ".ipVorq2.tmp-a1B2c3", true);
    plant(root_ / "local" / ".crash.txt.tmp-Zz9999", true);
    plant(root_ / "local" / "rms" / ".other.tmp-q1w2e3", false);   // a write under way
    plant(root_ / "local" / "rms" / "notes.tmp-a1B2c3", true);     // not a temporary name
    plant(root_ / "local" / "rms" / ".x.tmp-toolongname", true);  // neither

    testing::internal::CaptureStdout();
    RMS::removeInterruptedWrites();
    // The two removed are the first two planted: one in the record folder and one directly in
    // local.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("removed 2 unfinished save"), std::string::npos);
    EXPECT_EQ(allFiles(), (std::vector<std::string>{"local/rms/.other.tmp-q1w2e3", "local/rms/.x.tmp-toolongname",
                                                    "local/rms/ipVorq2", "local/rms/notes.tmp-a1B2c3"}));
    EXPECT_EQ(RMS::loadRMS("ipVorq2"), (Bytes{1, 2}));
}

}  // namespace
