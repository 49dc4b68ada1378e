// The browser page around the SDL window (SDL's emscripten backend draws into
// the page's canvas with WebGL).
#include "platform/render/WindowHost.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Backends.h"

namespace pt {

namespace {

// The page element whose box the canvas fills (see the page's style).
constexpr const char* kStage = "#stage";

// 1 Android, 2 iOS (an iPad asks for desktop pages but has a touch screen), 0 other.
// (No regular expressions here: the C preprocessor spaces out their slashes.)
// clang-format off
EM_JS(int, DeviceFamilyFromAgent, (), {
    var agent = (navigator.userAgent || "").toLowerCase();
    if (agent.indexOf("android") >= 0) return 1;
    if (agent.indexOf("iphone") >= 0 || agent.indexOf("ipad") >= 0 || agent.indexOf("ipod") >= 0 ||
        (agent.indexOf("macintosh") >= 0 && navigator.maxTouchPoints > 1))
        return 2;
    return 0;
});
// clang-format on

// clang-format off
EM_JS(void, TellPageEnded, (int code), {
    if (Module.ptableEnded) Module.ptableEnded(code);
});
// clang-format on

// The page times each frame's work from the animation frame to the frame shown.
// clang-format off
EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
    if (Module.ptableFrameShown) Module.ptableFrameShown();
    await new Promise(function(resolve) { requestAnimationFrame(resolve); });
    if (Module.ptableFrameStart) Module.ptableFrameStart();
});
// clang-format on

// A new tab that cannot reach back into this page.
// clang-format off
EM_JS(void, OpenInNewTab, (const char* address), {
    window.open(UTF8ToString(address), "_blank", "noopener");
});
// clang-format on

bool HasWebScheme(const std::string& address) {
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (address.rfind(scheme, 0) == 0) return true;
    return false;
}

}  // namespace

bool HostOpenAddress(const std::string& address) {
    if (!HasWebScheme(address)) {
        Log::Write("[render] the page has no viewer for '" + address +
                   "'; it was offered as a file");
        return true;
    }
    // With noopener the browser hands back no tab, so a blocked pop-up cannot
    // be told apart; the address is the browser's from here on.
    OpenInNewTab(address.c_str());
    return true;
}

void HostFollowScreen(SDL_Window* window) {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size(kStage, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) return;
    static double ratio = 0;
    int w = std::max(1, static_cast<int>(std::lround(cssW)));
    int h = std::max(1, static_cast<int>(std::lround(cssH)));
    int now_w = 0, now_h = 0;
    SDL_GetWindowSize(window, &now_w, &now_h);
    double dpr = emscripten_get_device_pixel_ratio();
    if (w == now_w && h == now_h && dpr == ratio) return;
    ratio = dpr;
    // With high-DPI allowed, SDL sizes the canvas's pixels at this many CSS
    // pixels times the ratio, so the frame stays sharp.
    SDL_SetWindowSize(window, w, h);
}

void HostFrameShown() {
    WaitForAnimationFrame();
}

std::string DevicePlatformFromOS() {
    switch (DeviceFamilyFromAgent()) {
        case 1:
            return "android";
        case 2:
            return "ios";
        default:
            return {};
    }
}

void HostProgramEnded(int exitCode) {
    TellPageEnded(exitCode);
}

}  // namespace pt
