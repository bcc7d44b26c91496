#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gdx/Gdx.h"
#include "gdx/Gl.h"
#include "gdx/Input.h"
#include "gdx/InputProcessor.h"
#include "gdx/InputScript.h"
#include "gdx/Keys.h"
#include "gdx/Pixmap.h"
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
        "at 16 mouseDown 100 200 2\n"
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
        {16, K::MouseDown, 100, 200, 0, 0, "", 6, {}, 0, 2},
        {20, K::KeyDown, 0, 0, 0, 19, "", 7},
        {21, K::KeyUp, 0, 0, 0, 160, "", 8},
        {22, K::Type, 0, 0, 0, 0, "h\"i\\", 9},
        {30, K::Text, 0, 0, 0, 0, "xin chào", 10},
        {31, K::Cancel, 0, 0, 0, 0, "", 11},
        {40, K::Screenshot, 0, 0, 0, 0, "out.png", 12},
        {50, K::Exit, 0, 0, 0, 0, "", 13},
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
        "wait",             "wait \"turn\"",          "wait turn 0s",       "wait turn 3601s",
        "after x exit",     "after -1 exit",         "at 1 status a=b",    "at 1 status a b",
        "at 1 mouseDown 1 2", "at 1 mouseDown 1 2 0", "at 1 mouseDown 1 2 10",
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

namespace {

// Records what reaches the game and the text-input answers, each with the number of the frame it
// arrived in.
struct FrameRecorder final : InputProcessor, Input::TextInputListener {
    std::vector<std::string> log;
    bool touchDown(int x, int y, int, int) override {
        const int clicks = Gdx::input->getClickCount();
        return note("down " + std::to_string(x) + "," + std::to_string(y) +
                    (clicks > 0 ? " clicks " + std::to_string(clicks) : ""));
    }
    bool keyDown(int k) override { return note("key " + std::to_string(k)); }
    bool keyTyped(char32_t c) override { return note(std::string("typed ") + static_cast<char>(c)); }
    void input(const std::string& text) override { note("answer " + text); }
    void canceled() override { note("canceled"); }
    bool note(const std::string& s) {
        log.push_back(std::to_string(Gdx::app->framesRun()) + ": " + s);
        return true;
    }
};

ApplicationConfig scripted(const std::string& text) {
    ApplicationConfig config;
    config.script = InputScript::parse(text);
    return config;
}

}  // namespace

// End to end: a headless run driven by a script delivers its events in their frames, answers the
// text-input dialog, writes a screenshot and stops at exit.
TEST(InputScriptTest, DrivesAHeadlessRun) {
    auto recorder = std::make_shared<FrameRecorder>();
    const auto shot =
        std::filesystem::temp_directory_path() / ("vk2-script-" + std::to_string(::getpid()) + ".png");
    ApplicationConfig config;
    config.script = InputScript::parse(
        "at 1 touchDown 5 6\n"
        "at 1 mouseDown 7 8 2\n"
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
    int frames = 0;
    while (fx.frame([&] {
        // The first, opened after the events of frame 2, is answered by frame 3's text.
        if (fx.app().framesRun() == 2) Gdx::input->getTextInput(recorder, "Title", "", "");
        if (fx.app().framesRun() == 4) Gdx::input->getTextInput(recorder, "Again", "", "");
    }))
        ++frames;
    Gdx::input->setInputProcessor(nullptr);

    EXPECT_EQ(frames, 6);  // frames 0 to 5 go on, frame 6 is the last
    // Events and answers arrive in the frame they were given in; the cancel, queued at frame 4 before
    // the dialog opened in that frame's render, answers it at the start of frame 5.
    // A touch carries no click count; a mouse press the desktop's.
    const std::vector<std::string> expected = {"1: down 5,6",      "1: down 7,8 clicks 2", "2: key 19",
                                               "2: typed o",       "2: typed k",           "3: answer first",
                                               "5: canceled"};
    EXPECT_EQ(recorder->log, expected);
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove(shot);
}

// Each wait closes a part of the script: `at` counts from the end of the last wait, `after` from the
// line before, and each part is sorted on its own.
TEST(InputScriptTest, WaitsDivideTheScriptIntoPartsTimedFromThem) {
    const InputScript script = InputScript::parse(
        "at 5 keyDown 29\n"
        "after 2 keyUp 29\n"
        "at 1 status start\n"
        "wait screen MenuScr 30s\n"
        "after 4 touchDown 1 2\n"
        "at 2 touchUp 1 2\n"
        "wait turn\n"
        "at 0 exit\n");
    struct Row {
        K kind;
        int64_t frame;
        std::string text;
        std::vector<std::string> args;
        int64_t timeoutMs;
    };
    const std::vector<Row> expected = {
        {K::Status, 1, "start", {}, 0},          {K::KeyDown, 5, "", {}, 0},
        {K::KeyUp, 7, "", {}, 0},                {K::Wait, 0, "screen", {"MenuScr"}, 30'000},
        {K::TouchUp, 2, "", {}, 0},              {K::TouchDown, 4, "", {}, 0},
        {K::Wait, 0, "turn", {}, InputScript::DEFAULT_WAIT_MS}, {K::Exit, 0, "", {}, 0},
    };
    ASSERT_EQ(script.commands().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ScriptCommand& c = script.commands()[i];
        EXPECT_EQ(c.kind, expected[i].kind) << i;
        EXPECT_EQ(c.frame, expected[i].frame) << i;
        EXPECT_EQ(c.text, expected[i].text) << i;
        EXPECT_EQ(c.args, expected[i].args) << i;
        EXPECT_EQ(c.timeoutMs, expected[i].timeoutMs) << i;
    }
}


// A wait asks the game from the frame after the commands before it took effect, the next part counts
// from the frame it ended in, status lines describe the frame they were given in, and the run ends
// with one more.
TEST(InputScriptTest, AHeadlessRunWaitsOnTheGameAndPrintsItsStatus) {
    auto recorder = std::make_shared<FrameRecorder>();
    vk2test::HeadlessFixture fx(16, 16,
                                scripted("at 1 keyDown 29\n"
                                         "wait ready 30s\n"
                                         "at 0 keyDown 30\n"
                                         "after 2 status here\n"
                                         "at 3 exit\n"));
    std::vector<int64_t> asked;
    fx.scriptWait = [&](const std::string& condition, const std::vector<std::string>& args) {
        EXPECT_EQ(condition, "ready");
        EXPECT_TRUE(args.empty());
        asked.push_back(Gdx::app->framesRun());
        return Gdx::app->framesRun() >= 10 ? ScriptWait::Done : ScriptWait::Pending;
    };
    fx.statusLine = [] { return std::string("screen=Test"); };
    Gdx::input->setInputProcessor(recorder.get());
    testing::internal::CaptureStdout();
    const int status = fx.app().run();
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(status, 0);
    const std::vector<std::string> expected = {"1: key 29", "10: key 30"};
    EXPECT_EQ(recorder->log, expected);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), 2);
    EXPECT_EQ(asked.back(), 10);
    EXPECT_NE(out.find("VK2WAIT line=2 ready done frame=10 "), std::string::npos) << out;
    EXPECT_NE(out.find("VK2STATUS stage=here screen=Test frames=13\n"), std::string::npos) << out;
    EXPECT_NE(out.find("VK2STATUS stage=exit screen=Test frames=14\n"), std::string::npos) << out;
}

// A wait that runs out, or a condition the game does not know, fails the run with status 3 and says
// which line waited.
TEST(InputScriptTest, AWaitThatRunsOutOrIsUnknownFailsTheRun) {
    struct Case {
        const char* script;
        ScriptWait answer;
        const char* message;
    };
    const Case cases[] = {
        {"at 0 keyDown 29\nwait never 1s\nat 0 exit\n", ScriptWait::Pending, "line 2: \"wait never\" still waiting"},
        {"wait nonsense\nat 0 exit\n", ScriptWait::Unknown, "line 1: unknown condition \"nonsense\""},
    };
    for (const Case& c : cases) {
        vk2test::HeadlessFixture fx(16, 16, scripted(c.script));
        fx.scriptWait = [&](const std::string&, const std::vector<std::string>&) { return c.answer; };
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const auto started = std::chrono::steady_clock::now();
        const int status = fx.app().run();
        const auto took = std::chrono::steady_clock::now() - started;
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 3) << c.script;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(out.find("VK2STATUS stage=exit"), std::string::npos) << out;
        if (c.answer == ScriptWait::Pending) {
            EXPECT_GE(took, std::chrono::seconds(1));
        }
    }
}

// An open text-input dialog takes the script's typing, keys and touches, as the window's does: Enter
// confirms what was typed, Escape cancels; the game gets nothing meanwhile and everything after.
TEST(InputScriptTest, AnOpenTextInputDialogTakesTheScriptsTyping) {
    auto recorder = std::make_shared<FrameRecorder>();
    vk2test::HeadlessFixture fx(64, 64,
                                scripted("at 1 type \"al\"\n"
                                         "at 2 keyDown Delete\n"
                                         "at 3 type \"bc\"\n"
                                         "at 4 touchDown 1 1\n"
                                         "at 5 keyDown Enter\n"
                                         "at 6 touchDown 2 2\n"
                                         "wait input 5s\n"
                                         "at 0 type \"zz\"\n"
                                         "after 1 keyDown Escape\n"
                                         "after 1 type \"q\"\n"
                                         "after 1 exit\n"));
    Gdx::input->setInputProcessor(recorder.get());
    Gdx::input->getTextInput(recorder, "Name", "", "");
    while (fx.frame([&] {
        if (Gdx::app->framesRun() == 9) Gdx::input->getTextInput(recorder, "Again", "", "");
    })) {
    }
    Gdx::input->setInputProcessor(nullptr);
    // An answer reaches the listener in the frame it was given, after the script's commands; the
    // second dialog opens in the render of frame 9, the wait ends in frame 10.
    const std::vector<std::string> expected = {"5: answer abc", "6: down 2,2", "11: canceled", "12: typed q"};
    EXPECT_EQ(recorder->log, expected);
    EXPECT_EQ(fx.app().openTextInput(), nullptr);
}

// A wait the game answers with "never" leaves out its part (the commands up to the next wait); the
// next wait is asked as usual.
TEST(InputScriptTest, AWaitThatCanNoLongerEndSkipsItsPart) {
    auto recorder = std::make_shared<FrameRecorder>();
    vk2test::HeadlessFixture fx(16, 16,
                                scripted("wait turn\n"
                                         "at 0 keyDown 29\n"
                                         "wait turn\n"
                                         "after 1 keyDown 30\n"
                                         "wait result\n"
                                         "at 0 keyDown 31\n"
                                         "after 1 exit\n"));
    fx.scriptWait = [&](const std::string& condition, const std::vector<std::string>&) {
        if (condition == "turn") return ScriptWait::Skip;
        return Gdx::app->framesRun() >= 3 ? ScriptWait::Done : ScriptWait::Pending;
    };
    Gdx::input->setInputProcessor(recorder.get());
    testing::internal::CaptureStdout();
    EXPECT_EQ(fx.app().run(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::vector<std::string> expected = {"3: key 31"};
    EXPECT_EQ(recorder->log, expected);
    EXPECT_NE(out.find("VK2WAIT line=3 turn skipped frame=0 "), std::string::npos) << out;
}

// A drawn wait is answered for the frame just drawn, and the screenshot and status line at its
// moment are of that frame: here the one frame that shows green, the next already red again (on the
// wall clock, a burst that is over before another frame is drawn). The rest of its part counts from
// the next frame, as after a plain wait.
TEST(InputScriptTest, ADrawnWaitTakesItsScreenshotFromTheFrameItWasAnsweredFor) {
    auto recorder = std::make_shared<FrameRecorder>();
    const auto shot =
        std::filesystem::temp_directory_path() / ("vk2-drawn-" + std::to_string(::getpid()) + ".png");
    constexpr int64_t kGreen = 7;
    vk2test::HeadlessFixture fx(8, 8,
                                scripted("at 1 keyDown 29\n"
                                         "waitdrawn lit 30s\n"
                                         "at 0 screenshot " +
                                         shot.string() +
                                         "\n"
                                         "after 0 status lit\n"
                                         "at 0 keyDown 30\n"
                                         "after 2 exit\n"));
    std::vector<int64_t> asked;
    fx.scriptWait = [&](const std::string& condition, const std::vector<std::string>&) {
        EXPECT_EQ(condition, "lit");
        asked.push_back(Gdx::app->framesRun());
        return Gdx::app->framesRun() == kGreen ? ScriptWait::Done : ScriptWait::Pending;
    };
    fx.statusLine = [] { return "drawn=" + std::to_string(Gdx::app->framesRun()); };
    Gdx::input->setInputProcessor(recorder.get());
    testing::internal::CaptureStdout();
    while (fx.frame([&] {
        const bool green = Gdx::app->framesRun() == kGreen;
        gl::glClearColor(green ? 0 : 1, green ? 1 : 0, 0, 1);
        gl::glClear(gl::GL_COLOR_BUFFER_BIT);
    })) {
    }
    const std::string out = testing::internal::GetCapturedStdout();
    Gdx::input->setInputProcessor(nullptr);

    // Asked after each frame once frame 1's key had taken effect, up to the green one.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), 1);
    EXPECT_EQ(asked.back(), kGreen);
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(Pixmap::fromFile(shot).getPixel(4, 4), 0x00FF00FFu) << "the frame the wait was answered for";
    std::filesystem::remove(shot);
    EXPECT_NE(out.find("VK2STATUS stage=lit drawn=7 frames=8\n"), std::string::npos) << out;
    EXPECT_NE(out.find("VK2WAIT line=2 lit done frame=8 "), std::string::npos) << out;
    const std::vector<std::string> expected = {"1: key 29", "8: key 30"};
    EXPECT_EQ(recorder->log, expected);
}
