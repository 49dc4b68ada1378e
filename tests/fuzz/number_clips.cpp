// Fuzz target: the narration's number splitter on any text and prefix: no crash, no
// exception but the documented one, every clip under the prefix.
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
        ptable::fuzz::CheckNumberClips({reinterpret_cast<const char*>(data), size}));
    return 0;
}
