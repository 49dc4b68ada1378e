// Fuzz target: the audio decoder on downloaded bytes: no crash or leak, whole frames,
// and a clip whose length matches its samples.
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
        ptable::fuzz::CheckDecodeAudioBytes({reinterpret_cast<const char*>(data), size}));
    return 0;
}
