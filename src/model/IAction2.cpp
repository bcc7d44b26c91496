/*
 * Adapts a callable that takes an image to IAction2; perform hands the image pointer on as it is,
 * null included, and skips an empty function.
 */
#include "model/IAction2.h"

namespace {

class FunctionAction2 final : public IAction2 {
public:
    explicit FunctionAction2(std::function<void(const std::shared_ptr<Image>&)> fn) : fn_(std::move(fn)) {}
    void perform(const std::shared_ptr<Image>& image) override {
        if (fn_) fn_(image);
    }

private:
    std::function<void(const std::shared_ptr<Image>&)> fn_;
};

}  // namespace

std::shared_ptr<IAction2> IAction2::of(std::function<void(const std::shared_ptr<Image>&)> fn) {
    return std::make_shared<FunctionAction2>(std::move(fn));
}
