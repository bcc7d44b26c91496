// The window's mouse buttons around the modal text dialog: the game's press whose release the
// dialog takes leaves no button held (a later motion is no drag), and a press on the dialog never
// reaches the game, not even its release after the dialog has closed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdx/MouseButtons.h"

namespace {

constexpr int kLeft = 1;
constexpr int kRight = 3;

struct Event {
    bool down;
    int button;
    bool dialogOpen;
    // The game gets the event; a motion after it is a drag.
    bool toGame, drag;
};

TEST(MouseButtonsTest, TheDialogKeepsTheReleasesItTookAndThePressesItGot) {
    struct Case {
        const char* what;
        std::vector<Event> events;
    };
    const Case cases[] = {
        {"a click on the game", {{true, kLeft, false, true, true}, {false, kLeft, false, true, false}}},
        {"a press that opened the dialog, released on it",
         {{true, kLeft, false, true, true}, {false, kLeft, true, false, false}}},
        {"a press on the dialog's OK that closed it, released on the game",
         {{true, kLeft, true, false, false}, {false, kLeft, false, false, false}}},
        {"then a click on the game again",
         {{true, kLeft, true, false, false},
          {false, kLeft, false, false, false},
          {true, kLeft, false, true, true},
          {false, kLeft, false, true, false}}},
        {"a second button held across the dialog",
         {{true, kRight, false, true, true},
          {true, kLeft, true, false, true},
          {false, kLeft, false, false, true},
          {false, kRight, false, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gdx::MouseButtons buttons;
        for (size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            const bool toGame =
                e.down ? buttons.press(e.button, e.dialogOpen) : buttons.release(e.button, e.dialogOpen);
            EXPECT_EQ(toGame, e.toGame) << "event " << i;
            EXPECT_EQ(buttons.gameHolds(), e.drag) << "event " << i;
        }
    }
}

}  // namespace
