#pragma once
// The bounded blocking queue of received messages between the session's receiver thread and the
// render thread. The receiver puts (and waits while the queue is full, so a flood of messages
// stops the reading instead of being dropped); the render thread peeks and polls; closing the
// session clears it. Thread-safe.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class Message;

class MessageQueue {
public:
    explicit MessageQueue(size_t capacity) : capacity_(capacity) {}

    // Appends, waiting while the queue is full. Gives up only when `wanted` turns false (the
    // connection that read the message has been closed, and its queue emptied with it); returns
    // whether the message was queued. A wake-up for any other reason never drops the message.
    bool put(std::shared_ptr<Message> message, const std::function<bool()>& wanted);

    // The head without removing it, or null.
    std::shared_ptr<Message> peek() const;
    // Removes and returns the head, or null.
    std::shared_ptr<Message> poll();
    // Removes the head only if it is `expected` (what a peek returned); false when the queue was
    // emptied or changed in between.
    bool pollIf(const std::shared_ptr<Message>& expected);

    size_t size() const;
    size_t capacity() const { return capacity_; }
    void clear();
    // Wakes a waiting put so that it checks `wanted` again at once.
    void wake();

private:
    const size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable notFull_;
    std::deque<std::shared_ptr<Message>> items_;
};
