#include "platform/render/WindowHost.h"

#include <string>

#include "platform/render/Backends.h"

namespace pt {

void HostFollowScreen(SDL_Window*) {}

void HostFrameShown() {}

std::string DevicePlatformFromOS() {
    return {};
}

void HostProgramEnded(int) {}

}  // namespace pt
