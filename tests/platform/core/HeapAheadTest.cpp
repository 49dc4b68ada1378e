// The heap is grown ahead and its new pages brought in by a thread, with
// nothing else about allocation changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/core/HeapAhead.h"

namespace pt {
namespace {

long ResidentPages() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kHeapOfTheCLibrary = false;  // the sanitizer's allocator serves malloc
#elif defined(__GLIBC__)
constexpr bool kHeapOfTheCLibrary = true;
#else
constexpr bool kHeapOfTheCLibrary = false;
#endif

TEST(HeapAhead, TheGrownHeapIsInOnceItsThreadIsDoneAndAllocationGoesOn) {
    const std::size_t bytes = std::size_t{4} << 20;
    const long page = ::sysconf(_SC_PAGESIZE);
    const long before = ResidentPages();
    bool grown = false;
    {
        HeapAhead ahead(bytes);
        grown = ahead.Grown();
    }
    EXPECT_EQ(grown, kHeapOfTheCLibrary);
    if (grown) {
        EXPECT_GE(ResidentPages() - before, static_cast<long>(bytes * 3 / 4) / page);
    }
    // Blocks from the grown heap hold what is written into them.
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 64; ++i) {
        blocks.emplace_back(new char[40000]);
        std::memset(blocks.back().get(), i, 40000);
    }
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(blocks[static_cast<size_t>(i)][0], static_cast<char>(i));
        EXPECT_EQ(blocks[static_cast<size_t>(i)][39999], static_cast<char>(i));
    }
}

}  // namespace
}  // namespace pt
