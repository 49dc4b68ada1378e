// Fuzz target: the player's web-path helpers on any playlist entry.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/Checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ptable::fuzz::Require(
        ptable::fuzz::CheckUrlHelpers({reinterpret_cast<const char*>(data), size}));
    return 0;
}
