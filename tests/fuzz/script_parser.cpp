// Fuzz target: the automation script parser: no crash, and every accepted command is
// one the runner can execute as it stands.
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
        ptable::fuzz::CheckParseScript({reinterpret_cast<const char*>(data), size}));
    return 0;
}
