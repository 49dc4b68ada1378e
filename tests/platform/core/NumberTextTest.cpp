/*
 * Checks how floats are turned into their shortest text. A table of fixed cases runs
 * ShortestFloatText and the printf version against the same expected strings, then seeded random
 * bit patterns compare the printf version with std::to_chars where the library has it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/core/NumberText.h"

namespace pt {
namespace {

TEST(NumberTextTest, ShortestFloatTextCases) {
    struct Case {
        float v;
        const char* want;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {2.4f, "2.4"},
        {1.0166667f, "1.0166667"},
        {100.0f, "100"},
        {0.0001f, "1e-04"},
        {0.001f, "0.001"},
        {1e20f, "1e+20"},
        {123456.0f, "123456"},
        {1.5e-7f, "1.5e-07"},
        {-3.25f, "-3.25"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    // Both functions must agree on the same string, so 0.0001f has to give "1e-04" from each,
    // while 0.001f stays "0.001".
    for (const Case& c : cases) {
        EXPECT_EQ(ShortestFloatText(c.v), c.want) << "value " << c.want;
        EXPECT_EQ(ShortestFloatTextByPrintf(c.v), c.want) << "value " << c.want;
    }
}

#if defined(__cpp_lib_to_chars)
// The browser build's fallback must write what std::to_chars writes natively,
// for any bit pattern (denormals and huge exponents included).
TEST(NumberTextTest, PrintfFallbackMatchesToChars) {
    // The fixed seed repeats the same patterns on each run, so a failure can be reproduced.
    std::mt19937 random(19);
    for (int i = 0; i < 200000; ++i) {
        float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // NaN patterns are skipped, so their text is not pinned here.
        if (std::isnan(v)) continue;
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        std::string want(buf, r.ptr);
        ASSERT_EQ(ShortestFloatTextByPrintf(v), want) << "bits " << std::bit_cast<std::uint32_t>(v);
    }
}
#endif

}  // namespace
}  // namespace pt
