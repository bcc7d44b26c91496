#pragma once
// Routes a physical desktop keyboard into the text fields: typed characters go to the live field
// (the registered target while its owner is the active dialog or screen), Backspace, Ctrl+V, Enter
// and Escape act on it, and a small compose box collects a chat line for fields that want one. Only
// active while TextInputHook::desktopKeyboard is set, which nothing in the client does by default.
// Static only. The input processor calls typed and keyDown, the canvas calls paint last in each
// frame; render thread.

#include <cstdint>
#include <memory>
#include <string>

class TField;
class mGraphics;

class DesktopKeyboard {
public:
    // Typed keys go to `field` while `owner` (a screen or a dialog; none for any) is active.
    static void setTarget(std::shared_ptr<TField> field, std::shared_ptr<void> owner);
    // Forgets `field` as the target and as the field of the compose box.
    static void release(const std::shared_ptr<TField>& field);
    static bool isComposing();
    // Opens the compose box for `field`, titled `title` ("Nhập tin nhắn" when empty).
    static void openCompose(std::shared_ptr<TField> field, const std::string& title);
    // The field typed keys reach now, if any.
    static std::shared_ptr<TField> liveTarget();

    // A typed character (true when consumed) and a key going down (libGDX key codes).
    static bool typed(char32_t c);
    static bool keyDown(int32_t keyCode);
    // A touch while the compose box is open: closes it when outside; always consumed then.
    static bool pointer(int32_t x, int32_t y);
    static void paint(mGraphics& g);

    // The platform clipboard as one line (line breaks as spaces); empty on failure.
    static std::string clipboardText();

    static void reset();

    static std::weak_ptr<TField> target;
    static std::weak_ptr<void> owner;
    static std::weak_ptr<TField> composeFor;
    static std::u16string compose;
    static std::string composeTitle;
    static int32_t blink;

private:
    static void closeCompose();
    // Appends one character to the compose text when it fits `maxLength` units.
    static void appendCompose(char32_t c, int32_t maxLength);
    // The compose box in logical screen coordinates.
    static int32_t boxX();
    static int32_t boxY();
    static int32_t boxW();
    static int32_t boxH();
};
