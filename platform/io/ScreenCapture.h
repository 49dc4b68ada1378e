// Screen capture: the picture of the current frame, taken once it has been
// drawn, written as PNG.
#pragma once

#include <memory>
#include <string>

namespace pt {

class Backend;
class Device;

// How one capture went, for whoever asked for it: pending until the end of
// the frame that takes it, then written or failed (the cause is logged).
struct CaptureOutcome {
    enum class State { Pending, Written, Failed };
    std::string path;
    State state = State::Pending;
};

class ScreenCapture {
  public:
    // A bare file name lands in the persistent data folder; the picture is
    // taken at the end of the current frame. Failures are logged. A request
    // made after the frame was drawn (from an end-of-frame task) is taken at
    // the end of the next frame, so a change made with it shows. The outcome
    // is main-thread state, filled in when the picture is written.
    static std::shared_ptr<const CaptureOutcome> CaptureScreenshot(const std::string& fileName);

    // Where a capture of `fileName` is written: a bare name goes into the data
    // folder, anything else is a device path.
    static std::string PathFor(const Device& device, const std::string& fileName);

    // For backends. FrameDrawing: the frame's drawing begins, so every request
    // queued so far belongs in its picture. WriteFrame: after drawing, before
    // the frame is shown; writes those pictures through `backend`.
    static void FrameDrawing();
    static void WriteFrame(Backend& backend);
    static size_t PendingCount();
};

}  // namespace pt
