#pragma once
// The scripted input of either backend (gdx/ScriptRunner.h runs it): a small text format, one command
// a line, that lets anyone drive the client end to end from the command line.
//
//   # a comment; blank lines are ignored
//   at 10 touchDown 100 200        pointer 0 goes down at window pixel (100, 200); an optional
//   at 12 touchDrag 110 220        fourth number picks the pointer (0 to 19)
//   at 14 touchUp 110 220
//   at 16 mouseDown 100 200 2      the left mouse button goes down at (100, 200) with the desktop's
//                                  click count (2: the second press of a double-click); touchUp
//                                  releases it
//   at 20 keyDown 19               a key code, or a key name ("Up", "Enter", "\"Num Enter\"")
//   at 21 keyUp 19
//   at 22 type "abc"               each character as a typed character (keyTyped)
//   at 30 text "hello"             answers the next (or the open) text-input dialog with "hello"
//   at 31 cancel                   cancels the next (or the open) text-input dialog
//   at 40 screenshot out.png       writes the frame as PNG once it has been drawn
//   at 45 status room              prints the status line, tagged "room", to the standard output
//   at 50 exit                     ends the run after that frame
//   after 3 keyUp 19               3 frames after the command on the line before
//   wait screen MenuScr 30s        waits until the game reports the condition (below)
//   waitdrawn vipboom 20 30s       the same, asked after each frame is drawn: the screenshots and
//                                  status lines at 0 after it are of the very frame it was answered
//                                  for (on the wall clock a later frame may no longer show what it
//                                  waited for, such as a burst that lasts under a second)
//
// Frames count from 0 (the first frame). A `wait` line divides the script: `at N` counts from the
// frame in which the last wait ended (from frame 0 before the first one), `after N` from the frame of
// the command on the line before. A wait starts once every command before it has been delivered and
// ends, at the earliest, in the frame after the last of them; it asks the game (the application
// listener) each frame whether its condition holds; past its time (wall-clock seconds, "90s"; 60 when
// not given) the run fails; when the game answers that the moment can no longer come (the next own
// turn of a battle that has ended), the commands after the wait up to the next one are left out. The
// condition `input` (a text-input dialog is open) is the platform's own;
// the listener answers every other one. A `waitdrawn` that holds after frame N is drawn ends as a
// wait asked in frame N + 1 would: its part counts from N + 1, its screenshots and status lines at 0
// excepted. Events of frame N are delivered in frame N, in script order,
// after the tasks posted before it; commands for the same frame keep their order. Text is UTF-8 in
// double quotes, with \" and \\ as escapes. A value type; parsing is pure.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gdx {

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptCommand {
    enum class Kind {
        TouchDown,
        TouchDrag,
        TouchUp,
        MouseDown,
        KeyDown,
        KeyUp,
        Type,
        Text,
        Cancel,
        Screenshot,
        Exit,
        Status,
        Wait
    };
    // Frames after the start of the command's part of the script (frame 0, or the end of the wait
    // that opens the part); a wait ends its part.
    int64_t frame = 0;
    Kind kind = Kind::Exit;
    int x = 0, y = 0, pointer = 0;
    int keycode = 0;
    std::string text;  // Type, Text: the text; Screenshot: the file; Status: the tag; Wait: the condition
    int line = 0;
    // Wait: the condition's arguments and the longest wait in milliseconds.
    std::vector<std::string> args = {};
    int64_t timeoutMs = 0;
    // MouseDown: the desktop's click count.
    int clicks = 0;
    // Wait: asked after each frame is drawn (`waitdrawn`) rather than before the next one begins.
    bool drawn = false;

    bool operator==(const ScriptCommand&) const = default;
};

class InputScript {
public:
    InputScript() = default;

    // Throws InputScriptError naming the line of the first bad command.
    static InputScript parse(std::string_view source);
    static InputScript fromFile(const std::filesystem::path& path);

    static constexpr int64_t DEFAULT_WAIT_MS = 60'000;

    // Part by part (the parts separated by their waits), each sorted by frame; commands of one frame
    // in script order.
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
};

}  // namespace gdx
