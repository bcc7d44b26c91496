#pragma once
// A soft-key command: the caption shown on the command bar of a screen or dialog (or as a row of a
// menu) and the action it performs when it fires. Screens, dialogs, menus and text fields hold their
// commands as std::shared_ptr, since one command may sit in several places at once (a text field's
// clear command is also its dialog's right soft key). Render thread only.

#include <functional>
#include <memory>
#include <string>

class IAction;
class mGraphics;

class Command {
public:
    Command() = default;
    Command(std::string caption, std::shared_ptr<IAction> action);
    virtual ~Command() = default;

    // A command whose action calls `fn`.
    static std::shared_ptr<Command> of(std::string caption, std::function<void()> fn);

    // Commands draw nothing of their own; their holders draw the caption.
    virtual void paint(mGraphics& g);

    // Performs the action when there is one.
    void perform() const;

    std::string caption;
    // May be absent: the caption then shows, and firing it does nothing.
    std::shared_ptr<IAction> action;
};
