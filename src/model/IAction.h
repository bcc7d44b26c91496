#pragma once
// The one-method callback of the game: the action behind every soft-key command, menu row, dialog
// button and deferred task. Implementations are small objects that capture the screen or record
// they act on; IAction::of wraps any callable. Holders keep them as std::shared_ptr<IAction>.
// Performed on the render thread.

#include <functional>
#include <memory>

class IAction {
public:
    virtual ~IAction() = default;
    virtual void perform() = 0;

    // An action that calls `fn`.
    static std::shared_ptr<IAction> of(std::function<void()> fn);
};
