/*
 * Checks reading, writing, listing and moving files under three separate roots, and the choice of
 * the default local root. The fixture builds the roots in a temporary folder, and tests reach them
 * through handles: internal ones refuse changes, while local and external ones accept them. Paths
 * are checked when a handle is made, so a bad name fails before anything is read or written.
 * Writes must be all or nothing, which the tests confirm by looking at both the content and the
 * names left in the folder.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gdx/Files.h"

namespace gdx {
namespace {

namespace fs = std::filesystem;

// Three fresh roots in a temporary folder, removed afterwards.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vk2-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        fs::create_directories(base_ / "res" / "gui");
        fs::create_directories(base_ / "data");
        // The external root lies inside the local one and is not created here; the move test
        // relies on its folders being made on demand.
        files_ = std::make_unique<Files>(base_ / "res", base_ / "data", base_ / "data" / "external");
        std::ofstream(base_ / "res" / "gui" / "logo.png") << "PNG";
    }
    void TearDown() override { fs::remove_all(base_); }

    // Keeps the order that list() returns, so comparing the result checks the sorting as well as
    // the names.
    std::vector<std::string> namesIn(const FileHandle& dir) {
        std::vector<std::string> names;
        for (const FileHandle& f : dir.list()) {
            names.push_back(f.name());
        }
        return names;
    }

    fs::path base_;
    std::unique_ptr<Files> files_;
};

TEST_F(FilesTest, WriteReadAndReplaceALocalRecord) {
    FileHandle record = files_->local("rms/settings");
    EXPECT_FALSE(record.exists());
    record.writeBytes(std::vector<uint8_t>{1, 2, 3});  // creates "rms/"
    EXPECT_EQ(record.readBytes(), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(record.length(), 3);

    record.writeString("second");
    EXPECT_EQ(record.readString(), "second");
    EXPECT_EQ(record.file(), base_ / "data" / "rms" / "settings");
    // Only the record is left in its folder: no temporary file survives a write.
    EXPECT_EQ(namesIn(files_->local("rms")), std::vector<std::string>{"settings"});
}

TEST_F(FilesTest, InternalFilesAreReadOnlyAndNamedWithALeadingSlash) {
    FileHandle logo = files_->internal("/gui/logo.png");
    EXPECT_EQ(logo.readString(), "PNG");
    EXPECT_EQ(logo.path(), "/gui/logo.png");
    EXPECT_THROW(logo.writeString("x"), FileError);
    EXPECT_THROW(logo.remove(), FileError);
    EXPECT_THROW(files_->internal("gui").emptyDirectory(), FileError);
    // A move deletes its source and replaces its target, so an internal file is refused in either
    // role.
    EXPECT_THROW(logo.moveTo(files_->local("logo.png")), FileError);
    EXPECT_THROW(files_->local("x").moveTo(logo), FileError);
    // The refused calls must also have left the content alone, not merely thrown.
    EXPECT_EQ(logo.readString(), "PNG");
}

TEST_F(FilesTest, ReadingWhatIsNotAFileThrows) {
    EXPECT_THROW(files_->local("missing").readBytes(), FileError);
    EXPECT_THROW(files_->internal("gui").readBytes(), FileError);
    // Unlike reading, asking for the length of a missing file is not an error.
    EXPECT_EQ(files_->local("missing").length(), 0);
}

TEST_F(FilesTest, PathsThatLeaveTheirRootAreRefused) {
    // A ".." component is refused even where the path would stay inside, as in "a/..". The last
    // entry needs its explicit length of 7: without it the string would end at the zero byte and
    // become the valid name "rms/a".
    const std::string refused[] = {"..",   "../secret",      "rms/../../x",
                                   "a/..", "/../etc/passwd", std::string("rms/a\0b", 7)};
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_THROW(files_->local(path), FileError);
        EXPECT_THROW(files_->internal(path), FileError);
        EXPECT_THROW(files_->local("rms").child(path), FileError);
    }
    // Absolute-looking names stay inside the root; "." and doubled slashes are harmless.
    struct Case {
        std::string path;
        fs::path expected;
    };
    const Case kept[] = {
        {"/etc/passwd", "etc/passwd"}, {"//rms//a", "rms/a"}, {"./rms/./a", "rms/a"}, {"a..b", "a..b"}};
    for (const Case& c : kept) {
        SCOPED_TRACE(c.path);
        // Joining a std::filesystem path with an absolute one discards the left side, so the
        // leading slash must be stripped first: "/etc/passwd" has to end up as data/etc/passwd
        // under the temporary folder.
        EXPECT_EQ(files_->local(c.path).file(), base_ / "data" / c.expected);
    }
}

TEST_F(FilesTest, ListRemoveAndEmptyAFolder) {
    FileHandle rms = files_->local("rms");
    rms.child("b").writeString("2");
    rms.child("a").writeString("1");
    rms.child("sub/c").writeString("3");
    // Written as b, a, sub but expected in name order; "sub" exists only because writing "sub/c"
    // created it.
    EXPECT_EQ(namesIn(rms), (std::vector<std::string>{"a", "b", "sub"}));
    EXPECT_EQ(rms.list()[0].path(), "rms/a");
    EXPECT_TRUE(rms.child("sub").isDirectory());

    EXPECT_TRUE(rms.child("a").remove());
    EXPECT_FALSE(rms.child("a").remove());    // nothing left to delete
    EXPECT_FALSE(rms.child("sub").remove());  // a folder with content stays
    EXPECT_EQ(namesIn(rms), (std::vector<std::string>{"b", "sub"}));

    // Unlike remove(), this also deletes subfolders with content, here "sub" with its file "c",
    // but keeps the folder itself.
    rms.emptyDirectory();
    EXPECT_TRUE(rms.isDirectory());
    EXPECT_TRUE(rms.list().empty());
    EXPECT_NO_THROW(files_->local("never-made").emptyDirectory());
    EXPECT_TRUE(files_->local("never-made").list().empty());
}

TEST_F(FilesTest, MkdirsAndMoveReplaceTheTarget) {
    files_->local("deep/er/folder").mkdirs();
    EXPECT_TRUE(files_->local("deep/er/folder").isDirectory());

    files_->local("crash.txt").writeString("new");
    files_->local("crash_last.txt").writeString("old");
    files_->local("crash.txt").moveTo(files_->local("crash_last.txt"));
    EXPECT_FALSE(files_->local("crash.txt").exists());
    EXPECT_EQ(files_->local("crash_last.txt").readString(), "new");

    // The move crosses roots, and the target's "rms" folder does not exist yet, so it has to be
    // created on the way.
    files_->local("crash_last.txt").moveTo(files_->external("rms/crash"));
    EXPECT_EQ(files_->external("rms/crash").readString(), "new");
}

// A write that fails half-way (here: the file size limit is hit, as on a full disk) must leave the
// previous content of the file untouched and no temporary file behind.
TEST_F(FilesTest, FailedWriteKeepsThePreviousContent) {
    FileHandle record = files_->local("rms/ipVorq2");
    record.writeString("old list");

    signal(SIGXFSZ, SIG_IGN);  // report EFBIG instead of killing the process
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process
    // may raise the soft one again.
    rlimit tight = limit;
    tight.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    // 4096 bytes cannot fit under a limit of 4, so the write breaks off. Writing straight into the
    // record would already have destroyed "old list". EXPECT_THROW rather than ASSERT_THROW lets
    // the test go on to restore the limit, which applies to the whole process.
    EXPECT_THROW(record.writeString(std::string(4096, 'x')), FileError);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    EXPECT_EQ(record.readString(), "old list");
    EXPECT_EQ(namesIn(files_->local("rms")), std::vector<std::string>{"ipVorq2"});
}

TEST_F(FilesTest, WriteIntoAFileWhereAFolderShouldBeFails) {
    files_->local("rms").writeString("not a folder");
    // "rms" is a regular file, so no folder can be made there; the write must fail without
    // replacing that file.
    EXPECT_THROW(files_->local("rms/x").writeString("y"), FileError);
    EXPECT_EQ(files_->local("rms").readString(), "not a folder");
}

// Uses no fixture, since only environment variables decide the result.
TEST(FilesDefaultRootTest, FollowsXdgDataHomeThenHome) {
    // A null xdg means the variable is unset, while "" means set but empty. Both fall back to
    // HOME, as does a relative path.
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/vukovorq2"},
        {"relative/ignored", "/home/p", "/home/p/.local/share/vukovorq2"},
        {nullptr, "/home/p", "/home/p/.local/share/vukovorq2"},
        {"", "/home/q", "/home/q/.local/share/vukovorq2"},
    };
    for (const Case& c : cases) {
        if (c.xdg != nullptr) {
            setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            // setenv needs a real string, and the value left by the previous case has to be
            // cleared.
            unsetenv("XDG_DATA_HOME");
        }
        setenv("HOME", c.home, 1);
        EXPECT_EQ(Files::defaultLocalRoot(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace gdx
