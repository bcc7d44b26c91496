#pragma once
// The room screen before a battle. Stand-in: only the room icon pack the data-pack cache hands over;
// the lobby and room screens' subsystem completes the class later. Render thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "screen/CScreen.h"

class PrepareScr : public CScreen {
public:
    // The room icon pack ("icondata2"): map previews and the map frame.
    static std::optional<std::vector<uint8_t>> fileData;
    // Builds the map-choice screen and the map thumbnails from the pack (nothing yet).
    static void init();

    static void reset();
};
