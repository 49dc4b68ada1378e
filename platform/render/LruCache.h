// A cache that forgets what was used longest ago once it holds too many
// entries or too many bytes, so texture memory stays flat however many
// different texts a session shows.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace pt {

// Appends the bytes of `v` to a cache key: a fixed width per value, so no
// key can be read as another.
template <typename T>
void AppendBytes(std::string& key, T v) {
    static_assert(std::is_trivially_copyable_v<T>);
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    key.append(bytes, sizeof v);
}

template <typename V>
class LruCache {
  public:
    using Release = std::function<void(V&)>;

    LruCache(size_t maxEntries, size_t maxCost, Release release = {})
        : maxEntries_(maxEntries), maxCost_(maxCost), release_(std::move(release)) {}
    ~LruCache() { Clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The entry for `key`, now the most recently used; null when absent.
    V* Get(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->value;
    }

    // Stores `value` (replacing an entry of the same key), then evicts the
    // least recently used entries until both limits hold again; the new entry
    // itself is kept even when it alone is over the cost limit.
    V& Put(const std::string& key, V value, size_t cost) {
        Erase(key);
        order_.push_front({key, std::move(value), cost});
        index_[key] = order_.begin();
        cost_ += cost;
        while (order_.size() > 1 && (order_.size() > maxEntries_ || cost_ > maxCost_)) EvictLast();
        return order_.front().value;
    }

    // Changes what the entry for `key` counts towards the cost limit,
    // keeping its place in the order (then evicts as Put does).
    void Recost(const std::string& key, size_t cost) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        cost_ = cost_ - it->second->cost + cost;
        it->second->cost = cost;
        while (order_.size() > 1 && cost_ > maxCost_) EvictLast();
    }

    bool Erase(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        Drop(it->second);
        index_.erase(it);
        return true;
    }

    void Clear() {
        while (!order_.empty()) EvictLast();
    }

    size_t Size() const { return order_.size(); }
    size_t Cost() const { return cost_; }

  private:
    struct Entry {
        std::string key;
        V value;
        size_t cost;
    };
    using Iter = typename std::list<Entry>::iterator;

    void Drop(Iter it) {
        if (release_) release_(it->value);
        cost_ -= it->cost;
        order_.erase(it);
    }
    void EvictLast() {
        auto last = std::prev(order_.end());
        index_.erase(last->key);
        Drop(last);
    }

    size_t maxEntries_, maxCost_;
    Release release_;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::string, Iter> index_;
    size_t cost_ = 0;
};

}  // namespace pt
