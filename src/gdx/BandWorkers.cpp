/*
 * Splits numbered pieces of work between the caller and its helper threads through an atomic
 * counter. The caller publishes the work under the mutex and raises its number; a helper sees the
 * new number and draws indices until they run out.
 */
#include "gdx/BandWorkers.h"

namespace gdx {

BandWorkers::BandWorkers(int helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this] { serve(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void BandWorkers::run(int count, const std::function<void(int)>& piece) {
    if (count <= 0) return;
    if (threads_.empty() || count == 1) {
        for (int i = 0; i < count; ++i) piece(i);
        return;
    }
    {
        std::unique_lock lock(mutex_);
        // A helper that woke too late for the last work may still be looking for a piece of it.
        idle_.wait(lock, [this] { return inside_ == 0; });
        piece_ = &piece;
        count_ = count;
        // Resetting the counter while a helper still held the previous function would hand it an
        // index of the new work, hence the wait for inside_ to reach 0.
        next_.store(0, std::memory_order_relaxed);
        done_.store(0, std::memory_order_relaxed);
        ++work_;
    }
    wake_.notify_all();
    takePieces(piece, count);
    // Every piece done; helpers that have not woken yet are not waited for.
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this, count] { return done_.load(std::memory_order_acquire) == count; });
}

void BandWorkers::takePieces(const std::function<void(int)>& piece, int count) {
    for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count;
         i = next_.fetch_add(1, std::memory_order_relaxed)) {
        piece(i);
        if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
            // done_ changes outside the mutex, so the lock is what keeps this signal from falling
            // between the caller's check of done_ and its sleep, where it would be lost.
            std::lock_guard lock(mutex_);
            finished_.notify_one();
        }
    }
}

void BandWorkers::serve() {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || work_ != seen; });
        if (stopping_) return;
        // A helper that slept through several runs joins just the latest. If that one is already
        // complete, next_ has reached count and the function is not called.
        seen = work_;
        const std::function<void(int)>* piece = piece_;
        const int count = count_;
        ++inside_;
        lock.unlock();
        takePieces(*piece, count);
        lock.lock();
        if (--inside_ == 0) idle_.notify_all();
    }
}

}  // namespace gdx
