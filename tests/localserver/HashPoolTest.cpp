// The hashing pool: results and failures come back to the caller, and however many callers ask at
// once no more jobs run together than the pool has workers.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HashPool.h"
#include "PasswordHash.h"
#include "support/ThreadWait.h"

using localserver::HashPool;

TEST(HashPoolTest, HandsBackTheJobsResultOrItsFailure) {
    HashPool pool(2);
    EXPECT_EQ(pool.run([] { return std::string("done"); }), "done");
    EXPECT_THROW(pool.run([]() -> int { throw std::runtime_error("no memory"); }), std::runtime_error);
    // A failed job leaves the worker ready for the next one.
    EXPECT_EQ(pool.run([] { return 7; }), 7);
}

TEST(HashPoolTest, ACrowdOfCallersRunsAtMostPoolSizeJobsAtOnce) {
    HashPool pool(3);
    std::atomic<int> running{0}, peak{0}, done{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < 24; ++i)
        callers.emplace_back([&] {
            pool.run([&] {
                const int now = ++running;
                int seen = peak.load();
                while (now > seen && !peak.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                --running;
                return 0;
            });
            ++done;
        });
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(done.load(), 24);
    EXPECT_LE(peak.load(), 3);
    EXPECT_LE(pool.peakRunning(), 3u);
    EXPECT_GE(pool.peakRunning(), 1u);
}

TEST(HashPoolTest, PasswordHashesStillMatchThroughThePool) {
    std::vector<std::thread> callers;
    std::atomic<int> matched{0};
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([&, i] {
            const std::string password = "mật khẩu " + std::to_string(i);
            const std::string hash = localserver::PasswordHash::make(password);
            if (localserver::PasswordHash::verify(hash, password) &&
                !localserver::PasswordHash::verify(hash, password + "x"))
                ++matched;
        });
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(matched.load(), 4);
}

// A worker's working memory outlives its job, so the next job finds it (and what the last one
// left in it); a worker left idle gives it back, and gets new memory for its next job.
TEST(HashPoolTest, AWorkerKeepsItsMemoryForTheNextJobAndGivesItBackWhenIdle) {
    EXPECT_EQ(HashPool::workerMemory(64), nullptr);  // not a worker
    HashPool pool(1, std::chrono::milliseconds(50));
    uint8_t* const first = pool.run([] {
        uint8_t* m = HashPool::workerMemory(4096);
        if (m) m[4095] = 0x5a;
        return m;
    });
    ASSERT_NE(first, nullptr);
    const auto [second, left] = pool.run([] {
        uint8_t* m = HashPool::workerMemory(1024);
        return std::pair(m, m ? m[4095] : 0);
    });
    EXPECT_EQ(second, first);
    EXPECT_EQ(left, 0x5a);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 64, 0u);

    const auto deadline = std::chrono::steady_clock::now() + vk2test::kThreadWait;
    while (pool.keptBytes() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(pool.keptBytes(), 0u);
    EXPECT_NE(pool.run([] { return HashPool::workerMemory(8192); }), nullptr);
    EXPECT_GE(pool.keptBytes(), 8192u);
}
