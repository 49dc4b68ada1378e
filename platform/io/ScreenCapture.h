// Screen capture: the picture of the current frame, taken once it has been
// drawn, written as PNG.
#pragma once

#include <string>

namespace pt {

class ScreenCapture {
public:
    // A bare file name lands in the persistent data folder; the picture is
    // taken at the end of the current frame. Failures are logged.
    static void CaptureScreenshot(const std::string& fileName);
};

}  // namespace pt
