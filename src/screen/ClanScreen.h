#pragma once
// The clan pages: type 0 is the clan ranking (a page of clans), type 1 the information page of one
// clan. It keeps the clans the server sends and attaches clan icons as they arrive, and shows only
// its title yet. The canvas holds both instances (CCanvas::topClanScreen, CCanvas::clanScreen).
// Render thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "screen/StandInScreen.h"

class Clan;
class mImage;

class ClanScreen : public StandInScreen {
public:
    static constexpr int32_t TOP_CLAN = 0;
    static constexpr int32_t CLAN_INFO = 1;
    // The information page was opened from the ranking.
    static bool backToTop;
    // Set by the main menu's clan entries (true from the clan row, false from the ranking row).
    static bool isFromMenu;

    explicit ClanScreen(int32_t type);

    // A page of the ranking.
    void getClanList(int32_t page, std::vector<std::shared_ptr<Clan>> list);
    // The clan of that id on the ranking page, or none.
    std::shared_ptr<Clan> findClan(int32_t id) const;
    // A clan icon arrived: the ranking's clan of that id, or the shown clan, takes it.
    void setClanIcon(int32_t id, const std::shared_ptr<mImage>& icon);

    const int32_t type;
    int32_t page = 0;
    std::vector<std::shared_ptr<Clan>> clans;
    // The clan of the information page.
    std::shared_ptr<Clan> clan;

    static void reset();
};
