#pragma once
// The text-input dialog of both backends: the platform's dialog (TextInputDialog), which an input
// script may also answer. An answer given while a dialog is open closes it; one given before waits
// for the next dialog to open and closes it at once. Without a script's answers it is the plain
// dialog: the player types into it. The listener hears the answer on the render thread, at the start
// of the next frame. Owned by the backend; render thread only.

#include <deque>
#include <optional>
#include <string>

#include "gdx/Input.h"
#include "gdx/TextInputDialog.h"

namespace gdx {

class ScriptedTextInput final : public Input::TextInputHandler {
public:
    explicit ScriptedTextInput(TextInputDialog::Post post) : dialog_(std::move(post)) {}

    // A second dialog while one is open cancels the older one, as the plain dialog does.
    void open(Input::TextInputRequest request) override;
    bool isOpen() const override { return dialog_.isOpen(); }
    // Answers the open dialog, or the next one to open; none cancels it.
    void answer(std::optional<std::string> text);

    TextInputDialog& dialog() { return dialog_; }
    const TextInputDialog& dialog() const { return dialog_; }

private:
    TextInputDialog dialog_;
    std::deque<std::optional<std::string>> answers_;
};

}  // namespace gdx
