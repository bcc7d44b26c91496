/*
 * Events posted from other threads wait in a mutex-guarded queue until processEvents() takes the
 * whole batch on the render thread. Each event then passes through deliver(), which first records
 * it in the key and pointer arrays and then hands it to the processor through dispatch(). The
 * query methods read those arrays without locking, so they belong to the same thread as the
 * delivery. The "just" flags and the deltas describe one batch and start afresh with the next.
 */
#include "gdx/Input.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "gdx/InputProcessor.h"

namespace gdx {

Input::Event Input::Event::key(Type type, int keycode) {
    Event e;
    e.type = type;
    e.keycode = keycode;
    return e;
}

Input::Event Input::Event::typed(char32_t character) {
    Event e;
    e.type = Type::KeyTyped;
    e.character = character;
    return e;
}

// Leaves clicks at 0, so a mouse press needs its click count set on the returned event before it
// is posted.
Input::Event Input::Event::touch(Type type, int x, int y, int pointer, int button) {
    Event e;
    e.type = type;
    e.x = x, e.y = y, e.pointer = pointer, e.button = button;
    return e;
}

Input::Event Input::Event::moved(int x, int y) {
    Event e;
    e.type = Type::MouseMoved;
    e.x = x, e.y = y;
    return e;
}

Input::Event Input::Event::scroll(float amountX, float amountY) {
    Event e;
    e.type = Type::Scrolled;
    e.scrollX = amountX, e.scrollY = amountY;
    return e;
}

bool Input::isTouched() const {
    for (const Pointer& p : pointers_)
        if (p.down) return true;
    return false;
}

// The range check comes first because it guards the array index: pointer -1 or 20 is simply
// reported as not down.
bool Input::isTouched(int pointer) const {
    return validPointer(pointer) && pointers_[pointer].down;
}

int Input::getX(int pointer) const {
    return validPointer(pointer) ? pointers_[pointer].x : 0;
}
int Input::getY(int pointer) const {
    return validPointer(pointer) ? pointers_[pointer].y : 0;
}
// The sum of the moves in the last batch: from x 10, drags to 15 and then 12 give 5 - 3 = 2.
int Input::getDeltaX(int pointer) const {
    return validPointer(pointer) ? pointers_[pointer].deltaX : 0;
}
int Input::getDeltaY(int pointer) const {
    return validPointer(pointer) ? pointers_[pointer].deltaY : 0;
}

// ANY_KEY is answered from the count of held keys, before the range check and without a scan of
// the array.
bool Input::isKeyPressed(int keycode) const {
    if (keycode == Keys::ANY_KEY) return keysDown_ > 0;
    return validKey(keycode) && keys_[keycode];
}

// Stays true for a key pressed and released within one batch, which isKeyPressed() would miss.
bool Input::isKeyJustPressed(int keycode) const {
    if (keycode == Keys::ANY_KEY) return anyJustPressed_;
    return validKey(keycode) && justPressed_[keycode];
}

void Input::getTextInput(std::shared_ptr<TextInputListener> listener, const std::string& title,
                         const std::string& text, const std::string& hint, OnscreenKeyboardType type) {
    if (!listener) return;
    if (!textInputHandler_) {
        // This call happens before getTextInput() returns, so the caller must be ready for the
        // answer already.
        listener->canceled();
        return;
    }
    textInputHandler_->open(TextInputRequest{std::move(listener), title, text, hint, type});
}

void Input::postEvent(const Event& event) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(event);
}

void Input::processEvents() {
    {
        std::lock_guard lock(queueMutex_);
        // The swap keeps the lock short and lets handlers run without it. An event posted by a
        // handler lands in queue_ and waits for the next call instead of growing the vector being
        // iterated.
        delivering_.swap(queue_);
    }
    justTouched_ = false;
    anyJustPressed_ = false;
    justPressed_.fill(false);
    for (Pointer& p : pointers_) p.deltaX = p.deltaY = 0;
    for (const Event& e : delivering_) deliver(e);
    delivering_.clear();
}

// Events still in the queue are kept, and the processor is not told of any release. A late KeyUp
// for a key forgotten here finds it not held and leaves the count alone.
void Input::resetState() {
    pointers_.fill(Pointer{});
    keys_.fill(false);
    justPressed_.fill(false);
    keysDown_ = 0;
    anyJustPressed_ = false;
    justTouched_ = false;
}

void Input::deliver(const Event& e) {
    using T = Event::Type;
    // The state is updated first, so a processor asking about the key or pointer sees the event.
    switch (e.type) {
        case T::KeyDown:
            if (validKey(e.keycode)) {
                // A repeated KeyDown for a held key counts once, so a single KeyUp brings the
                // count back; it still marks the key as just pressed.
                if (!keys_[e.keycode]) ++keysDown_;
                keys_[e.keycode] = true;
                justPressed_[e.keycode] = true;
                anyJustPressed_ = true;
            }
            break;
        case T::KeyUp:
            // A release without a recorded press is skipped here, which keeps keysDown_ from going
            // below 0; the processor still receives it.
            if (validKey(e.keycode) && keys_[e.keycode]) {
                keys_[e.keycode] = false;
                --keysDown_;
            }
            break;
        case T::TouchDown:
        case T::TouchUp:
        case T::TouchCancelled:
        case T::TouchDragged:
            if (validPointer(e.pointer)) {
                Pointer& p = pointers_[e.pointer];
                p.deltaX += e.x - p.x;
                p.deltaY += e.y - p.y;
                // A new touch is no movement: a finger lifted at x 10 and put down at x 300 yields
                // a delta of 0, not 290.
                if (e.type == T::TouchDown) p.deltaX = p.deltaY = 0;
                p.x = e.x, p.y = e.y;
                if (e.type == T::TouchDown) p.down = true, justTouched_ = true;
                if (e.type == T::TouchUp || e.type == T::TouchCancelled) p.down = false;
            }
            break;
        case T::MouseMoved:
            pointers_[0].deltaX += e.x - pointers_[0].x;
            pointers_[0].deltaY += e.y - pointers_[0].y;
            pointers_[0].x = e.x, pointers_[0].y = e.y;
            break;
        default:
            break;
    }
    if (!processor_) return;
    // Caught for each event, so a throwing handler does not cost the rest of the batch.
    try {
        dispatch(e);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "gdx: failure in an input handler: %s\n", ex.what());
    } catch (...) {
        std::fprintf(stderr, "gdx: unknown failure in an input handler\n");
    }
}

// Relies on deliver() having checked processor_ for null. The handlers' return values are ignored
// here.
void Input::dispatch(const Event& e) {
    using T = Event::Type;
    switch (e.type) {
        case T::KeyDown:
            processor_->keyDown(e.keycode);
            break;
        case T::KeyUp:
            processor_->keyUp(e.keycode);
            break;
        case T::KeyTyped:
            processor_->keyTyped(e.character);
            break;
        case T::TouchDown:
            // touchDown() has no click parameter, so the count is set before the call for the
            // handler to read through getClickCount().
            clicks_ = e.clicks;
            processor_->touchDown(e.x, e.y, e.pointer, e.button);
            clicks_ = 0;
            break;
        case T::TouchUp:
            processor_->touchUp(e.x, e.y, e.pointer, e.button);
            break;
        case T::TouchCancelled:
            processor_->touchCancelled(e.x, e.y, e.pointer, e.button);
            break;
        case T::TouchDragged:
            processor_->touchDragged(e.x, e.y, e.pointer);
            break;
        case T::MouseMoved:
            processor_->mouseMoved(e.x, e.y);
            break;
        case T::Scrolled:
            processor_->scrolled(e.scrollX, e.scrollY);
            break;
    }
}

}  // namespace gdx
