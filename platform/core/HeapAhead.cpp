#include "platform/core/HeapAhead.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pt {

HeapAhead::HeapAhead(std::size_t bytes) {
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__) && defined(MADV_POPULATE_WRITE)
    if (bytes == 0 || bytes > static_cast<std::size_t>(INT_MAX)) return;
    char* const before = static_cast<char*>(::sbrk(0));
    // Each growth of the heap then takes `bytes` more than it needs, and a
    // trim leaves as much free at its top: the room stays for what follows.
    if (::mallopt(M_TOP_PAD, static_cast<int>(bytes)) != 1) return;
    // Blocks too small to be mapped on their own, more than the heap has
    // free at its top when the program starts: it grows at once, by the pad.
    constexpr std::size_t kBlock = 96 * 1024;
    void* volatile blocks[4];
    for (auto& b : blocks) b = std::malloc(kBlock);
    for (auto& b : blocks) std::free(b);
    char* const end = static_cast<char*>(::sbrk(0));
    if (before == reinterpret_cast<char*>(-1) || end <= before) return;
    const std::size_t grown = static_cast<std::size_t>(end - before);
    const std::size_t span = grown < bytes ? grown : bytes;
    try {
        thread_ = std::thread([end, span] {
            // Step by step, so that the heap's own growth, which waits for a
            // step under way, is never held up long. Pages already in are
            // left alone; a part the heap has given back since just fails.
            const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
            constexpr std::size_t kStep = 64 * 1024;
            char* at = end - span;
            at -= reinterpret_cast<std::uintptr_t>(at) % page;
            while (at < end) {
                const std::size_t left = static_cast<std::size_t>(end - at);
                const std::size_t n = left < kStep ? left : kStep;
                ::madvise(at, n, MADV_POPULATE_WRITE);
                at += n;
            }
        });
    } catch (const std::system_error&) {
        return;  // no thread: the pages come in as they are first written
    }
    grown_ = true;
#else
    static_cast<void>(bytes);
#endif
}

HeapAhead::~HeapAhead() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace pt
