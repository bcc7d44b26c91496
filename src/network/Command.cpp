#include "network/Command.h"

#include "model/IAction.h"

Command::Command(std::string caption, std::shared_ptr<IAction> action)
    : caption(std::move(caption)), action(std::move(action)) {}

std::shared_ptr<Command> Command::of(std::string caption, std::function<void()> fn) {
    return std::make_shared<Command>(std::move(caption), IAction::of(std::move(fn)));
}

void Command::paint(mGraphics& g) {
    (void)g;
}

void Command::perform() const {
    // A local hold: the action may replace the command that carries it while it runs.
    const std::shared_ptr<IAction> held = action;
    if (held) held->perform();
}
