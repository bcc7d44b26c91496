#pragma once
// The message dialog: a wrapped message in the standard popup frame with up to three soft-key
// commands. It can also close itself at a given wall-clock time and then run an action (the wait box
// that gives up when the server does not answer). The canvas keeps one for the whole run
// (CCanvas::msgdlg) and refills it with every dialog call. Render thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Dialog.h"

class IAction;

class MsgDlg : public Dialog {
public:
    // The message with three commands (any may be absent) and no time-out; the pending action is
    // left as it was.
    void setInfo(const std::string& text, std::shared_ptr<Command> left, std::shared_ptr<Command> center,
                 std::shared_ptr<Command> right);
    // The same, closing itself at wall-clock time `time` (milliseconds) and then running `action`.
    void setInfo(const std::string& text, int64_t time, std::shared_ptr<IAction> action,
                 std::shared_ptr<Command> left, std::shared_ptr<Command> center,
                 std::shared_ptr<Command> right);
    // A new message and time-out, keeping the commands.
    void setInfo(const std::string& text, int64_t time, std::shared_ptr<IAction> action);

    void show() override;
    // Drops the pending action and the time-out.
    void close() override;
    // The time-out: once the wall clock reaches timeShow, the dialog ends and its action runs once.
    void update() override;
    void paint(mGraphics& g) override;

    // No time-out.
    static constexpr int64_t NO_TIME = -1;

    // The box of a message of `lines` lines (drawn only for one line or more) and the top of its
    // first line; the box grows by 8 pixels above and below for every line past the third.
    struct Layout {
        int32_t x, y, width, height;
        int32_t firstLineY;
    };
    static Layout layout(int32_t lines);
    // The most lines whose box stays on the screen and whose text ends above the soft-key
    // captions (at least one; no limit while the screen has no size); a longer message keeps that
    // many, its last line ending with ELLIPSIS.
    static int32_t maxLines();
    static constexpr const char* ELLIPSIS = "...";

    // The message in lines; absent for an empty message (no box is drawn then).
    std::optional<std::vector<std::string>> info;
    std::shared_ptr<IAction> action;
    int64_t timeCountDown = 0;
    int64_t timeShow = NO_TIME;

private:
    void wrap(const std::string& text);
};
