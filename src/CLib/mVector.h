#pragma once
// A thin synchronized list: every single operation is atomic, so one thread may add while another
// drains (the session's outgoing queue). A check followed by an access is two operations, so only a
// list that no other thread shrinks meanwhile is read safely by index. Out-of-range reads yield T{}
// (nullptr for pointer elements) and out-of-range writes and removals do nothing. Any thread.

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

template <typename T>
class mVector {
public:
    mVector() : name("No name") {}
    explicit mVector(std::string listName) : name(std::move(listName)) {}

    void addElement(T value) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
    }
    bool add(T value) {
        addElement(std::move(value));
        return true;
    }
    bool contains(const T& value) const {
        std::lock_guard lock(mutex_);
        return std::find(items_.begin(), items_.end(), value) != items_.end();
    }
    int32_t size() const {
        std::lock_guard lock(mutex_);
        return static_cast<int32_t>(items_.size());
    }
    T elementAt(int32_t i) const {
        std::lock_guard lock(mutex_);
        return inRange(i) ? items_[static_cast<size_t>(i)] : T{};
    }
    void setElementAt(T value, int32_t i) {
        std::lock_guard lock(mutex_);
        if (inRange(i)) items_[static_cast<size_t>(i)] = std::move(value);
    }
    int32_t indexOf(const T& value) const {
        std::lock_guard lock(mutex_);
        const auto it = std::find(items_.begin(), items_.end(), value);
        return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
    }
    void removeElementAt(int32_t i) {
        std::lock_guard lock(mutex_);
        if (inRange(i)) items_.erase(items_.begin() + i);
    }
    bool removeElement(const T& value) {
        std::lock_guard lock(mutex_);
        const auto it = std::find(items_.begin(), items_.end(), value);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    void removeAllElements() {
        std::lock_guard lock(mutex_);
        items_.clear();
    }
    // Inserts at i (0..size); other positions do nothing.
    void insertElementAt(T value, int32_t i) {
        std::lock_guard lock(mutex_);
        if (i >= 0 && static_cast<size_t>(i) <= items_.size())
            items_.insert(items_.begin() + i, std::move(value));
    }
    T firstElement() const {
        std::lock_guard lock(mutex_);
        return items_.empty() ? T{} : items_.front();
    }
    T lastElement() const {
        std::lock_guard lock(mutex_);
        return items_.empty() ? T{} : items_.back();
    }

    std::string name;

private:
    bool inRange(int32_t i) const { return i >= 0 && static_cast<size_t>(i) < items_.size(); }

    mutable std::mutex mutex_;
    std::vector<T> items_;
};
