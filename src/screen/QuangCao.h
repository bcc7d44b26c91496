#pragma once
// The advert screen for another game: the advert text the server sent, wrapped and centred over the
// menu background, with "Thoát" back to the main menu and a "Tải game" command that does nothing
// (the download link is kept, never opened). Opened from the advert row of the main menu; the
// canvas holds its one instance (CCanvas::quangCaoScr). Render thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/CScreen.h"

class QuangCao : public CScreen {
public:
    QuangCao();

    // The advert text and the download link of the advert message.
    static std::string content;
    static std::string link;
    // The text wrapped into lines (none until getCommand).
    static std::optional<std::vector<std::string>> contents;

    // Wraps the text for the screen width and sets the soft keys.
    void getCommand();
    void paint(mGraphics& g) override;

    static void reset();
};
