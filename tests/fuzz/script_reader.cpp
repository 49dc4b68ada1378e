// Fuzz target: the script reader and parser with small limits: only what fits is read, long lines
// are refused, reasons are printable.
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
        ptable::fuzz::CheckReadScript({reinterpret_cast<const char*>(data), size}));
    return 0;
}
