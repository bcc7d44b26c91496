#include "HashPool.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace localserver {

HashPool::HashPool(size_t size) {
    if (size == 0) size = std::max(1u, std::thread::hardware_concurrency());
    workers_.reserve(size);
    for (size_t i = 0; i < size; ++i) workers_.emplace_back([this] { work(); });
}

HashPool::~HashPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

size_t HashPool::peakRunning() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

void HashPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void HashPool::work() {
    pthread_setname_np(pthread_self(), "vk2-hash");
    // On Linux the nice value is per thread: only the workers give way.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and every queued job is done
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        ++running_;
        peak_ = std::max(peak_, running_);
        lock.unlock();
        job();  // a packaged task: its exception goes to the waiting caller
        lock.lock();
        --running_;
    }
}

}  // namespace localserver
