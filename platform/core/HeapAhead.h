// Memory the program is about to take from its heap, brought in ahead by a
// thread of its own. A fresh page costs whoever first writes to it a fault,
// in which the system finds and clears it (dear on a virtual machine); the
// first frame would pay that page by page on the main thread.
#pragma once

#include <cstddef>
#include <thread>

namespace pt {

class HeapAhead {
  public:
    // Makes the heap grow by `bytes` now, and each later growth by as much,
    // and starts bringing the new pages in; their contents stay as they are
    // (zero). Nothing is done where the C library's heap cannot be told so
    // (another allocator, a sanitizer's, the browser's).
    explicit HeapAhead(std::size_t bytes);
    // Waits until the pages are in.
    ~HeapAhead();
    HeapAhead(const HeapAhead&) = delete;
    HeapAhead& operator=(const HeapAhead&) = delete;

    bool Grown() const { return grown_; }

  private:
    bool grown_ = false;
    // Not one of the shared pool's: its workers are busy opening fonts and
    // clearing the screen then, and the pages are wanted before those jobs end.
    std::thread thread_;
};

}  // namespace pt
