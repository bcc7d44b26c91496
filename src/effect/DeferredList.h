#pragma once
// A list of live battle objects (explosions, particles, gift notices) that remove themselves while
// the list is being walked. A removal asked for during a walk only marks the entry: the walk skips
// it from then on and the entry leaves the storage when the outermost walk ends, so no walker ever
// steps over a neighbour or reads a destroyed object. Outside a walk a removal takes effect at once.
// Entries added during a walk are appended and visited by that same walk. The order of the others
// never changes. Render thread only.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class DeferredList {
public:
    void add(std::shared_ptr<T> item) {
        if (!item) return;
        entries_.push_back(Entry{std::move(item), false});
        ++live_;
    }

    // Takes `item` out of the list (see the header); an item not in the list is ignored.
    void remove(const T* item) {
        for (Entry& e : entries_) {
            if (e.item.get() != item || e.removed) continue;
            e.removed = true;
            --live_;
            if (depth_ == 0) compact();
            return;
        }
    }

    // Calls f(T&) on every live entry in order, including those appended meanwhile.
    template <class F>
    void forEach(F&& f) {
        ++depth_;
        struct Leave {
            DeferredList* list;
            ~Leave() {
                if (--list->depth_ == 0) list->compact();
            }
        } leave{this};
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].removed) continue;
            // A copy keeps the object alive while it works, whatever it removes.
            std::shared_ptr<T> item = entries_[i].item;
            f(*item);
        }
    }

    // The first live entry for which pred(const T&) holds, or null.
    template <class P>
    std::shared_ptr<T> find(P&& pred) const {
        for (const Entry& e : entries_)
            if (!e.removed && pred(static_cast<const T&>(*e.item))) return e.item;
        return nullptr;
    }

    // Live entries in order (a copy: safe to keep across removals).
    std::vector<std::shared_ptr<T>> items() const {
        std::vector<std::shared_ptr<T>> out;
        out.reserve(live_);
        for (const Entry& e : entries_)
            if (!e.removed) out.push_back(e.item);
        return out;
    }

    // The number of live entries; marked ones no longer count.
    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    // Removes every entry (marks them during a walk).
    void clear() {
        for (Entry& e : entries_) e.removed = true;
        live_ = 0;
        if (depth_ == 0) compact();
    }

private:
    struct Entry {
        std::shared_ptr<T> item;
        bool removed;
    };

    void compact() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                       entries_.end());
    }

    std::vector<Entry> entries_;
    size_t live_ = 0;
    int depth_ = 0;
};
