#include "network/DispatchStandIns.h"

#include <stdexcept>
#include <utility>

#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "model/Clan.h"
#include "model/ClanItem.h"
#include "model/Fomula.h"
#include "model/IAction.h"
#include "model/LuckyGift.h"
#include "model/Mission.h"
#include "model/MoneyInfo.h"
#include "network/ShotPath.h"

std::vector<std::string> DispatchStandIns::events;

bool DispatchStandIns::gameScrExists = false;
bool DispatchStandIns::battleCurrent = false;
std::optional<DispatchStandIns::Result> DispatchStandIns::result;
int32_t DispatchStandIns::startBonus = 0;
std::function<int32_t(const ShotPath&)> DispatchStandIns::onServerFire;
std::shared_ptr<ShotPath> DispatchStandIns::lastShot;
bool DispatchStandIns::bigImagesPending = false;
std::vector<std::shared_ptr<Equip>> DispatchStandIns::shopEquips;
std::vector<std::shared_ptr<Equip>> DispatchStandIns::shopMisc;
std::vector<std::shared_ptr<ClanItem>> DispatchStandIns::clanItems;
std::shared_ptr<Clan> DispatchStandIns::shownClan;
std::vector<std::shared_ptr<Clan>> DispatchStandIns::topClans;
std::vector<std::shared_ptr<Mission>> DispatchStandIns::missions;
std::vector<std::shared_ptr<Fomula>> DispatchStandIns::fomulas;
std::array<std::shared_ptr<LuckyGift>, 12> DispatchStandIns::gifts;
std::vector<std::string> DispatchStandIns::rankingCategories;
std::vector<std::shared_ptr<MoneyInfo>> DispatchStandIns::moneyInfo;
std::vector<std::array<int32_t, 3>> DispatchStandIns::wheel;
int8_t DispatchStandIns::wheelSector = -1;

void DispatchStandIns::event(std::string line) {
    // Only the recent calls are kept, so a long session does not grow the list without end.
    if (events.size() >= MAX_EVENTS) events.erase(events.begin(), events.begin() + MAX_EVENTS / 2);
    events.push_back(std::move(line));
}

void DispatchStandIns::reset() {
    events.clear();
    gameScrExists = false;
    battleCurrent = false;
    result.reset();
    startBonus = 0;
    onServerFire = nullptr;
    lastShot.reset();
    bigImagesPending = false;
    shopEquips.clear();
    shopMisc.clear();
    clanItems.clear();
    shownClan.reset();
    topClans.clear();
    missions.clear();
    fomulas.clear();
    gifts = {};
    rankingCategories.clear();
    moneyInfo.clear();
    wheel.clear();
    wheelSector = -1;
}
