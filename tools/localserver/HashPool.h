#pragma once
// A fixed set of worker threads for the server's expensive, memory-hungry jobs (password hashing):
// however many clients ask at once, at most `size` jobs run, so the memory they hold is bounded,
// and the rest wait in order. The workers run at a lower scheduling priority than the connection
// threads, so a crowd logging in does not hold up the answers to everyone else. run() blocks the
// calling thread until its job is done and hands back the job's result or exception. Thread-safe;
// the destructor finishes the queued jobs and joins the workers.
//
// Each worker keeps the working memory its jobs ask for (workerMemory()) from one job to the next,
// so a job does not map, fault in and unmap its memory every time; a worker idle for the release
// time gives its memory back. A new job goes to the worker that became idle last, so under a light
// load the same few workers (and their memory) do the work while the others stay cold.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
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
    explicit HashPool(size_t size = 0, std::chrono::milliseconds releaseAfter = std::chrono::seconds(30));
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    size_t size() const { return workers_.size(); }
    // The most jobs that have run at the same moment so far.
    size_t peakRunning() const;
    // The working memory all workers keep right now, in bytes.
    size_t keptBytes() const;

    template <typename F>
    auto run(F job) -> std::invoke_result_t<F> {
        // Shared with the worker, which may still be leaving the task when the caller wakes.
        auto task = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(job));
        auto result = task->get_future();
        post([task] { (*task)(); });
        return result.get();
    }

    // Inside a job: the running worker's working memory, at least `bytes` long and 64-byte aligned,
    // kept for its next jobs (its content is whatever the last job left). Null outside a job of a
    // pool, or when the memory cannot be had.
    static uint8_t* workerMemory(size_t bytes);

private:
    struct Worker;

    void post(std::function<void()> job);
    void work(Worker& me);

    // The worker running on this thread, if any.
    static thread_local Worker* current_;

    const std::chrono::milliseconds releaseAfter_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    // Idle workers, the one that became idle last at the back.
    std::vector<Worker*> idle_;
    bool stopping_ = false;
    size_t running_ = 0;
    size_t peak_ = 0;
    std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace localserver
