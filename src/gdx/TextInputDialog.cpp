/*
 * Keeps one pending text request, edits its answer as UTF-32 code points and draws it as an
 * overlay. An engaged request_ is what makes the dialog open: the editing, click and drawing calls
 * return at once without it. Text goes from UTF-8 to code points on opening and back on
 * confirming, so the caret counts characters, not bytes, and stays between 0 and the text's
 * length. Confirming, cancelling and being replaced by a newer request all end in finish, which
 * clears the state and posts the listener's callback. Clicks and drawing share layoutFor, so both
 * must be given the same screen size.
 */
#include "gdx/TextInputDialog.h"

#include <algorithm>
#include <cmath>

#include "gdx/Gdx.h"
#include "gdx/Gl.h"
#include "gdx/Graphics.h"
#include "gdx/Keys.h"
#include "gdx/OverlayFont.h"
#include "gdx/ShapeRenderer.h"
#include "gdx/SpriteBatch.h"

namespace gdx {

namespace {

const Color kShade(0, 0, 0, 0.6f);
const Color kPanel(0.93f, 0.95f, 0.98f, 1);
const Color kBorder(0.12f, 0.43f, 0.71f, 1);
const Color kField(1, 1, 1, 1);
const Color kText(0.1f, 0.1f, 0.15f, 1);
const Color kHint(0.55f, 0.57f, 0.62f, 1);
const Color kButton(0.12f, 0.43f, 0.71f, 1);
const Color kButtonText(1, 1, 1, 1);

}  // namespace

TextInputDialog::TextInputDialog(Post post) : post_(std::move(post)) {}

// Defined here because the header only forward-declares the font, batch and shape types, and their
// unique_ptrs need the complete types to delete them.
TextInputDialog::~TextInputDialog() = default;

void TextInputDialog::open(Input::TextInputRequest request) {
    // The older listener must be told of the cancellation before its request is overwritten below.
    if (request_) finish(std::nullopt);
    text_ = decodeUtf8(request.text);
    caret_ = text_.size();
    blink_ = 0;
    request_ = std::move(request);
}

void TextInputDialog::finish(std::optional<std::string> answer) {
    if (!request_) return;
    // The listener is taken out before the reset, and the posted task then holds its own
    // reference, so it outlives the request. State is cleared before posting, so a callback that
    // opens a new dialog finds this one closed even if post_ runs it at once.
    std::shared_ptr<Input::TextInputListener> listener = std::move(request_->listener);
    request_.reset();
    text_.clear();
    caret_ = 0;
    if (!listener) return;
    post_([listener, answer = std::move(answer)] {
        if (answer)
            listener->input(*answer);
        else
            listener->canceled();
    });
}

void TextInputDialog::confirm() {
    finish(encodeUtf8(text_));
}

void TextInputDialog::cancel() {
    finish(std::nullopt);
}

void TextInputDialog::typeText(std::u32string_view text) {
    if (!request_) return;
    const bool digitsOnly = request_->type == Input::OnscreenKeyboardType::NumberPad;
    for (char32_t c : text) {
        if (c < 0x20 || c == 0x7F) continue;
        if (digitsOnly && (c < U'0' || c > U'9')) continue;
        // Advancing the caret after each insertion keeps the typed order: with "ad" and the caret
        // at 1, typing "bc" gives "abcd" and leaves the caret at 3.
        text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(caret_), c);
        ++caret_;
    }
    // Restarts the blink in its visible phase, so the caret shows while the user types.
    blink_ = 0;
}

void TextInputDialog::paste(std::string_view clipboardUtf8) {
    std::u32string text = decodeUtf8(clipboardUtf8);
    // Line breaks become spaces before typeText, which would skip them as control characters and
    // join the words: "a\nb" is entered as "a b". A CR LF pair gives two spaces.
    std::replace(text.begin(), text.end(), U'\n', U' ');
    std::replace(text.begin(), text.end(), U'\r', U' ');
    typeText(text);
}

void TextInputDialog::keyDown(int keycode) {
    if (!request_) return;
    blink_ = 0;
    switch (keycode) {
        case Keys::ENTER:
        case Keys::NUMPAD_ENTER:
            confirm();
            break;
        case Keys::ESCAPE:
        case Keys::BACK:
            cancel();
            break;
        case Keys::BACKSPACE:
            // The caret steps back first, then the character now at it goes: in "abc" with the
            // caret at 2, "b" is erased and the caret ends at 1.
            if (caret_ > 0) text_.erase(--caret_, 1);
            break;
        case Keys::FORWARD_DEL:
            if (caret_ < text_.size()) text_.erase(caret_, 1);
            break;
        case Keys::LEFT:
            if (caret_ > 0) --caret_;
            break;
        case Keys::RIGHT:
            if (caret_ < text_.size()) ++caret_;
            break;
        case Keys::HOME:
            caret_ = 0;
            break;
        case Keys::END:
            caret_ = text_.size();
            break;
        default:
            break;
    }
}

void TextInputDialog::touchDown(int x, int y, int screenWidth, int screenHeight) {
    if (!request_) return;
    const Layout l = layoutFor(screenWidth, screenHeight);
    const auto px = static_cast<float>(x), py = static_cast<float>(y);
    if (l.ok.contains(px, py))
        confirm();
    else if (l.cancel.contains(px, py))
        cancel();
}

// The result has as many characters as text_, so caret_ is a valid index into either; draw relies
// on this to measure the masked text.
std::u32string TextInputDialog::shownText() const {
    if (request_ && request_->type == Input::OnscreenKeyboardType::Password)
        return std::u32string(text_.size(), U'*');
    return text_;
}

TextInputDialog::Layout TextInputDialog::layoutFor(int screenWidth, int screenHeight) {
    Layout l{};
    // A whole-number scale, at least 1, taken from the tighter dimension: 480 x 640 gives min(2,
    // 3) = 2, and every measure below is multiplied by it.
    l.scale = std::max(1, std::min(screenWidth / 240, screenHeight / 200));
    const auto s = static_cast<float>(l.scale);
    const float w = static_cast<float>(screenWidth) - 16 * s;
    const float h = 78 * s;
    const float x = 8 * s;
    const float y = std::max(0.0f, static_cast<float>(screenHeight) / 3 - h / 2);
    // Rows of one text line each (OverlayFont::PixelSize, descenders included) with room around them.
    l.panel = {x, y, w, h};
    l.field = {x + 6 * s, y + 22 * s, w - 12 * s, 19 * s};
    // The 18 units are the left margin, the gap and the right margin, 6 each. At 480 x 640 the
    // panel is 448 wide, so each button is (448 - 36) / 2 = 206 pixels.
    const float bw = (w - 18 * s) / 2;
    l.cancel = {x + 6 * s, y + 50 * s, bw, 21 * s};
    l.ok = {x + 12 * s + bw, y + 50 * s, bw, 21 * s};
    return l;
}

void TextInputDialog::draw(int screenWidth, int screenHeight) {
    if (!request_ || !Gdx::graphics) return;
    // Created on the first draw, when a Graphics is known to exist, and reused by later requests.
    if (!font_) {
        font_ = std::make_unique<OverlayFont>();
        batch_ = std::make_unique<SpriteBatch>(256);
        shapes_ = std::make_unique<ShapeRenderer>(512);
    }
    ++blink_;
    const Layout l = layoutFor(screenWidth, screenHeight);
    const int s = l.scale;
    const auto fs = static_cast<float>(s);

    // The overlay covers the whole window, whatever the game left set.
    gl::glViewport(0, 0, screenWidth, screenHeight);
    gl::glDisable(gl::GL_SCISSOR_TEST);
    gl::glEnable(gl::GL_BLEND);
    gl::glBlendFunc(gl::GL_SRC_ALPHA, gl::GL_ONE_MINUS_SRC_ALPHA);
    // The flipped y axis puts (0, 0) at the top left, matching the coordinates of layoutFor and
    // touchDown.
    camera_.setToOrtho(true, static_cast<float>(screenWidth), static_cast<float>(screenHeight));

    shapes_->setProjectionMatrix(camera_.combined);
    shapes_->begin();
    shapes_->setColor(kShade);
    shapes_->rect(0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    shapes_->setColor(kBorder);
    // Borders are filled boxes one scaled unit larger on each side, with the inner box painted
    // over them, so the order of these calls matters.
    shapes_->rect(l.panel.x - fs, l.panel.y - fs, l.panel.w + 2 * fs, l.panel.h + 2 * fs);
    shapes_->setColor(kPanel);
    shapes_->rect(l.panel.x, l.panel.y, l.panel.w, l.panel.h);
    shapes_->setColor(kBorder);
    shapes_->rect(l.field.x - fs, l.field.y - fs, l.field.w + 2 * fs, l.field.h + 2 * fs);
    shapes_->setColor(kField);
    shapes_->rect(l.field.x, l.field.y, l.field.w, l.field.h);
    shapes_->setColor(kButton);
    shapes_->rect(l.cancel.x, l.cancel.y, l.cancel.w, l.cancel.h);
    shapes_->rect(l.ok.x, l.ok.y, l.ok.w, l.ok.h);
    shapes_->end();

    // The field shows the end of a text too long for it, and the caret where the text is edited.
    const std::u32string shown = shownText();
    const float room = l.field.w - 6 * fs;
    size_t first = 0;
    // First drops characters from the left until the stretch up to the caret fits, then extends
    // right while there is room. If each character were 10 wide and the room 55, a caret at 8
    // would give first = 3 and, at most, last = 8.
    while (first < caret_ && font_->width(std::u32string_view(shown).substr(first, caret_ - first), s) > room)
        ++first;
    size_t last = first;
    while (last < shown.size() && font_->width(std::u32string_view(shown).substr(first, last + 1 - first), s) <= room)
        ++last;
    const std::u32string visible = shown.substr(first, last - first);
    const float line = font_->lineHeight(s);
    const float textX = l.field.x + 3 * fs, textY = l.field.y + std::floor((l.field.h - line) / 2);

    batch_->setProjectionMatrix(camera_.combined);
    batch_->begin();
    // The title on one line: as many characters as fit the panel.
    std::u32string title = decodeUtf8(request_->title);
    while (!title.empty() && font_->width(title, s) > l.panel.w - 12 * fs) title.pop_back();
    font_->draw(*batch_, title, l.panel.x + 6 * fs, l.panel.y + std::floor((l.field.y - l.panel.y - line) / 2),
                s, kText);
    if (text_.empty() && !request_->hint.empty()) {
        std::u32string hint = decodeUtf8(request_->hint);
        while (!hint.empty() && font_->width(hint, s) > room) hint.pop_back();
        font_->draw(*batch_, hint, textX, textY, s, kHint);
    } else {
        font_->draw(*batch_, visible, textX, textY, s, kText);
    }
    // The buttons speak the game's language.
    const std::u32string cancelText = U"Hủy", okText = U"OK";
    const float buttonTextY = l.cancel.y + std::floor((l.cancel.h - line) / 2);
    font_->draw(*batch_, cancelText, l.cancel.x + std::floor((l.cancel.w - font_->width(cancelText, s)) / 2),
                buttonTextY, s, kButtonText);
    font_->draw(*batch_, okText, l.ok.x + std::floor((l.ok.w - font_->width(okText, s)) / 2), buttonTextY, s,
                kButtonText);
    batch_->end();

    // blink_ counts draws, so the caret switches between shown and hidden every 30 draws. It is
    // drawn after the batch has ended, on top of the text.
    if ((blink_ / 30) % 2 == 0) {
        const float caretX =
            textX + font_->width(std::u32string_view(shown).substr(first, caret_ - first), s) - fs;
        gl::glEnable(gl::GL_BLEND);
        shapes_->begin();
        shapes_->setColor(kText);
        shapes_->rect(caretX, textY, fs, line);
        shapes_->end();
    }
}

}  // namespace gdx
