#pragma once
// A few threads that share out numbered pieces of one piece of work: the software drawing of a
// frame, split into horizontal bands of the screen that no two pieces share. The calling thread
// takes pieces too and returns when every piece is done, so a piece may use anything the caller
// holds; a helper the system has not woken by then is not waited for. Owned by the draw list;
// run() is called from the render thread only.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gdx {

class BandWorkers {
public:
    // `helpers` threads besides the caller (0: the caller does every piece).
    explicit BandWorkers(int helpers);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // Calls piece(0) .. piece(count - 1), each once, on the helpers and the caller, and returns
    // when all have returned. `piece` must not throw.
    void run(int count, const std::function<void(int)>& piece);
    int helpers() const { return static_cast<int>(threads_.size()); }

private:
    void serve();
    // Takes pieces of the current work until none is left.
    void takePieces(const std::function<void(int)>& piece, int count);

    std::mutex mutex_;
    std::condition_variable wake_, finished_, idle_;
    // The current work, its number (a helper takes part in each once), the next piece to take and
    // the pieces done.
    const std::function<void(int)>* piece_ = nullptr;
    int count_ = 0;
    uint64_t work_ = 0;
    std::atomic<int> next_{0}, done_{0};
    // Helpers between taking the current work and finding no piece left in it.
    int inside_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace gdx
