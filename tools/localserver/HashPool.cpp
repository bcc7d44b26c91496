#include "HashPool.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace localserver {

struct HashPool::Worker {
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    // Told to look at the queue: set by post() when it picks this worker, guarded by the pool's mutex.
    std::condition_variable wake;
    bool picked = false;
    // The working memory, used by the worker's own thread only; its size is read by keptBytes().
    std::unique_ptr<uint8_t, Free> memory;
    std::atomic<size_t> memoryBytes{0};
    std::thread thread;
};

thread_local HashPool::Worker* HashPool::current_ = nullptr;

HashPool::HashPool(size_t size, std::chrono::milliseconds releaseAfter) : releaseAfter_(releaseAfter) {
    if (size == 0) size = std::max(1u, std::thread::hardware_concurrency());
    workers_.reserve(size);
    for (size_t i = 0; i < size; ++i) workers_.push_back(std::make_unique<Worker>());
    for (auto& w : workers_) w->thread = std::thread([this, me = w.get()] { work(*me); });
}

HashPool::~HashPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    for (auto& w : workers_) w->wake.notify_all();
    for (auto& w : workers_) w->thread.join();
}

size_t HashPool::peakRunning() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

size_t HashPool::keptBytes() const {
    size_t total = 0;
    for (const auto& w : workers_) total += w->memoryBytes.load();
    return total;
}

uint8_t* HashPool::workerMemory(size_t bytes) {
    Worker* me = current_;
    if (!me) return nullptr;
    if (bytes > me->memoryBytes.load() || !me->memory) {
        // Grown in one step to the size asked for, rounded to the alignment as aligned_alloc wants.
        const size_t size = std::max<size_t>(64, (bytes + 63) / 64 * 64);
        me->memory.reset();
        me->memoryBytes = 0;
        me->memory.reset(static_cast<uint8_t*>(std::aligned_alloc(64, size)));
        if (!me->memory) return nullptr;
        me->memoryBytes = size;
    }
    return me->memory.get();
}

void HashPool::post(std::function<void()> job) {
    Worker* chosen = nullptr;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!idle_.empty()) {
            chosen = idle_.back();
            idle_.pop_back();
            chosen->picked = true;
        }
    }
    if (chosen) chosen->wake.notify_one();
}

void HashPool::work(Worker& me) {
    pthread_setname_np(pthread_self(), "vk2-hash");
    // On Linux the nice value is per thread: only the workers give way.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
    current_ = &me;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!jobs_.empty()) {
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
            peak_ = std::max(peak_, running_);
            lock.unlock();
            job();  // a packaged task: its exception goes to the waiting caller
            lock.lock();
            --running_;
            continue;
        }
        if (stopping_) break;  // and every queued job is done
        idle_.push_back(&me);
        me.picked = false;
        const auto told = [&] { return me.picked || stopping_; };
        bool woken = true;
        if (me.memoryBytes.load() > 0)
            woken = me.wake.wait_for(lock, releaseAfter_, told);
        else
            me.wake.wait(lock, told);
        // Picked workers were taken off the list by post(); the others take themselves off. A picked
        // worker may find the queue empty (a worker that was just finishing took the job): it goes
        // back to the list.
        if (!me.picked) std::erase(idle_, &me);
        if (!woken) {
            lock.unlock();
            me.memory.reset();
            me.memoryBytes = 0;
            lock.lock();
        }
    }
    current_ = nullptr;
}

}  // namespace localserver
