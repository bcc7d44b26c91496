#pragma once
// A thin synchronized map keyed by text: every single operation is atomic. Used for the one-pixel
// texture cache and the key-name table. get() of a missing key yields V{} (nullptr for pointer
// values); containsKey tells the two apart. Any thread.

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

template <typename V>
class mHashtable {
public:
    void clear() {
        std::lock_guard lock(mutex_);
        map_.clear();
    }
    // Whether some key maps to `value`.
    bool contains(const V& value) const {
        std::lock_guard lock(mutex_);
        return std::any_of(map_.begin(), map_.end(), [&](const auto& kv) { return kv.second == value; });
    }
    bool containsKey(const std::string& key) const {
        std::lock_guard lock(mutex_);
        return map_.count(key) != 0;
    }
    V get(const std::string& key) const {
        std::lock_guard lock(mutex_);
        const auto it = map_.find(key);
        return it == map_.end() ? V{} : it->second;
    }
    int32_t size() const {
        std::lock_guard lock(mutex_);
        return static_cast<int32_t>(map_.size());
    }
    // Stores the pair, replacing the value of a key already present.
    void put(const std::string& key, V value) {
        std::lock_guard lock(mutex_);
        map_.insert_or_assign(key, std::move(value));
    }
    void remove(const std::string& key) {
        std::lock_guard lock(mutex_);
        map_.erase(key);
    }
    // A snapshot of the keys, in no particular order.
    std::vector<std::string> keys() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        out.reserve(map_.size());
        for (const auto& kv : map_) out.push_back(kv.first);
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, V> map_;
};
