// The window backend: an SDL window, resizable and high-DPI aware, drawn by an
// accelerated renderer with vsync. Where GL could only be drawn by the
// processor (a display without direct rendering, or no accelerated renderer
// at all), the frame is drawn as offscreen: by our own code, straight into
// the window's pixels, only where it changed, paced to the display's rate.
// Mouse and touch become pointers, keys and typed text go to the engine's key
// and text queues. When a script may ask for a screenshot between frames,
// each frame is drawn into a texture first so that it can be read back at any
// moment; otherwise it goes straight to the window, where it can be read until
// it is shown. In a page the canvas keeps its last frame itself (the page
// asks WebGL to preserve it), so the frame always goes straight to the
// canvas: binding a target texture makes WebGL wait for the GPU process to
// finish all queued work, once per frame.
#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <map>
#include <optional>

#include "platform/core/Log.h"
#include "platform/io/ScreenCapture.h"
#include "platform/render/DrawingBackend.h"
#include "platform/render/ImageFiles.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SdlCheck.h"
#include "platform/render/WindowHost.h"

namespace pt {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
constexpr const char* kNoDisplayHint = " (no display? --headless runs without one)";
#ifdef __EMSCRIPTEN__
constexpr bool kCanvasKeepsFrame = true;
// The page's renderer is SDL's GLES2 one, which would otherwise make the
// window a second time as a GL window before the first frame.
constexpr Uint32 kBackendWindowFlags = SDL_WINDOW_OPENGL;
#else
constexpr bool kCanvasKeepsFrame = false;
constexpr Uint32 kBackendWindowFlags = 0;
#endif

double NowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

class WindowBackend final : public DrawingBackend {
  public:
    WindowBackend(SDL_Window* window, SDL_Renderer* renderer, bool software, bool realClock,
                  bool keepFrame)
        : window_(window),
          renderer_(renderer),
          software_(software),
          realClock_(realClock),
          keepFrame_(keepFrame && !kCanvasKeepsFrame && !software),
          painter_(std::make_unique<SceneRenderer>(renderer)) {
        if (software_) {
            SDL_DisplayMode mode{};
            if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
                frameSeconds_ = 1.0 / mode.refresh_rate;
        }
    }

    ~WindowBackend() override {
        painter_.reset();
        if (frame_) SDL_DestroyTexture(frame_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(kSubsystems);
    }

    void CloseForProcessEnd() override {
        // The renderer frees the textures it made, ours among them, so they
        // are not freed one by one first.
        static_cast<void>(painter_.release());
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(kSubsystems);
    }

    bool PumpEvents(Engine& engine) override {
        frameStart_ = NowSeconds();
        if (connected_ != &engine) {
            connected_ = &engine;
            engine.device.urlOpener = HostOpenAddress;
            if (realClock_) engine.UseRealClock(NowSeconds);
        }
        HostFollowScreen(window_);
        bool keepRunning = true;
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
                    keepRunning = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_CLOSE) keepRunning = false;
                    if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) pixelsChanged_ = true;
                    if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SetInBackground(true);
                    if (ev.window.event == SDL_WINDOWEVENT_RESTORED) engine.SetInBackground(false);
                    if (ev.window.event == SDL_WINDOWEVENT_LEAVE) engine.SetHover(std::nullopt);
                    break;
                // Phones: the system switches the app away and back.
                case SDL_APP_WILLENTERBACKGROUND:
                    engine.SetInBackground(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    engine.SetInBackground(false);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    MouseButton(engine, ev.button);
                    break;
                case SDL_MOUSEMOTION:
                    if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                    // A mouse moving with no button held only says where it rests.
                    if (mouseButton_ != 0)
                        Queue(engine, PointerAction::Move, 0, ToPixels(ev.motion.x, ev.motion.y));
                    else
                        engine.SetHover(ToPixels(ev.motion.x, ev.motion.y));
                    break;
                case SDL_MOUSEWHEEL:
                    MouseWheel(engine, ev.wheel);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    Finger(engine, ev.tfinger);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    KeyboardKey(engine, ev.key);
                    break;
                case SDL_TEXTINPUT:
                    engine.QueueText({ev.text.text});
                    break;
                default:
                    break;
            }
        }
        return keepRunning;
    }

    void DrawFrame(Engine& engine, Scene& scene) override {
        ScreenCapture::FrameDrawing();
        Vec2 size = ScreenSize();
        if (software_) FollowWindowPixels();
        if (keepFrame_) EnsureFrameTexture(static_cast<int>(size.x), static_cast<int>(size.y));
        if (frame_ && SDL_SetRenderTarget(renderer_, frame_) != 0)
            LogSdlError("SDL_SetRenderTarget failed");
        painter_->Draw(scene, size);
        drawn_ = true;
        shown_ = false;
        HostMirrorScreen(engine, scene);
    }

    void Present() override {
        if (!drawn_) return;
        ScreenCapture::WriteFrame(*this);
        if (frame_) {
            if (SDL_SetRenderTarget(renderer_, nullptr) != 0)
                LogSdlError("SDL_SetRenderTarget failed");
            if (SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE) != 0 ||
                SDL_RenderCopy(renderer_, frame_, nullptr, nullptr) != 0)
                LogSdlError("SDL_RenderCopy of the frame failed");
        }
        // The frame's drawing commands go to the GPU here, so its work is
        // counted up to them and not the wait for the display that follows.
        if (SDL_RenderFlush(renderer_) != 0) LogSdlError("SDL_RenderFlush failed");
        work_.seconds += NowSeconds() - frameStart_;
        ++work_.frames;
        if (software_) WaitForFrameTime();
        SDL_RenderPresent(renderer_);
        shown_ = true;
        HostFrameShown();
    }

    FrameWork MeasuredFrameWork() const override { return work_; }

    Vec2 ScreenSize() const override {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
            LogSdlError("SDL_GetRendererOutputSize failed");
            SDL_GetWindowSize(window_, &w, &h);
        }
        return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
    }
    bool IsHeadless() const override { return false; }

    bool SavePng(const std::string& path) override {
        if (!drawn_) {
            Log::Write("[render] cannot write PNG '" + path + "': no frame drawn yet");
            return false;
        }
        // The window's own pixels hold the frame drawn last at any time.
        if (software_) {
            if (!SavePngFile(SDL_GetWindowSurface(window_), path)) {
                LogSdlError("cannot write PNG '" + path + "'");
                return false;
            }
            return true;
        }
        // Once shown, what a window's back buffer holds is up to the driver.
        if (!frame_ && shown_ && !kCanvasKeepsFrame) {
            Log::Write("[render] cannot write PNG '" + path +
                       "': the window did not keep its last frame (it does for scripts)");
            return false;
        }
        int w = frameW_, h = frameH_;
        if (!frame_) {
            Vec2 s = ScreenSize();
            w = static_cast<int>(s.x);
            h = static_cast<int>(s.y);
        }
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        if (!shot) {
            LogSdlError("cannot create a surface for '" + path + "'");
            return false;
        }
        SDL_Texture* before = SDL_GetRenderTarget(renderer_);
        bool ok = true;
        if (frame_ && SDL_SetRenderTarget(renderer_, frame_) != 0) {
            LogSdlError("SDL_SetRenderTarget failed");
            ok = false;
        }
        if (ok && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels,
                                       shot->pitch) != 0) {
            LogSdlError("SDL_RenderReadPixels failed for '" + path + "'");
            ok = false;
        }
        if (frame_ && SDL_SetRenderTarget(renderer_, before) != 0)
            LogSdlError("SDL_SetRenderTarget failed");
        if (ok && !SavePngFile(shot, path)) {
            LogSdlError("cannot write PNG '" + path + "'");
            ok = false;
        }
        SDL_FreeSurface(shot);
        return ok;
    }

    RenderStats Stats() const override { return painter_->Stats(); }

    void TextInputChanged(bool on, const Rect& field) override {
        if (on) {
            SDL_Rect r{static_cast<int>(field.x), static_cast<int>(field.y),
                       static_cast<int>(field.w), static_cast<int>(field.h)};
            SDL_SetTextInputRect(&r);
            SDL_StartTextInput();
        } else if (SDL_HasScreenKeyboardSupport()) {
            // Only a phone's keyboard goes away: a desktop keeps text input on
            // (SDL starts it there), so a hardware keyboard types at any time.
            SDL_StopTextInput();
        }
    }

  private:
    // Window coordinates (points) to renderer pixels, which differ on high-DPI screens.
    Vec2 ToPixels(float x, float y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        Vec2 px = ScreenSize();
        return {x * px.x / static_cast<float>(std::max(ww, 1)),
                y * px.y / static_cast<float>(std::max(wh, 1))};
    }
    Vec2 ToPixels(int x, int y) const {
        return ToPixels(static_cast<float>(x), static_cast<float>(y));
    }

    static void Queue(Engine& engine, PointerAction action, int id, Vec2 at,
                      bool secondary = false) {
        PointerEvent e;
        e.action = action;
        e.pointerId = id;
        e.position = at;
        e.secondary = secondary;
        engine.QueuePointer(e);
    }

    void MouseButton(Engine& engine, const SDL_MouseButtonEvent& b) {
        // Touches arrive as fingers too; their made-up mouse twins are dropped.
        if (b.which == SDL_TOUCH_MOUSEID) return;
        if (b.button != SDL_BUTTON_LEFT && b.button != SDL_BUTTON_RIGHT) return;
        Vec2 at = ToPixels(b.x, b.y);
        if (b.type == SDL_MOUSEBUTTONDOWN && mouseButton_ == 0) {
            mouseButton_ = b.button;
            Queue(engine, PointerAction::Down, 0, at, b.button == SDL_BUTTON_RIGHT);
        } else if (b.type == SDL_MOUSEBUTTONUP && mouseButton_ == b.button) {
            mouseButton_ = 0;
            Queue(engine, PointerAction::Up, 0, at, b.button == SDL_BUTTON_RIGHT);
        }
    }

    void MouseWheel(Engine& engine, const SDL_MouseWheelEvent& w) {
        if (w.which == SDL_TOUCH_MOUSEID) return;
        float flip = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        PointerEvent e;
        e.action = PointerAction::Wheel;
        e.pointerId = 0;
        e.position = ToPixels(mx, my);
        e.wheel = {w.preciseX * flip, w.preciseY * flip};
        e.modifier = (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0;
        engine.QueuePointer(e);
    }

    // Keys the engine does not name (media keys, modifiers alone) are dropped.
    static void KeyboardKey(Engine& engine, const SDL_KeyboardEvent& k) {
        auto key = KeyFromName(SDL_GetKeyName(k.keysym.sym));
        if (!key) return;
        KeyEvent e;
        e.action = k.type == SDL_KEYDOWN ? KeyAction::Down : KeyAction::Up;
        e.key = *key;
        e.shift = (k.keysym.mod & KMOD_SHIFT) != 0;
        e.ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
        e.alt = (k.keysym.mod & KMOD_ALT) != 0;
        e.repeat = k.repeat != 0;
        engine.QueueKey(e);
    }

    // Fingers get the lowest free pointer number, so two fingers are 0 and 1.
    void Finger(Engine& engine, const SDL_TouchFingerEvent& f) {
        Vec2 size = ScreenSize();
        Vec2 at{f.x * size.x, f.y * size.y};
        auto it = fingers_.find(f.fingerId);
        if (f.type == SDL_FINGERDOWN) {
            if (it != fingers_.end()) return;
            int id = 0;
            while (std::any_of(fingers_.begin(), fingers_.end(),
                               [&](auto& p) { return p.second == id; }))
                ++id;
            fingers_[f.fingerId] = id;
            Queue(engine, PointerAction::Down, id, at);
        } else if (it != fingers_.end()) {
            Queue(engine, f.type == SDL_FINGERUP ? PointerAction::Up : PointerAction::Move,
                  it->second, at);
            if (f.type == SDL_FINGERUP) fingers_.erase(it);
        }
    }

    // A window's pixels are made anew when its size changes: the renderer
    // then draws into the new ones, so does our own code, and all of it.
    void FollowWindowPixels() {
        SDL_Surface* pixels = SDL_GetWindowSurface(window_);
        if (!pixels) {
            // The old pixels may be gone: nothing of ours draws until they are back.
            if (!pixelsMissing_) LogSdlError("SDL_GetWindowSurface failed");
            windowPixels_ = nullptr;
            pixelsMissing_ = true;
            painter_->UseSurface(nullptr);
            return;
        }
        pixelsMissing_ = false;
        if (pixels == windowPixels_ && !pixelsChanged_) return;
        windowPixels_ = pixels;
        pixelsChanged_ = false;
        painter_->UseSurface(pixels);
    }

    // No vsync here: without a wait the frame loop would draw as fast as it
    // can, for frames nobody sees. The first frame goes at once.
    void WaitForFrameTime() {
        const double now = NowSeconds();
        if (now < nextShow_) SDL_Delay(static_cast<Uint32>((nextShow_ - now) * 1000.0));
        nextShow_ = std::max(nextShow_, now) + frameSeconds_;
    }

    void EnsureFrameTexture(int w, int h) {
        if (frame_ && w == frameW_ && h == frameH_) return;
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frame_) {
            // Drawing straight to the window still works; a screenshot then reads
            // the window, until the frame is shown.
            LogSdlError("cannot create the frame texture");
            return;
        }
        frameW_ = w;
        frameH_ = h;
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool software_;  // our own code draws into the window's pixels
    bool realClock_;
    bool keepFrame_;  // frames are drawn into frame_, read back at any time
    std::unique_ptr<SceneRenderer> painter_;
    SDL_Texture* frame_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    bool drawn_ = false;
    bool shown_ = false;  // the last frame drawn has been presented
    SDL_Surface* windowPixels_ = nullptr;
    bool pixelsChanged_ = false;
    bool pixelsMissing_ = false;        // logged once until they are back
    double frameSeconds_ = 1.0 / 60.0;  // when the display gives no rate
    double nextShow_ = 0;
    double frameStart_ = 0;
    FrameWork work_;
    Engine* connected_ = nullptr;
    Uint8 mouseButton_ = 0;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace

bool PostWindowQuit() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        Log::Write("[render] no window to quit");
        return false;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) != 1) {
        LogSdlError("SDL_PushEvent failed");
        return false;
    }
    return true;
}

std::string SdlKeyName(const std::string& name) {
    SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    return code == SDLK_UNKNOWN ? std::string() : std::string(SDL_GetKeyName(code));
}

std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options, std::string& error) {
    // Windows scales unaware windows up as a blurred bitmap; a per-monitor aware
    // one gets its real pixels, as SDL_WINDOW_ALLOW_HIGHDPI asks elsewhere.
    if (SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2") == SDL_FALSE)
        LogSdlError("SDL_SetHint of the DPI awareness failed");
    // In a page each shown frame already hands control back to the browser
    // (HostFrameShown); SDL's own hand-back at every buffer swap would unwind
    // and rewind the whole call stack a second time each frame.
    if (SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0") == SDL_FALSE)
        LogSdlError("SDL_SetHint of the browser hand-back failed");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() + kNoDisplayHint;
        return nullptr;
    }
    // SDL falls back to drivers that draw nowhere when there is no display;
    // a window nobody sees is no window, unless the user asked for one by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((name == "offscreen" || name == "dummy") && !(asked && *asked)) {
        error = "cannot open a window: no display found (SDL offers only its '" + name +
                "' video driver)" + kNoDisplayHint;
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    int w = options.width > 0 ? options.width : 1280;
    int h = options.height > 0 ? options.height : 720;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                         h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | kBackendWindowFlags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError() + kNoDisplayHint;
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // GL drawn by the processor costs more than our own drawing does, before
    // the first frame most of all: its driver takes some 100 ms to start and
    // compiles shaders on first use. A renderer asked for by name is taken.
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool byName = named && *named;
    const bool software =
        byName ? SDL_strcasecmp(named, "software") == 0 : HostDrawsGlInSoftware(window);
    SDL_Renderer* renderer = nullptr;
    if (software) {
        if (!byName)
            Log::Write(
                "[render] the display has no direct rendering: the window is drawn in software");
    } else {
#if defined(__GLIBC__)
        // A GL driver allocates and frees its per-frame buffers every frame; with
        // the allocator's default of handing memory at the top of the heap back
        // at once, each frame paid for faulting it in again (with a software
        // driver that was about two thirds of a frame's work). The memory a frame
        // needs is kept instead.
        constexpr int kKeptHeapBytes = 64 << 20;
        if (mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes) == 0)
            Log::Write("[render] cannot keep freed heap memory for the next frame (mallopt)");
#endif
        renderer = SDL_CreateRenderer(
            window, -1,
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer) LogSdlError("no accelerated renderer, using the software one");
    }
    if (!renderer) {
        // Into the window's own pixels, not through a texture of a GL renderer.
        if (SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0") == SDL_FALSE)
            LogSdlError("SDL_SetHint of the window's pixels failed");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        Log::Write(std::string("[render] window renderer: ") + (info.name ? info.name : "?"));
    else
        LogSdlError("SDL_GetRendererInfo failed");
    return std::make_unique<WindowBackend>(window, renderer,
                                           (info.flags & SDL_RENDERER_SOFTWARE) != 0,
                                           options.realClock, options.keepFrameForReading);
}

}  // namespace pt
