// The browser page around the SDL window (SDL's emscripten backend draws into
// the page's canvas with WebGL).
#include "platform/render/WindowHost.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Backends.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenReaderMirror.h"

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

// clang-format off
EM_JS(void, SendMirror, (const char* json), {
    if (Module.ptableMirror) Module.ptableMirror(JSON.parse(UTF8ToString(json)));
});
// clang-format on

// clang-format off
EM_JS(void, SendAnnouncement, (const char* text), {
    if (Module.ptableAnnounce) Module.ptableAnnounce(UTF8ToString(text));
});
// clang-format on

// clang-format off
EM_JS(void, SendInterfaceLanguage, (const char* code), {
    if (Module.ptableInterfaceLanguage) Module.ptableInterfaceLanguage(UTF8ToString(code));
});
// clang-format on

// Frames between two looks at what the screen shows: often enough for a
// person, rare enough to cost nothing. The first look is at the second
// frame, so the first one is shown without waiting for it.
constexpr long long kMirrorEveryFrames = 10;
constexpr long long kFirstMirrorFrame = 1;

struct MirrorState {
    std::string sent;
    std::vector<std::string> presses;  // paths pressed in the page since the last frame
    bool releasePending = false;
    Vec2 releaseAt{};
};

MirrorState& Mirror() {
    static MirrorState state;
    return state;
}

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

void HostMirrorScreen(Engine& engine, Scene& scene) {
    MirrorState& m = Mirror();
    // A press is a pointer down at the button's centre and up a frame later,
    // the path a finger's click takes.
    if (m.releasePending) {
        PointerEvent up;
        up.action = PointerAction::Up;
        up.position = m.releaseAt;
        engine.QueuePointer(up);
        m.releasePending = false;
    } else if (!m.presses.empty()) {
        std::string path = m.presses.front();
        m.presses.erase(m.presses.begin());
        Object* target = scene.Find(path);
        RectTransform* rect = target ? target->GetComponent<RectTransform>() : nullptr;
        if (rect && target->ActiveInHierarchy()) {
            PointerEvent down;
            down.action = PointerAction::Down;
            down.position = rect->screenRect.Center();
            engine.QueuePointer(down);
            m.releasePending = true;
            m.releaseAt = down.position;
        } else {
            Log::Write("[render] the page pressed '" + path + "', which is not shown");
        }
    }
    if (engine.FrameCount() % kMirrorEveryFrames != kFirstMirrorFrame) return;
    nlohmann::json entries = nlohmann::json::array();
    for (const MirrorEntry& e : ScreenReaderMirror(scene))
        entries.push_back({{"path", e.path}, {"label", e.label}, {"pressable", e.pressable}});
    std::string json = entries.dump();
    if (json == m.sent) return;
    m.sent = json;
    SendMirror(json.c_str());
}

void HostAnnounce(const std::string& text) {
    SendAnnouncement(text.c_str());
}

void HostInterfaceLanguage(const std::string& code) {
    SendInterfaceLanguage(code.c_str());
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

bool HostDrawsGlInSoftware(SDL_Window*) {
    return false;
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

// Called by the page when a button of its mirror is pressed.
extern "C" EMSCRIPTEN_KEEPALIVE void ptable_press(const char* path) {
    pt::Mirror().presses.emplace_back(path);
}
