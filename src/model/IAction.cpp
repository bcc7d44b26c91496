/*
 * Adapts any callable to IAction by moving it into a private object whose perform does nothing
 * when the function is empty.
 */
#include "model/IAction.h"

namespace {

class FunctionAction final : public IAction {
public:
    explicit FunctionAction(std::function<void()> fn) : fn_(std::move(fn)) {}
    void perform() override {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

}  // namespace

std::shared_ptr<IAction> IAction::of(std::function<void()> fn) {
    return std::make_shared<FunctionAction>(std::move(fn));
}
