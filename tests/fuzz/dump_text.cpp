// Fuzz target: the scene dump's string escaping: valid UTF-8 JSON that reads back.
#include <cstddef>
#include <cstdint>

#include "platform/core/Log.h"
#include "tests/fuzz/Checks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pt::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ptable::fuzz::Require(ptable::fuzz::CheckDumpText({reinterpret_cast<const char*>(data), size}));
    return 0;
}
