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
        std::lock_guard lock(mutex_);
        piece_ = &piece;
        count_ = count;
        next_.store(0, std::memory_order_relaxed);
        busy_ = static_cast<int>(threads_.size());
        ++work_;
    }
    wake_.notify_all();
    takePieces();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return busy_ == 0; });
    piece_ = nullptr;
}

void BandWorkers::takePieces() {
    for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count_;
         i = next_.fetch_add(1, std::memory_order_relaxed))
        (*piece_)(i);
}

void BandWorkers::serve() {
    uint64_t done = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || work_ != done; });
        if (stopping_) return;
        done = work_;
        lock.unlock();
        takePieces();
        lock.lock();
        if (--busy_ == 0) finished_.notify_one();
    }
}

}  // namespace gdx
