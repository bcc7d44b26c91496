/*
 * Drives the headless application and checks the promises a game loop builds on: the order of work
 * within a frame, posting from other threads, the lifecycle calls, the virtual clock and pausing.
 * Most tests step single frames through HeadlessFixture and pass the render body as a lambda,
 * while the lifecycle test hands a listener to the application and lets run() loop until exit.
 * Tasks and input reach the application through the global Gdx pointers, so an application must
 * exist before they are used.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "gdx/Application.h"
#include "gdx/Gdx.h"
#include "gdx/Graphics.h"
#include "gdx/HeadlessApplication.h"
#include "gdx/Input.h"
#include "gdx/InputProcessor.h"
#include "gdx/VirtualClock.h"
#include "support/HeadlessFixture.h"

using namespace gdx;
using vk2test::HeadlessFixture;

namespace {

// Writes the input it receives into a log owned by the test, which must outlive it. Returning true
// reports the event as handled.
struct Recorder final : InputProcessor {
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    bool touchDown(int x, int y, int pointer, int) override {
        log->push_back("touchDown " + std::to_string(x) + "," + std::to_string(y) + " p" +
                       std::to_string(pointer));
        return true;
    }
    bool keyDown(int keycode) override {
        log->push_back("keyDown " + std::to_string(keycode));
        return true;
    }
};

}  // namespace

// Within a frame: tasks posted before it (in posting order), then queued input, then render. A task
// posted during the frame (by render or by another task) waits for the next frame.
TEST(ApplicationTest, PostedTasksThenInputThenRenderInEachFrame) {
    HeadlessFixture fx(8, 8);
    std::vector<std::string> log;
    Recorder recorder(&log);
    Gdx::input->setInputProcessor(&recorder);

    // The touch is posted before either task and yet must be logged after both, which shows that
    // the phase of the frame decides and not the order of posting.
    Gdx::input->postEvent(Input::Event::touch(Input::Event::Type::TouchDown, 3, 4, 0));
    Gdx::app->postRunnable([&] {
        log.push_back("task 1");
        Gdx::app->postRunnable([&] { log.push_back("task posted by task 1"); });
    });
    Gdx::app->postRunnable([&] { log.push_back("task 2"); });
    fx.frame([&] {
        log.push_back("render 1");
        Gdx::app->postRunnable([&] { log.push_back("task posted by render"); });
    });
    fx.frame([&] { log.push_back("render 2"); });

    const std::vector<std::string> expected = {
        "task 1",  "task 2", "touchDown 3,4 p0", "render 1", "task posted by task 1", "task posted by render",
        "render 2"};
    EXPECT_EQ(log, expected);
    // The recorder is destroyed before the fixture, because it was declared later, so the input
    // must let go of it here.
    Gdx::input->setInputProcessor(nullptr);
}

TEST(ApplicationTest, PostRunnableIsSafeFromOtherThreads) {
    HeadlessFixture fx(4, 4);
    // A plain int is enough: the threads only post, and the increments run one after another
    // inside the frame, after the joins.
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) Gdx::app->postRunnable([&] { ++ran; });
        });
    for (auto& t : threads) t.join();
    fx.frame();
    EXPECT_EQ(ran, 1000);
}

TEST(ApplicationTest, LifecycleExitAndFailuresThatEscapeTheGame) {
    struct Listener final : ApplicationListener {
        std::vector<std::string> calls;
        void create() override { calls.push_back("create"); }
        void resize(int w, int h) override {
            calls.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
        }
        void render() override {
            calls.push_back("render");
            // The count includes create and resize, so entry 3 is the first render and entry 5 the
            // third. The exception must not end the run: two more renders follow, and the frame
            // that threw still counts towards the three.
            if (calls.size() == 3) throw std::runtime_error("a bad frame");
            if (calls.size() == 5) Gdx::app->exit();
        }
        void pause() override { calls.push_back("pause"); }
        void dispose() override { calls.push_back("dispose"); }
    } listener;
    ApplicationConfig config;
    config.width = 6;
    config.height = 5;
    {
        // The application lives in its own scope, so that Gdx::app can be checked after its
        // destruction.
        HeadlessApplication app(listener, config);
        EXPECT_EQ(Gdx::app, &app);
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.framesRun(), 3);
    }
    EXPECT_EQ(Gdx::app, nullptr);
    const std::vector<std::string> expected = {"create", "resize 6x5", "render", "render",
                                               "render", "pause",      "dispose"};
    EXPECT_EQ(listener.calls, expected);
}

TEST(ApplicationTest, HeadlessFramesAdvanceTheVirtualClockBySixtiethsOfASecond) {
    HeadlessFixture fx(4, 4);
    const int64_t start = fx.app().getClock().monotonicNanos();
    for (int i = 0; i < 61; ++i) fx.frame();
    // 61 frames make 60 steps, as the first leaves the clock where it was. The sum must be exact:
    // 60 steps cut to 16,666,666 ns would end 40 ns short of a second.
    EXPECT_EQ(fx.app().getClock().monotonicNanos() - start, 1'000'000'000);
    EXPECT_FLOAT_EQ(Gdx::graphics->getDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(Gdx::graphics->getFrameId(), 60);
}

TEST(ApplicationTest, PausedApplicationSkipsRender) {
    HeadlessFixture fx(4, 4);
    int renders = 0;
    fx.frame([&] { ++renders; });
    fx.app().pauseApp();
    // The frame is still run while paused, but its render body is not called, so only the first
    // and third of the three count.
    fx.frame([&] { ++renders; });
    fx.app().resumeApp();
    fx.frame([&] { ++renders; });
    EXPECT_EQ(renders, 2);
}
