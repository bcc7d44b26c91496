/*
 * Keeps the messages in one deque under one mutex, which every method defined here locks. Removing
 * or clearing messages signals the condition on which a full put waits.
 */
#include "network/MessageQueue.h"

#include <chrono>

bool MessageQueue::put(std::shared_ptr<Message> message, const std::function<bool()>& wanted) {
    std::unique_lock lock(mutex_);
    while (items_.size() >= capacity_) {
        // Runs with the mutex held, so `wanted` must not call back into this queue. The loop tests
        // the size again after each wake-up, since one may be spurious.
        if (!wanted()) return false;
        // The timed wait also covers a `wanted` that changes without a wake().
        notFull_.wait_for(lock, std::chrono::milliseconds(50));
    }
    items_.push_back(std::move(message));
    return true;
}

std::shared_ptr<Message> MessageQueue::peek() const {
    std::lock_guard lock(mutex_);
    return items_.empty() ? nullptr : items_.front();
}

std::shared_ptr<Message> MessageQueue::poll() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return nullptr;
    auto head = std::move(items_.front());
    items_.pop_front();
    notFull_.notify_one();
    return head;
}

bool MessageQueue::pollIf(const std::shared_ptr<Message>& expected) {
    std::lock_guard lock(mutex_);
    // Compares pointers, not message contents.
    if (items_.empty() || items_.front() != expected) return false;
    items_.pop_front();
    notFull_.notify_one();
    return true;
}

size_t MessageQueue::size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

void MessageQueue::clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
    notFull_.notify_all();
}

void MessageQueue::wake() {
    std::lock_guard lock(mutex_);
    notFull_.notify_all();
}
