// How table numbers are spoken: the plain function behind generateNumber.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/narration/NumberClips.h"
#include "platform/core/Log.h"

namespace {

using Paths = std::vector<std::string>;

// Checks NumberClips without a scene or audio: a number as text and a folder prefix go in, and the
// clip paths come out in speaking order. The tests cover the splitting rule, the log lines written
// on the way and the refusal of malformed text.
struct Case {
    const char* number;
    Paths clips;
};

// The whole and the decimal part are split by the same rule, each on its own: in 12.105 the 12
// stays whole, while 105 becomes 100 and 05. The pairs 99/100 and 294/300 sit around the limits of
// the split.
TEST(NumberClips, SpeakWholeAndDecimalPartsWithTheHundredsRule) {
    pt::Log::SetEcho(false);
    const Case cases[] = {
        {"1", {"p/Numbers/1"}},
        {"99", {"p/Numbers/99"}},  // below 100: never split
        {"100", {"p/Numbers/100", "p/Numbers/00"}},
        {"107", {"p/Numbers/100", "p/Numbers/07"}},
        {"118", {"p/Numbers/100", "p/Numbers/18"}},
        {"200", {"p/Numbers/200", "p/Numbers/00"}},
        {"257", {"p/Numbers/200", "p/Numbers/57"}},
        {"294", {"p/Numbers/200", "p/Numbers/94"}},  // no decimal part: no Wor011
        {"300", {"p/Numbers/300"}},                  // 300 and up: one clip, all digits
        {"6.9", {"p/Numbers/6", "p/Words/Wor011", "p/Numbers/9"}},
        {"107.9", {"p/Numbers/100", "p/Numbers/07", "p/Words/Wor011", "p/Numbers/9"}},
        {"200.6", {"p/Numbers/200", "p/Numbers/00", "p/Words/Wor011", "p/Numbers/6"}},
        {"12.105", {"p/Numbers/12", "p/Words/Wor011", "p/Numbers/100", "p/Numbers/05"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ptable::NumberClips(c.number, "p/"), c.clips) << c.number;
}

TEST(NumberClips, WriteTheirLogLinesInOrder) {
    pt::Log::SetEcho(false);
    pt::Log::Clear();
    ptable::NumberClips("107.9", "sounds/0/");
    // The hundred of a split number is not logged: 107.9 yields four clips, but only 07 and 9 get
    // a line.
    EXPECT_EQ(pt::Log::Lines(),
              (Paths{"str.Contains('.')", "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS: True",
                     "We Addsounds/0/Numbers/07", "We Addsounds/0/Numbers/9"}));
    pt::Log::Clear();
    ptable::NumberClips("47", "sounds/0/");
    EXPECT_EQ(pt::Log::Lines(),
              (Paths{"str NOT Contains('.')", "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS: False",
                     "We Addsounds/0/Numbers/47"}));
}

TEST(NumberClips, ANumberNotInTheTablesFormIsAFailure) {
    pt::Log::SetEcho(false);
    // Digits are required on both sides of a point, and signs, letters and empty text are refused.
    for (const char* bad : {"", "abc", "1a", "-5", ".5", "3.", "+7"})
        EXPECT_THROW(ptable::NumberClips(bad, "p/"), std::invalid_argument) << "'" << bad << "'";
}

}  // namespace
