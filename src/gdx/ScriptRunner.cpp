/*
 * Plays a script's commands in order through one cursor, nextCommand_, which stops at the first
 * command not yet due or at a wait that has not ended. Per frame, pump() runs before the frame's
 * events and posts input, while afterRender() runs once the frame is drawn and writes the
 * screenshots and status lines that deliver() only queued. Command frames count from anchor_,
 * which moves each time a wait is fulfilled, so a script keeps its rhythm however long the game
 * takes to load.
 */
#include "gdx/ScriptRunner.h"

#include <cstdio>
#include <exception>

#include "gdx/Application.h"
#include "gdx/ApplicationListener.h"
#include "gdx/Graphics.h"
#include "gdx/Input.h"
#include "gdx/OverlayFont.h"
#include "gdx/ScriptedTextInput.h"

namespace gdx {

ScriptRunner::ScriptRunner(Application& app, InputScript script, ScriptedTextInput& textInput)
    : app_(app), script_(std::move(script)), textInput_(textInput) {}

void ScriptRunner::pump(int64_t frame) {
    const auto& commands = script_.commands();
    while (nextCommand_ < commands.size()) {
        const ScriptCommand& c = commands[nextCommand_];
        if (c.kind == ScriptCommand::Kind::Wait) {
            // A drawn wait is asked once the frame is drawn (afterRender).
            if (c.drawn) return;
            const WaitEnd end = waitEnds(c, frame);
            if (end == WaitEnd::No) return;
            if (end == WaitEnd::Skipped) {
                // A skipped wait leaves anchor_ alone. The cursor now stands on the next wait or
                // at the end, and the loop goes on in this same frame.
                skipPart();
                continue;
            }
            anchor_ = frame;
        } else {
            // When a wait ended in frame 120, a command at 5 is due in frame 125. A command that
            // is not due also holds back all those after it.
            if (anchor_ + c.frame > frame) return;
            deliver(c, frame);
            lastDelivered_ = frame;
        }
        ++nextCommand_;
    }
}

void ScriptRunner::skipPart() {
    // The wait's part is left out: the commands up to the next wait, which is asked as usual.
    const auto& commands = script_.commands();
    // Steps off the wait itself first; otherwise the loop below would stop on it at once.
    ++nextCommand_;
    while (nextCommand_ < commands.size() && commands[nextCommand_].kind != ScriptCommand::Kind::Wait)
        ++nextCommand_;
}

void ScriptRunner::askDrawnWait(int64_t frame) {
    const auto& commands = script_.commands();
    if (nextCommand_ >= commands.size()) return;
    const ScriptCommand& c = commands[nextCommand_];
    if (c.kind != ScriptCommand::Kind::Wait || !c.drawn) return;
    // Answered for the frame just drawn, as a wait asked when the next one begins would be.
    const WaitEnd end = waitEnds(c, frame + 1);
    if (end == WaitEnd::No) return;
    if (end == WaitEnd::Skipped) {
        skipPart();
        return;
    }
    anchor_ = frame + 1;
    ++nextCommand_;
    // Its screenshots and status lines at 0 are of this frame; the rest of its part follows from the
    // next one.
    while (nextCommand_ < commands.size() && commands[nextCommand_].frame == 0 &&
           (commands[nextCommand_].kind == ScriptCommand::Kind::Screenshot ||
            commands[nextCommand_].kind == ScriptCommand::Kind::Status)) {
        // deliver() only queues these two kinds, and afterRender empties the queues right after
        // this call, so they still show the frame just drawn.
        deliver(commands[nextCommand_], frame);
        lastDelivered_ = frame;
        ++nextCommand_;
    }
}

void ScriptRunner::deliver(const ScriptCommand& c, int64_t frame) {
    using K = ScriptCommand::Kind;
    using T = Input::Event::Type;
    Input& input = app_.getInput();
    // An open dialog is modal: it takes the keys, typed characters and touches.
    TextInputDialog& dialog = textInput_.dialog();
    // Asked anew for each command. Text, cancel, screenshot, status and exit are not input to the
    // dialog's fields and fall through to the second switch.
    if (dialog.isOpen()) {
        switch (c.kind) {
            case K::TouchDown:
            case K::MouseDown:
                // Marked as the dialog's press, so that its release is held back from the game
                // even if the dialog has closed by then.
                pointers_.press(c.pointer, true);
                dialog.touchDown(c.x, c.y, app_.getGraphics().getWidth(), app_.getGraphics().getHeight());
                return;
            case K::TouchUp:
                pointers_.release(c.pointer, true);
                return;
            case K::TouchDrag:
            case K::KeyUp:
                return;
            case K::KeyDown:
                dialog.keyDown(c.keycode);
                return;
            case K::Type:
                dialog.typeText(decodeUtf8(c.text));
                return;
            default:
                break;
        }
    }
    switch (c.kind) {
        case K::TouchDown:
            pointers_.press(c.pointer, false);
            input.postEvent(Input::Event::touch(T::TouchDown, c.x, c.y, c.pointer));
            break;
        case K::MouseDown: {
            // As the window posts a press of the left mouse button.
            pointers_.press(c.pointer, false);
            Input::Event press = Input::Event::touch(T::TouchDown, c.x, c.y, 0);
            press.clicks = c.clicks;
            input.postEvent(press);
            break;
        }
        case K::TouchDrag:
            input.postEvent(Input::Event::touch(T::TouchDragged, c.x, c.y, c.pointer));
            break;
        case K::TouchUp:
            // False for a press the dialog took: the game never saw it go down, so it gets no
            // release.
            if (pointers_.release(c.pointer, false))
                input.postEvent(Input::Event::touch(T::TouchUp, c.x, c.y, c.pointer));
            break;
        case K::KeyDown:
            input.postEvent(Input::Event::key(T::KeyDown, c.keycode));
            break;
        case K::KeyUp:
            input.postEvent(Input::Event::key(T::KeyUp, c.keycode));
            break;
        case K::Type:
            for (char32_t ch : decodeUtf8(c.text)) input.postEvent(Input::Event::typed(ch));
            break;
        case K::Text:
            textInput_.answer(c.text);
            break;
        case K::Cancel:
            textInput_.answer(std::nullopt);
            break;
        case K::Screenshot:
            shots_.push_back(c.text);
            break;
        case K::Status:
            // An untagged status is named after its frame: given in frame 42 it prints stage=42
            // and frames=43, since afterRender counts the frame just run.
            statusTags_.push_back(c.text.empty() ? std::to_string(frame) : c.text);
            break;
        case K::Exit:
            app_.exit();
            break;
        case K::Wait:
            break;
    }
}

// Asked once a frame until the wait ends. Done and Skipped clear the start time, so that the next
// wait gets its full time; No keeps it running.
ScriptRunner::WaitEnd ScriptRunner::waitEnds(const ScriptCommand& c, int64_t frame) {
    using clock = std::chrono::steady_clock;
    const clock::time_point now = clock::now();
    // Time runs from the first asking, even when the condition itself is not looked at until the
    // next frame.
    if (!waitingSince_) waitingSince_ = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - *waitingSince_).count();
    // The commands before the wait take effect in their frame: the answer comes from a later one.
    if (frame > lastDelivered_) {
        ScriptWait state = ScriptWait::Unknown;
        if (c.text == "input")
            state = textInput_.dialog().isOpen() ? ScriptWait::Done : ScriptWait::Pending;
        else
            state = app_.getListener().scriptWait(c.text, c.args);
        if (state == ScriptWait::Unknown) {
            std::fprintf(stderr, "vukovorq2: input script line %d: unknown condition \"%s\"\n", c.line,
                         c.text.c_str());
            app_.failRun(3);
            return WaitEnd::No;
        }
        if (state == ScriptWait::Done || state == ScriptWait::Skip) {
            waitingSince_.reset();
            std::printf("VK2WAIT line=%d %s %s frame=%lld ms=%lld\n", c.line, c.text.c_str(),
                        state == ScriptWait::Done ? "done" : "skipped", static_cast<long long>(frame),
                        static_cast<long long>(waited));
            std::fflush(stdout);
            return state == ScriptWait::Done ? WaitEnd::Done : WaitEnd::Skipped;
        }
    }
    // Comes after the condition, so a wait whose condition holds at last still ends normally even
    // when its time has just run out.
    if (waited > c.timeoutMs) {
        std::fprintf(stderr, "vukovorq2: input script line %d: \"wait %s\" still waiting after %lld s\n",
                     c.line, c.text.c_str(), static_cast<long long>(c.timeoutMs / 1000));
        // Printed before the run is failed, to record the state the game was stuck in.
        printStatus("timeout", frame);
        app_.failRun(3);
    }
    return WaitEnd::No;
}

void ScriptRunner::printStatus(const std::string& tag, int64_t frames) {
    std::string game;
    try {
        // A std::exception from the game becomes the field "error=status", so the line is printed
        // even when the game cannot describe itself.
        game = app_.getListener().statusLine();
    } catch (const std::exception& e) {
        game = "error=status";
        std::fprintf(stderr, "vukovorq2: status line: %s\n", e.what());
    }
    std::printf("VK2STATUS stage=%s%s%s frames=%lld\n", tag.c_str(), game.empty() ? "" : " ", game.c_str(),
                static_cast<long long>(frames));
    std::fflush(stdout);
}

void ScriptRunner::afterRender(int64_t frame) {
    // Must come first: a drawn wait that ends here may add to both queues emptied below.
    askDrawnWait(frame);
    for (const std::string& file : shots_) app_.writeScreenshot(file);
    shots_.clear();
    // Printed after the frame the command was given in, so they describe what it drew.
    for (const std::string& tag : statusTags_) printStatus(tag, frame + 1);
    statusTags_.clear();
}

void ScriptRunner::finish(int64_t framesRun) {
    // Already a count of frames, so nothing is added, unlike the frame index in afterRender.
    printStatus("exit", framesRun);
}

}  // namespace gdx
