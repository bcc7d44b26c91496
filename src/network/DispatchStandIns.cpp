#include "network/DispatchStandIns.h"

#include <stdexcept>
#include <utility>

#include "CLib/mImage.h"
#include "model/IAction.h"
#include "network/ShotPath.h"

std::vector<std::string> DispatchStandIns::events;

bool DispatchStandIns::gameScrExists = false;
bool DispatchStandIns::battleCurrent = false;
std::optional<DispatchStandIns::Result> DispatchStandIns::result;
int32_t DispatchStandIns::startBonus = 0;
std::function<int32_t(const ShotPath&)> DispatchStandIns::onServerFire;
std::shared_ptr<ShotPath> DispatchStandIns::lastShot;
bool DispatchStandIns::bigImagesPending = false;
std::vector<std::string> DispatchStandIns::rankingCategories;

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
    rankingCategories.clear();
}
