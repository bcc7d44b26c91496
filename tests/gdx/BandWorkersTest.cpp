// The band workers: every piece of a run is done exactly once, by the helpers and the caller
// together, whatever the number of helpers and pieces, and a run returns only when all are done.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "gdx/BandWorkers.h"

using gdx::BandWorkers;

TEST(BandWorkersTest, EveryPieceIsDoneOnceBeforeTheRunReturns) {
    struct Case {
        int helpers, pieces;
    };
    const Case cases[] = {{0, 5}, {3, 0}, {3, 1}, {3, 2}, {3, 40}, {7, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.helpers << " helpers, " << c.pieces << " pieces");
        BandWorkers workers(c.helpers);
        EXPECT_EQ(workers.helpers(), c.helpers);
        // Several runs in a row: a helper takes part in each run once, and never in a finished one.
        for (int run = 0; run < 50; ++run) {
            std::vector<std::atomic<int>> done(static_cast<size_t>(c.pieces));
            workers.run(c.pieces, [&done](int i) { done[static_cast<size_t>(i)].fetch_add(1); });
            for (int i = 0; i < c.pieces; ++i)
                ASSERT_EQ(done[static_cast<size_t>(i)].load(), 1) << "piece " << i;
        }
    }
}

TEST(BandWorkersTest, PiecesAreSharedBetweenThreads) {
    // Each piece waits (up to a generous deadline) until a second piece has started: with helpers
    // taking pieces alongside the caller, two threads are seen.
    BandWorkers workers(2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::atomic<int> started{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    workers.run(3, [&](int) {
        {
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        }
        started.fetch_add(1);
        while (started.load() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    });
    EXPECT_GE(threads.size(), 2u);
}
