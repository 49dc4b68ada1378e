#include "platform/render/WindowHost.h"

#include <SDL.h>

#include <string>

#include "platform/render/Backends.h"
#include "platform/render/SdlCheck.h"

namespace pt {

void HostFollowScreen(SDL_Window*) {}

void HostFrameShown() {}

void HostMirrorScreen(Engine&, Scene&) {}

void HostAnnounce(const std::string&) {}

void HostInterfaceLanguage(const std::string&) {}

bool HostOpenAddress(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0) {
        LogSdlError("SDL_OpenURL failed for '" + address + "'");
        return false;
    }
    return true;
}

std::string DevicePlatformFromOS() {
    return {};
}

void HostProgramEnded(int) {}

}  // namespace pt
