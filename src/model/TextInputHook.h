#pragma once
// Two switches that redirect text entry on platforms that want it: an asker that answers a text
// prompt synchronously instead of the platform's text-input dialog, and a flag saying that a
// physical desktop keyboard is present (typed keys then go straight into the focused field, see
// DesktopKeyboard). Nothing in the client sets them, so by default both redirections are off.
// Static only; set before the game starts; render thread.

#include <memory>
#include <optional>
#include <string>

class TextInputHook {
public:
    class Asker {
    public:
        virtual ~Asker() = default;
        // The answer to `prompt`; absent when the user gave none.
        virtual std::optional<std::string> ask(const std::string& prompt) = 0;
    };

    static std::shared_ptr<Asker> asker;
    static bool desktopKeyboard;

    static void reset();
};
