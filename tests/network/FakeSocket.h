#pragma once
// A socket without a network for the session tests: what the test pushes into `toClient` is what
// the session reads, and what the session writes lands in `fromClient`. Closing wakes a blocked
// read with the end of the stream, as a real shut-down socket does.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "../support/ThreadWait.h"
#include "codec/InputStream.h"
#include "codec/OutputStream.h"
#include "network/ISessionSocket.h"

namespace nettest {

class BytePipe : public codec::InputStream {
public:
    void push(const std::vector<uint8_t>& bytes) {
        std::lock_guard lock(mutex_);
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        cv_.notify_all();
    }
    void end() {
        std::lock_guard lock(mutex_);
        ended_ = true;
        cv_.notify_all();
    }
    size_t read(uint8_t* dst, size_t n) override {
        std::unique_lock lock(mutex_);
        ++readers_;
        cv_.wait(lock, [&] { return !data_.empty() || ended_; });
        --readers_;
        if (data_.empty()) ++endsRead_;
        size_t got = 0;
        while (got < n && !data_.empty()) {
            dst[got++] = data_.front();
            data_.pop_front();
        }
        return got;
    }
    bool isEnded() {
        std::lock_guard lock(mutex_);
        return ended_;
    }
    size_t available() override {
        std::lock_guard lock(mutex_);
        return data_.size();
    }
    // Whether a reader has met the end of the stream.
    bool endWasRead() {
        std::lock_guard lock(mutex_);
        return endsRead_ > 0;
    }
    // Whether a reader has taken every byte and now waits for more: whatever it made of the
    // earlier bytes is done by then.
    bool readerWaitsForMore() {
        std::lock_guard lock(mutex_);
        return data_.empty() && !ended_ && readers_ > 0;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<uint8_t> data_;
    bool ended_ = false;
    int readers_ = 0;
    int endsRead_ = 0;
};

class ByteSink : public codec::OutputStream {
public:
    void write(const uint8_t* src, size_t n) override {
        std::unique_lock lock(mutex_);
        ++writers_;
        cv_.wait(lock, [&] { return !held_; });
        --writers_;
        bytes_.insert(bytes_.end(), src, src + n);
        cv_.notify_all();
    }
    // While held, a write waits (its thread stands still in the middle of sending).
    void holdWrites() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void releaseWrites() {
        std::lock_guard lock(mutex_);
        held_ = false;
        cv_.notify_all();
    }
    bool writerWaits() {
        std::lock_guard lock(mutex_);
        return writers_ > 0;
    }
    // Waits until at least n bytes were written (or the time-out passes); returns a copy.
    std::vector<uint8_t> waitFor(size_t n, std::chrono::milliseconds timeout = vk2test::kThreadWait) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, timeout, [&] { return bytes_.size() >= n; });
        return bytes_;
    }
    std::vector<uint8_t> bytes() {
        std::lock_guard lock(mutex_);
        return bytes_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<uint8_t> bytes_;
    bool held_ = false;
    int writers_ = 0;
};

// The two ends of one fake connection, shared by the test and the socket.
struct FakeLink {
    std::shared_ptr<BytePipe> toClient = std::make_shared<BytePipe>();
    std::shared_ptr<ByteSink> fromClient = std::make_shared<ByteSink>();
};

class FakeSocket : public ISessionSocket {
public:
    FakeSocket(FakeLink link, bool open) : link_(std::move(link)), open_(open) {}
    bool isOpen() override { return open_; }
    int8_t getState() override { return open_ ? (closed_ ? 0 : 1) : -1; }
    void setKeepAlive(bool) override {}
    std::shared_ptr<codec::InputStream> getInputStream() override { return open_ ? link_.toClient : nullptr; }
    std::shared_ptr<codec::OutputStream> getOutputStream() override {
        return open_ ? link_.fromClient : nullptr;
    }
    void close() override {
        closed_ = true;
        link_.toClient->end();
    }

private:
    FakeLink link_;
    bool open_;
    std::atomic<bool> closed_{false};
};

}  // namespace nettest
