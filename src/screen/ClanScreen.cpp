#include "screen/ClanScreen.h"

#include <utility>

#include "model/Clan.h"
#include "model/Language.h"

bool ClanScreen::backToTop = false;
bool ClanScreen::isFromMenu = false;

ClanScreen::ClanScreen(int32_t type_)
    : StandInScreen(type_ == TOP_CLAN ? Language::topClan() : std::string("CLAN")), type(type_) {}

void ClanScreen::getClanList(int32_t page_, std::vector<std::shared_ptr<Clan>> list) {
    page = page_;
    clans = std::move(list);
}

std::shared_ptr<Clan> ClanScreen::findClan(int32_t id) const {
    for (const auto& c : clans)
        if (c && c->id == id) return c;
    return nullptr;
}

void ClanScreen::reset() {
    backToTop = false;
    isFromMenu = false;
}

void ClanScreen::setClanIcon(int32_t id, const std::shared_ptr<mImage>& icon) {
    if (type == TOP_CLAN) {
        if (auto c = findClan(id)) c->icon = icon;
    } else if (clan && clan->id == id) {
        clan->icon = icon;
    }
}
