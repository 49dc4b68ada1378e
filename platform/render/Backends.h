// The two backends: a real SDL window, and an offscreen software surface for
// tests and automation. Both draw with the same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace pt {

struct BackendOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Periodic Table";
    // Window only: game time follows the wall clock (set on the first frame).
    bool realClock = true;
    // Window only: the frame may be read back between frames (a script's
    // `screenshot`), so each one is drawn into a texture that keeps it.
    // Otherwise frames go straight to the window, which spares the GL driver
    // a screen-sized texture and a full-screen copy of it at every frame.
    bool keepFrameForReading = false;
    // Headless only: each frame is drawn in this many bands of rows, on the
    // worker threads where there are some; 0 picks by how much there is to draw.
    int drawBands = 0;
};

// Fixed-step, no display or video driver needed; output is byte-identical run to run.
std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options);
// Null, with `error` set, when no display can be opened. The window also hands
// addresses to the OS (Device::urlOpener) and, unless told otherwise, runs the
// engine on the real clock; both are set on the first frame it pumps.
std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options, std::string& error);

// Puts a quit into the window's event queue, as closing the window does: the
// next PumpEvents returns false. False (and a log line) without a window.
bool PostWindowQuit();

// SDL's own spelling of a key name ("return" gives "Return"), empty when SDL
// knows no such key: the engine's key names are checked against it.
std::string SdlKeyName(const std::string& name);

// The two-letter language of the user's first preferred locale ("ar", "fr"),
// empty when the system names none. The program decides whether to use it.
std::string SystemLanguageFromOS();

// The device family the host says it is ("android", "ios"), empty when it is
// none of those or does not say: a browser tells from its user agent.
std::string DevicePlatformFromOS();

// The program is ending with this exit code: a page tells its own script
// (the browser tests wait for it); nothing happens on a desktop.
void HostProgramEnded(int exitCode);

// What the drawing code holds and did in its last frame.
struct RenderStats {
    int triangles = 0;  // 3D triangles drawn (after back faces were dropped)
    int uiItems = 0;    // images and text lines drawn
    size_t textTextures = 0;
    size_t textTextureBytes = 0;
    size_t spriteTextures = 0;
    size_t fonts = 0;
};
// Zeros for a backend that is not one of these two.
RenderStats GetRenderStats(const Backend& backend);

// A PNG decoded to RGBA bytes, for checking saved pictures.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // row-major, 4 bytes a pixel
    // Channels 0..255 of the pixel at (x, y), origin top left.
    struct Rgba {
        int r = 0, g = 0, b = 0, a = 0;
    };
    Rgba At(int x, int y) const;
};
// False, with `error` set, when the file cannot be read as an image.
bool LoadPng(const std::string& path, PixelImage& out, std::string& error);

}  // namespace pt
