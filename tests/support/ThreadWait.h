#pragma once
// How long a test waits for a condition that another thread brings about (a session thread, a
// server thread, an HTTP answer). The session's threads run at the lowest priority, so on a busy
// machine running many tests at once they may get the processor only now and then: the limit is
// generous, and only a test that is failing anyway waits it out.

#include <chrono>

namespace vk2test {

inline constexpr std::chrono::seconds kThreadWait{60};

}  // namespace vk2test
