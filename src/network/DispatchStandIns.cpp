#include "network/DispatchStandIns.h"

#include <stdexcept>
#include <utility>

#include "CLib/mImage.h"
#include "model/IAction.h"
#include "network/ShotPath.h"

std::vector<std::string> DispatchStandIns::events;

std::shared_ptr<ShotPath> DispatchStandIns::lastShot;
bool DispatchStandIns::bigImagesPending = false;

void DispatchStandIns::event(std::string line) {
    // Only the recent calls are kept, so a long session does not grow the list without end.
    if (events.size() >= MAX_EVENTS) events.erase(events.begin(), events.begin() + MAX_EVENTS / 2);
    events.push_back(std::move(line));
}

void DispatchStandIns::reset() {
    events.clear();
    lastShot.reset();
    bigImagesPending = false;
}
