/*
 * Checks that SafeInput passes events to the processor it owns, hands the results back, and turns
 * an exception into a handled event with a note in CrashLog::lastKey. One fake processor throws
 * from its handlers and the other recognises a single key, which separates the two paths.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/SafeInput.h"
#include "model/CrashLog.h"

namespace {

// A processor whose every event fails.
class Failing : public gdx::InputProcessor {
public:
    bool keyDown(int) override { throw std::runtime_error("x"); }
    bool keyUp(int) override { throw std::runtime_error("x"); }
    bool keyTyped(char32_t) override { throw std::runtime_error("x"); }
    bool touchDown(int, int, int, int) override { throw std::runtime_error("x"); }
    bool touchUp(int, int, int, int) override { throw std::runtime_error("x"); }
    bool touchCancelled(int, int, int, int) override { throw std::runtime_error("x"); }
    bool touchDragged(int, int, int) override { throw std::runtime_error("x"); }
    bool mouseMoved(int, int) override { throw std::runtime_error("x"); }
    bool scrolled(float, float) override { throw std::runtime_error("x"); }
};

// Overrides keyDown alone, so a touch gets the default answer of InputProcessor, which the test
// expects to be false.
class Passing : public gdx::InputProcessor {
public:
    bool keyDown(int code) override { return code == 7; }
};

TEST(SafeInputTest, AFailureIsRecordedWithTheEventsLabelAndHandled) {
    SafeInput in(std::make_unique<Failing>());
    struct Case {
        // Held as a callable so that the event fires inside the loop, just before lastKey is read.
        std::function<bool()> event;
        const char* label;
    } cases[] = {
        {[&] { return in.keyDown(29); }, "Phím 29"},
        {[&] { return in.keyUp(-5); }, "Nhả phím -5"},
        {[&] { return in.keyTyped(U'a'); }, "Gõ phím"},
        {[&] { return in.touchDown(1, 2, 0, 0); }, "Chạm"},
        {[&] { return in.touchUp(1, 2, 0, 0); }, "Nhả chạm"},
        {[&] { return in.touchCancelled(1, 2, 0, 0); }, "Huỷ chạm"},
        {[&] { return in.touchDragged(1, 2, 0); }, "Kéo"},
        {[&] { return in.mouseMoved(1, 2); }, "Chuột"},
        {[&] { return in.scrolled(0, 1); }, "Cuộn"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.event()) << c.label;
        // Searching backwards from position 0 makes this a starts-with test: key 29 must give
        // "Phím 29: runtime_error - x", and whatever follows is left open.
        EXPECT_EQ(CrashLog::lastKey.rfind(std::string(c.label) + ": runtime_error - x", 0), 0u)
            << CrashLog::lastKey;
    }
}

TEST(SafeInputTest, ResultsPassThrough) {
    SafeInput in(std::make_unique<Passing>());
    EXPECT_TRUE(in.keyDown(7));
    EXPECT_FALSE(in.keyDown(8));
    EXPECT_FALSE(in.touchDown(0, 0, 0, 0));
}

}  // namespace
