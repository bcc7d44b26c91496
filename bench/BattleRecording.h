#pragma once
// A battle recorded from the local server, as the client receives it: two scripted players and a
// bot at one board of an in-process server, every frame player A (seat 0) received from the
// battle's start to its result (shots with their paths, hit points, turns, wind, the result and
// rewards); A and the bot fire, B passes.
// The receive-path and dispatcher benchmarks replay it. Made once per process (a few hundred ms:
// two logins hash their passwords).

#include <vector>

#include "codec/Frame.h"

namespace vk2bench {

const std::vector<codec::Frame>& recordedBattle();

}  // namespace vk2bench
