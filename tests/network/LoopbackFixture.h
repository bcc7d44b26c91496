#pragma once
// A handler fixture whose client talks to a real local server on loopback: the session's posted
// events are queued here, and pumpUntil plays the render thread's side (posted events, then
// dispatch) until a condition holds.

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "HandlerFixture.h"
#include "network/Session_ME.h"
#include "player/PM.h"

namespace handlertest {

class LoopbackFixture : public HandlerFixture {
protected:
    // Routes the session's render-thread events into this fixture's queue.
    void routePostsHere() {
        Session_ME::postToRenderThread = [this](std::function<void()> task) {
            std::lock_guard lock(postedMutex);
            posted.push_back(std::move(task));
        };
    }

    // Runs posted events, then up to 50 dispatches, until pred holds or pumpLimit passes. With
    // releaseGatesWhilePumping every gate a shot or a walk holds is released at once, as the
    // animations that release it would; with tickCombatantsWhilePumping the battle's combatants
    // take a logic step after each dispatch, as the battle screen's update has them do, so their
    // own walks and flights release the gate.
    bool pumpUntil(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + pumpLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            std::vector<std::function<void()>> tasks;
            {
                std::lock_guard lock(postedMutex);
                tasks.swap(posted);
            }
            for (auto& t : tasks) t();
            for (int i = 0; i < 50; ++i) {
                Session_ME::update();
                if (releaseGatesWhilePumping) Session_ME::receiveSynchronized = 0;
                if (tickCombatantsWhilePumping && PM::getMyPlayer() != nullptr) PM::update();
            }
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }

    std::chrono::seconds pumpLimit{10};
    bool releaseGatesWhilePumping = false;
    bool tickCombatantsWhilePumping = false;
    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
};

}  // namespace handlertest
