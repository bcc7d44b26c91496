#pragma once
// A fixed set of worker threads for the server's expensive, memory-hungry jobs (password hashing):
// however many clients ask at once, at most `size` jobs run, so the memory they hold is bounded,
// and the rest wait in order. The workers run at a lower scheduling priority than the connection
// threads, so a crowd logging in does not hold up the answers to everyone else. run() blocks the
// calling thread until its job is done and hands back the job's result or exception. Thread-safe;
// the destructor finishes the queued jobs and joins the workers.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace localserver {

class HashPool {
public:
    // size 0 means one worker per core.
    explicit HashPool(size_t size = 0);
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    size_t size() const { return workers_.size(); }
    // The most jobs that have run at the same moment so far.
    size_t peakRunning() const;

    template <typename F>
    auto run(F job) -> std::invoke_result_t<F> {
        // Shared with the worker, which may still be leaving the task when the caller wakes.
        auto task = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(job));
        auto result = task->get_future();
        post([task] { (*task)(); });
        return result.get();
    }

private:
    void post(std::function<void()> job);
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    size_t running_ = 0;
    size_t peak_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace localserver
