// The texture caches forget the least recently used entries first and free
// what they forget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/LruCache.h"

namespace pt {
namespace {

// Fills small caches whose release callback records each value it is handed, then compares that
// record with the entries left. The three cases cover the count limit, the cost limit, and
// replacement and destruction. The callback captures the vector by reference, so the vector is
// declared before the cache and outlives it.
TEST(LruCache, EvictsLeastRecentlyUsedAndReleasesIt) {
    std::vector<int> released;
    LruCache<int> cache(3, 1000, [&](int& v) { released.push_back(v); });
    cache.Put("a", 1, 1);
    cache.Put("b", 2, 1);
    cache.Put("c", 3, 1);
    ASSERT_NE(cache.Get("a"), nullptr);  // "b" is now the oldest
    cache.Put("d", 4, 1);
    EXPECT_EQ(cache.Get("b"), nullptr);
    EXPECT_EQ(released, (std::vector<int>{2}));
    EXPECT_EQ(*cache.Get("a"), 1);
    EXPECT_EQ(cache.Size(), 3u);
}

TEST(LruCache, CostLimitEvictsUntilItHoldsButKeepsTheNewEntry) {
    std::vector<int> released;
    LruCache<int> cache(100, 10, [&](int& v) { released.push_back(v); });
    cache.Put("small1", 1, 4);
    cache.Put("small2", 2, 4);
    // The total reaches 16 against a limit of 10. Dropping "small1" leaves 12, still too much, so
    // "small2" goes too and 8 remains.
    cache.Put("big", 3, 8);
    EXPECT_EQ(released, (std::vector<int>{1, 2}));
    EXPECT_EQ(cache.Cost(), 8u);
    cache.Put("huge", 4, 50);
    EXPECT_NE(cache.Get("huge"), nullptr) << "an entry over the limit on its own is still kept";
    EXPECT_EQ(cache.Size(), 1u);
}

TEST(LruCache, ReplacingAKeyReleasesTheOldValueAndClearReleasesAll) {
    std::vector<int> released;
    {
        LruCache<int> cache(10, 100, [&](int& v) { released.push_back(v); });
        cache.Put("k", 1, 5);
        cache.Put("k", 2, 7);
        EXPECT_EQ(cache.Cost(), 7u);
        EXPECT_EQ(*cache.Get("k"), 2);
        cache.Put("other", 3, 1);
    }
    // Value 1 left on replacement, 2 and 3 when the inner scope closed.
    EXPECT_EQ(released.size(), 3u) << "the destructor must free what is left";
}

}  // namespace
}  // namespace pt
