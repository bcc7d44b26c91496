// Runs the built client as a player would start it and looks at what it shows: headless with the
// virtual clock, and in a real window under a virtual X display when xvfb-run is installed.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gdx/Pixmap.h"

namespace fs = std::filesystem;

namespace {

// Runs argv to completion with the given extra environment; returns the exit status (-1 on a signal).
int run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Number of distinct colours in the picture, counted up to `cap`.
int distinctColours(const gdx::Pixmap& p, int cap) {
    std::vector<uint32_t> seen;
    for (int y = 0; y < p.getHeight(); y += 3)
        for (int x = 0; x < p.getWidth(); x += 3) {
            const uint32_t c = p.getPixel(x, y);
            bool known = false;
            for (uint32_t s : seen) known = known || s == c;
            if (!known) seen.push_back(c);
            if (static_cast<int>(seen.size()) >= cap) return cap;
        }
    return static_cast<int>(seen.size());
}

class ClientRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vk2-client-run-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::string> client(const std::string& shot) const {
        return {VK2_CLIENT_EXE, "--frames", "120", "--screenshot", (dir_ / shot).string(),
                "--data-dir",   (dir_ / "data").string(), "--res-dir", VK2_RES_DIR_BUILD};
    }

    fs::path dir_;
};

TEST_F(ClientRunTest, HeadlessRunShowsTheFirstScreenAboveTheKeypad) {
    std::vector<std::string> args = client("headless.png");
    args.insert(args.begin() + 1, "--headless");
    ASSERT_EQ(run(args), 0);

    const gdx::Pixmap shot = gdx::Pixmap::fromFile(dir_ / "headless.png");
    EXPECT_EQ(shot.getWidth(), 720);
    EXPECT_EQ(shot.getHeight(), 1280);
    // The game area and the drawn keypad: far more than a blank frame's one or two colours.
    EXPECT_GE(distinctColours(shot, 8), 8);
}

TEST_F(ClientRunTest, WindowOpensUnderAVirtualDisplay) {
    if (run({"sh", "-c", "command -v xvfb-run >/dev/null"}) != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::vector<std::string> args = client("window.png");
    args.insert(args.begin(), {"xvfb-run", "-a", "-s", "-screen 0 1024x1400x24"});
    // The X and D-Bus client libraries keep allocations to the end of the process; they are not ours.
    ASSERT_EQ(run(args, {"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"}), 0);

    const gdx::Pixmap shot = gdx::Pixmap::fromFile(dir_ / "window.png");
    EXPECT_GT(shot.getWidth(), 0);
    EXPECT_GE(distinctColours(shot, 8), 8);
}

}  // namespace
