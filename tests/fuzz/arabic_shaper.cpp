// Fuzz target: the Arabic shaper under all four option combinations (the first byte
// picks them): valid UTF-8 out, line feeds kept, options honoured.
#include <cstddef>
#include <cstdint>

#include "platform/core/Log.h"
#include "tests/fuzz/Checks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pt::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ptable::fuzz::Require(
        ptable::fuzz::CheckShapeArabic({reinterpret_cast<const char*>(data), size}));
    return 0;
}
