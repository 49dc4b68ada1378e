/*
 * Answers the window hooks for a desktop, where following the screen, mirroring, announcing,
 * language, frame and exit hooks are empty bodies that callers can invoke unconditionally. Real
 * work happens in two places: asking the X server about direct rendering, and handing an address
 * to SDL. No state is kept between calls.
 */
#include "platform/render/WindowHost.h"

#include <SDL.h>

#include <string>

#include "platform/render/Backends.h"
#include "platform/render/SdlCheck.h"

// Last: with X11 it brings Xlib's macros (None, Bool, Status...).
#include <SDL_syswm.h>

namespace pt {

void HostFollowScreen(SDL_Window*) {}

bool HostDrawsGlInSoftware(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know which layout of the struct it may fill, so it is set before
    // the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    // SDL has Xlib loaded already; the program itself does not link it.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return false;
    using QueryExtension = Bool (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
    // Without the query function the answer stays false; otherwise the first extension found
    // settles it and the rest are not asked.
    bool software = query != nullptr;
    for (const char* direct : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (software && query(info.info.x11.display, direct, &opcode, &event, &error))
            software = false;
    }
    SDL_UnloadObject(xlib);
    return software;
#else
    static_cast<void>(window);
    return false;
#endif
}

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
