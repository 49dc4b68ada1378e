// Fuzz target: the device path mapper: results stay inside the device root or the data folder.
#include <cstddef>
#include <cstdint>

#include "platform/core/Log.h"
#include "tests/fuzz/Checks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pt::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ptable::fuzz::Require(ptable::fuzz::CheckMapPath({reinterpret_cast<const char*>(data), size}));
    return 0;
}
