#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gdx/Gdx.h"
#include "gdx/Input.h"
#include "gdx/InputProcessor.h"
#include "gdx/InputScript.h"
#include "gdx/Keys.h"
#include "support/HeadlessFixture.h"

using namespace gdx;
using K = ScriptCommand::Kind;

TEST(InputScriptTest, ParsesEveryCommand) {
    const InputScript script = InputScript::parse(
        "# a comment\n"
        "\n"
        "at 10 touchDown 100 200\n"
        "at 12 touchDrag 110 220 1   # second finger\n"
        "at 14 touchUp 110 220\n"
        "at 20 keyDown 19\n"
        "at 21 keyUp \"Num Enter\"\n"
        "at 22 type \"h\\\"i\\\\\"\n"
        "at 30 text \"xin chào\"\n"
        "at 31 cancel\n"
        "at 40 screenshot out.png\n"
        "at 50 exit\n");
    ScriptCommand drag{12, K::TouchDrag, 110, 220, 1, 0, "", 4};
    const std::vector<ScriptCommand> expected = {
        {10, K::TouchDown, 100, 200, 0, 0, "", 3},
        drag,
        {14, K::TouchUp, 110, 220, 0, 0, "", 5},
        {20, K::KeyDown, 0, 0, 0, 19, "", 6},
        {21, K::KeyUp, 0, 0, 0, 160, "", 7},
        {22, K::Type, 0, 0, 0, 0, "h\"i\\", 8},
        {30, K::Text, 0, 0, 0, 0, "xin chào", 9},
        {31, K::Cancel, 0, 0, 0, 0, "", 10},
        {40, K::Screenshot, 0, 0, 0, 0, "out.png", 11},
        {50, K::Exit, 0, 0, 0, 0, "", 12},
    };
    EXPECT_EQ(script.commands(), expected);
}

TEST(InputScriptTest, SortsByFrameKeepingTheOrderWithinAFrame) {
    const InputScript script = InputScript::parse("at 5 keyDown 29\nat 2 keyDown 30\nat 5 keyUp 29\n");
    ASSERT_EQ(script.commands().size(), 3u);
    EXPECT_EQ(script.commands()[0].keycode, 30);
    EXPECT_EQ(script.commands()[1].kind, K::KeyDown);
    EXPECT_EQ(script.commands()[2].kind, K::KeyUp);
}

TEST(InputScriptTest, RejectsBadLinesNamingTheLine) {
    const char* bad[] = {
        "touchDown 1 2",    "at x touchDown 1 2",    "at -1 exit",         "at 1 fly",
        "at 1 touchDown 1", "at 1 touchDown 1 2 20", "at 1 keyDown 256",   "at 1 keyDown Nope",
        "at 1 text \"open", "at 1 exit now",         "at 1 type \"a\\n\"", "at 1 touchUp 1 2.5",
    };
    for (const char* line : bad) {
        try {
            InputScript::parse(std::string("at 0 exit\n") + line + "\n");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(InputScript::fromFile("/nonexistent/script.txt"), InputScriptError);
}

// End to end: a headless run driven by a script delivers its events in their frames, answers the
// text-input dialog, writes a screenshot and stops at exit.
TEST(InputScriptTest, DrivesAHeadlessRun) {
    struct Recorder final : InputProcessor, Input::TextInputListener {
        std::vector<std::string> log;
        int64_t frame = 0;
        bool touchDown(int x, int y, int, int) override {
            return note("down " + std::to_string(x) + "," + std::to_string(y));
        }
        bool keyDown(int k) override { return note("key " + std::to_string(k)); }
        bool keyTyped(char32_t c) override { return note(std::string("typed ") + static_cast<char>(c)); }
        void input(const std::string& text) override { note("answer " + text); }
        void canceled() override { note("canceled"); }
        bool note(const std::string& s) {
            log.push_back(std::to_string(frame) + ": " + s);
            return true;
        }
    };
    auto recorder = std::make_shared<Recorder>();
    const auto shot =
        std::filesystem::temp_directory_path() / ("vk2-script-" + std::to_string(::getpid()) + ".png");
    ApplicationConfig config;
    config.script = InputScript::parse(
        "at 1 touchDown 5 6\n"
        "at 2 keyDown Up\n"
        "at 2 type \"ok\"\n"
        "at 3 text \"first\"\n"
        "at 4 cancel\n"
        "at 5 screenshot " +
        shot.string() +
        "\n"
        "at 6 exit\n");
    vk2test::HeadlessFixture fx(8, 8, config);
    Gdx::input->setInputProcessor(recorder.get());
    Gdx::input->getTextInput(recorder, "Title", "", "");  // answered by frame 3's text
    int frames = 0;
    while (fx.frame([&] {
        recorder->frame = fx.app().framesRun();
        if (recorder->frame == 4) Gdx::input->getTextInput(recorder, "Again", "", "");
    }))
        ++frames;
    Gdx::input->setInputProcessor(nullptr);

    EXPECT_EQ(frames, 6);  // frames 0 to 5 go on, frame 6 is the last
    // Events and answers reach us before the frame's render records its number, so each entry carries
    // the number of the frame before the one it arrived in: the touch of frame 1 shows as "0", the
    // answer of frame 3 as "2"; the cancel, queued at frame 4 before the dialog opened there, answers
    // it at the start of frame 5.
    const std::vector<std::string> expected = {"0: down 5,6", "1: key 19",       "1: typed o",
                                               "1: typed k",  "2: answer first", "4: canceled"};
    EXPECT_EQ(recorder->log, expected);
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove(shot);
}
