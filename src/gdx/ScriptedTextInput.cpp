/*
 * Pairs dialogs with scripted answers, first in, first out: answers queue up only while no dialog
 * is open, and each dialog that opens takes at most one.
 */
#include "gdx/ScriptedTextInput.h"

namespace gdx {

void ScriptedTextInput::open(Input::TextInputRequest request) {
    dialog_.open(std::move(request));
    if (answers_.empty()) return;
    std::optional<std::string> answer = std::move(answers_.front());
    answers_.pop_front();
    dialog_.finish(std::move(answer));
}

void ScriptedTextInput::answer(std::optional<std::string> text) {
    if (dialog_.isOpen())
        dialog_.finish(std::move(text));
    else
        answers_.push_back(std::move(text));
}

}  // namespace gdx
