#pragma once
// The window's text-input dialog: a modal box drawn by the platform layer over the game, with the
// request's title, a one-line field (the hint while it is empty, stars for passwords), a caret that
// the arrow keys, Home and End move, and "Hủy" (cancel) and "OK" buttons, all in a face that shows
// every Vietnamese mark. Enter (or keypad Enter) and OK
// confirm, Escape and Cancel dismiss; the answer reaches the request's listener through the post
// function (the render thread's task queue). While it is open the window sends it every key, typed
// character and click instead of the game. A number-pad request accepts digits only. Owned by the
// window backend; render thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gdx/Input.h"
#include "gdx/OrthographicCamera.h"

namespace gdx {

class OverlayFont;
class ShapeRenderer;
class SpriteBatch;

class TextInputDialog final : public Input::TextInputHandler {
public:
    using Post = std::function<void(std::function<void()>)>;

    explicit TextInputDialog(Post post);
    ~TextInputDialog() override;

    // Opening while another request is open cancels the older one.
    void open(Input::TextInputRequest request) override;
    bool isOpen() const override { return request_.has_value(); }
    // The open request; null while closed.
    const Input::TextInputRequest* request() const { return request_ ? &*request_ : nullptr; }

    // Editing. Control characters are ignored by typeText; paste drops line breaks.
    void typeText(std::u32string_view text);
    void paste(std::string_view clipboardUtf8);
    void keyDown(int keycode);
    void confirm();
    void cancel();
    // Closes the dialog with this answer (none: cancelled), whatever the field holds.
    void finish(std::optional<std::string> answer);
    // A click in screen pixels on a screen of the given size: the buttons answer, the rest is ignored.
    void touchDown(int x, int y, int screenWidth, int screenHeight);

    const std::u32string& text() const { return text_; }
    size_t caret() const { return caret_; }
    // What the field shows: the text, or one "*" per character for a password.
    std::u32string shownText() const;

    // Draws the dialog over the whole back buffer of the current Graphics.
    void draw(int screenWidth, int screenHeight);

private:
    struct Box {
        float x, y, w, h;
        bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    };
    struct Layout {
        int scale;
        Box panel, field, cancel, ok;
    };
    static Layout layoutFor(int screenWidth, int screenHeight);

    Post post_;
    std::optional<Input::TextInputRequest> request_;
    std::u32string text_;
    size_t caret_ = 0;
    int blink_ = 0;

    std::unique_ptr<OverlayFont> font_;
    std::unique_ptr<SpriteBatch> batch_;
    std::unique_ptr<ShapeRenderer> shapes_;
    OrthographicCamera camera_;
};

}  // namespace gdx
