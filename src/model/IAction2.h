#pragma once
// The one-method callback with an argument: it completes asynchronous image loads and receives the
// finished device-layer Image (absent when the load failed). IAction2::of wraps any callable;
// holders keep them as std::shared_ptr<IAction2>. Performed on the render thread.

#include <functional>
#include <memory>

class Image;

class IAction2 {
public:
    virtual ~IAction2() = default;
    virtual void perform(const std::shared_ptr<Image>& image) = 0;

    // An action that calls `fn` with the image.
    static std::shared_ptr<IAction2> of(std::function<void(const std::shared_ptr<Image>&)> fn);
};
