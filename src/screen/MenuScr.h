#pragma once
// The main menu screen. It keeps the call the canvas's dialogs make, the top-level row captions with
// the rows of the event and of the advertised game, and the texts the login answer and the advert
// of another game set, and draws nothing yet. Render thread.

#include <cstdint>
#include <string>
#include <vector>

#include "screen/CScreen.h"

class MenuScr : public CScreen {
public:
    // Starts the menu box's scroll-down animation (it comes back after a dialog hid it).
    virtual void startScrollDown() {}

    // The event caption, the event link and a further link of the login answer (upper case).
    static std::string suKienStr;
    static std::string linkWapStr;
    static std::string linkTeam;
    // The description and the download link of an advertised other game.
    static std::string gameContent;
    static std::string gameLink;

    // The captions of the seven top-level rows, and the row of the event (menu type 0) and of the
    // advertised game (menu type 1); -1 when the menu built last has no such row.
    static std::vector<std::string> menuString;
    static int8_t MENU_SUKIEN;
    static int8_t MENU_QUANGCAO;
    // The open level, the chosen top-level row and the chosen sub-menu row.
    static int32_t curMenuLevel;
    static int32_t curMenuSelect;
    static int32_t curSubMenuSelect;
    // Rebuilds the top-level rows: type 0 is the standard menu (row 2 the event), type 1 the advert
    // menu (row 2 the advertised game); the caller then writes that row's caption. The selection goes
    // back to the first row. Any other type changes nothing but the selection.
    static void getIdMenu(int32_t type);

    // A training battle was chosen: the map manager asks the server to start it once the map is
    // loaded.
    static bool isTraining;

    static void reset();
};
