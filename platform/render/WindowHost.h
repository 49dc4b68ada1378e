// What a desktop window and a browser page do differently around the same
// SDL window: WindowHost.cpp is the desktop's, WindowHost.web.cpp the page's.
#pragma once

#include <string>

struct SDL_Window;

namespace pt {

class Engine;
class Scene;

// Before a frame's events. The page's window takes the size of the page area
// that holds it, at the screen's device-pixel ratio; a desktop window keeps
// the size its user gives it.
void HostFollowScreen(SDL_Window* window);

// Whether GL in this window could only be drawn by the processor: an X
// display without direct rendering (a virtual or remote X server offers
// none of DRI3, DRI2 or NVIDIA's GLX) leaves GL to a software rasteriser,
// or sends it over the connection. A page's WebGL is the browser's: never.
bool HostDrawsGlInSoftware(SDL_Window* window);

// After a frame is shown. The page hands control back to the browser until
// its next animation frame, so the native frame loop runs unchanged there.
void HostFrameShown();

// After a frame is drawn. The page mirrors the screen's buttons and texts for
// screen readers and presses, as a click, a button pressed in that mirror.
void HostMirrorScreen(Engine& engine, Scene& scene);

// Tells a screen reader a text at once, in place of what it was saying: the
// page's live region reads it; a desktop window has no reader to tell, so
// nothing happens there. Arabic comes in logical order, unshaped.
void HostAnnounce(const std::string& text);

// The language the app's interface speaks from now on (a code: "ar"): the
// page's own texts (its notices) and its mirror follow it, not the browser's
// language. A desktop window has no texts of its own, so nothing happens there.
void HostInterfaceLanguage(const std::string& code);

// Hands an address to the system (never through a shell); false, logged,
// when it could not. A page opens web addresses in a new tab; a device path
// (a screenshot) has nothing to open there, as the page offered the file itself.
bool HostOpenAddress(const std::string& address);

}  // namespace pt
