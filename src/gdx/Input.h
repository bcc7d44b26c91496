#pragma once
// Input of the application: the input processor that receives events, the state of the keys and of
// the pointers (mouse or fingers), vibration and the platform's text-input dialog.
//
// Backends turn platform events into Input::Event and post them (thread-safe); the application
// delivers them to the processor once per frame, after the posted tasks and before render, and keeps
// the key and pointer state up to date as it does. Owned by the Application (reached as
// Gdx::input); everything but postEvent belongs to the render thread.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gdx/Keys.h"

namespace gdx {

class InputProcessor;

class Input {
public:
    using Keys = gdx::Keys;

    enum class OnscreenKeyboardType { Default, NumberPad, PhonePad, Email, Password, URI };

    // Receives the answer of the text-input dialog on the render thread: input() with the text when
    // the player confirms, canceled() when the dialog is dismissed.
    class TextInputListener {
    public:
        virtual ~TextInputListener() = default;
        virtual void input(const std::string& text) = 0;
        virtual void canceled() = 0;
    };

    // One open text-input dialog, as the backend's dialog sees it.
    struct TextInputRequest {
        std::shared_ptr<TextInputListener> listener;
        std::string title;
        std::string text;
        std::string hint;
        OnscreenKeyboardType type = OnscreenKeyboardType::Default;
    };

    // The backend's text-input dialog: shows the request and, later, answers it on the render
    // thread through the listener.
    class TextInputHandler {
    public:
        virtual ~TextInputHandler() = default;
        virtual void open(TextInputRequest request) = 0;
        // A request is shown and not yet answered.
        virtual bool isOpen() const = 0;
    };

    struct Event {
        enum class Type {
            KeyDown,
            KeyUp,
            KeyTyped,
            TouchDown,
            TouchUp,
            TouchCancelled,
            TouchDragged,
            MouseMoved,
            Scrolled
        };
        Type type = Type::KeyDown;
        int keycode = 0;
        char32_t character = 0;
        int x = 0, y = 0;
        int pointer = 0;
        int button = 0;
        // A mouse press: the desktop's click count (1 a single click, 2 a double click, ...), which
        // follows the system's double-click time and distance; 0 for a touch.
        int clicks = 0;
        float scrollX = 0, scrollY = 0;

        static Event key(Type type, int keycode);
        static Event typed(char32_t character);
        static Event touch(Type type, int x, int y, int pointer, int button = 0);
        static Event moved(int x, int y);
        static Event scroll(float amountX, float amountY);
    };

    static constexpr int MaxPointers = 20;

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The processor receives every event from the next delivery on; nullptr drops them.
    void setInputProcessor(InputProcessor* processor) { processor_ = processor; }
    InputProcessor* getInputProcessor() const { return processor_; }

    // Pointer state: whether a pointer (0 to 19) is down, and its last position in screen pixels.
    bool isTouched() const;
    bool isTouched(int pointer) const;
    // A pointer went down during the last delivery.
    bool justTouched() const { return justTouched_; }
    // The click count of the press being delivered (Event::clicks): 0 for a touch.
    int getClickCount() const { return clicks_; }
    int getX(int pointer = 0) const;
    int getY(int pointer = 0) const;
    int getDeltaX(int pointer = 0) const;
    int getDeltaY(int pointer = 0) const;
    // Key state: held now; pressed during the last delivery. Keys::ANY_KEY asks about all keys.
    bool isKeyPressed(int keycode) const;
    bool isKeyJustPressed(int keycode) const;

    // No vibration motor here: does nothing.
    void vibrate(int milliseconds) { (void)milliseconds; }

    // The text-input dialog is open: it takes the keys and the pointer until it is answered, so the
    // releases of what was held when it opened never reach the processor.
    bool isTextInputOpen() const { return textInputHandler_ != nullptr && textInputHandler_->isOpen(); }
    // Opens the text-input dialog; the answer reaches the listener on the render thread. Without a
    // dialog (no backend) the request is cancelled at once.
    void getTextInput(std::shared_ptr<TextInputListener> listener, const std::string& title,
                      const std::string& text, const std::string& hint,
                      OnscreenKeyboardType type = OnscreenKeyboardType::Default);

    // Backend side.
    void postEvent(const Event& event);  // any thread
    void processEvents();                // render thread, once a frame
    void setTextInputHandler(TextInputHandler* handler) { textInputHandler_ = handler; }
    // Forgets all key and pointer state (focus lost, tests).
    void resetState();

private:
    struct Pointer {
        bool down = false;
        int x = 0, y = 0, deltaX = 0, deltaY = 0;
    };

    void deliver(const Event& event);
    void dispatch(const Event& event);
    static bool validPointer(int pointer) { return pointer >= 0 && pointer < MaxPointers; }
    static bool validKey(int keycode) { return keycode >= 0 && keycode <= Keys::MAX_KEYCODE; }

    InputProcessor* processor_ = nullptr;
    TextInputHandler* textInputHandler_ = nullptr;

    std::mutex queueMutex_;
    std::vector<Event> queue_;
    std::vector<Event> delivering_;

    std::array<Pointer, MaxPointers> pointers_{};
    std::array<bool, Keys::MAX_KEYCODE + 1> keys_{};
    std::array<bool, Keys::MAX_KEYCODE + 1> justPressed_{};
    int keysDown_ = 0;
    bool anyJustPressed_ = false;
    bool justTouched_ = false;
    int clicks_ = 0;
};

}  // namespace gdx
