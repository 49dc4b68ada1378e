// The offscreen backend: SDL's software renderer drawing into a plain
// surface. It needs no display and no video driver, and the same scene gives
// the same bytes every run, so pixel checks and automation use it.
#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <memory>

#include "platform/core/WorkerPool.h"
#include "platform/io/ScreenCapture.h"
#include "platform/render/DrawingBackend.h"
#include "platform/render/ImageFiles.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SdlCheck.h"

namespace pt {

namespace {

// The surface's pixels, mapped straight from the system: fresh pages are
// zero already, so the surface starts black without SDL clearing all of it
// first (a pass over 3.5 MB at 1280x720 that the first frame's clear repeats).
//
// Bringing in a fresh page is the dearest part of the first frame's clear
// (the system finds and zeroes it): a worker writes into every page while the
// scene loads and starts, and the first frame waits for it, long done by then.
//
// The pages are the system's small ones. Asked to keep the pixels in large
// pages instead, the system sometimes compacts memory to find one, and the
// worker then took some 8 ms in place of 1-2: the first frame waited for it.
class SurfacePixels {
  public:
    explicit SurfacePixels(std::size_t bytes) : bytes_(bytes) {
        void* p =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            pixels_ = p;
            BringInPages();
        }
    }
    ~SurfacePixels() {
        Ready();
        if (pixels_) ::munmap(pixels_, bytes_);
    }
    SurfacePixels(const SurfacePixels&) = delete;
    SurfacePixels& operator=(const SurfacePixels&) = delete;
    void* Get() const { return pixels_; }
    // Before anything reads or writes the pixels.
    void Ready() {
        if (!paging_) return;
        paging_->Wait();
        paging_.reset();
    }

  private:
    // A zero written into each page: the pages are fresh, so nothing changes
    // but where the system does its work.
    void BringInPages() {
        paging_ = std::make_unique<WorkerBatch>();
        auto* bytes = static_cast<volatile unsigned char*>(pixels_);
        const std::size_t size = bytes_;
        paging_->Run([bytes, size](int) {
            const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
            for (std::size_t at = 0; at < size; at += page) bytes[at] = 0;
        });
    }

    std::size_t bytes_;
    void* pixels_ = nullptr;
    std::unique_ptr<WorkerBatch> paging_;
};

class HeadlessBackend final : public DrawingBackend {
  public:
    HeadlessBackend(std::unique_ptr<SurfacePixels> pixels, SDL_Surface* surface,
                    SDL_Renderer* renderer, int bands)
        : pixels_(std::move(pixels)),
          surface_(surface),
          renderer_(renderer),
          painter_(std::make_unique<SceneRenderer>(renderer, surface, bands)) {}
    ~HeadlessBackend() override {
        painter_.reset();  // its textures belong to the renderer
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);  // before the pixels it points at
    }

    bool PumpEvents(Engine&) override { return true; }

    void DrawFrame(Engine&, Scene& scene) override {
        pixels_->Ready();
        ScreenCapture::FrameDrawing();
        painter_->Draw(scene, ScreenSize());
    }

    // Nothing to show; the pictures the frame owes are written here.
    void Present() override { ScreenCapture::WriteFrame(*this); }

    Vec2 ScreenSize() const override {
        return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
    }
    bool IsHeadless() const override { return true; }

    bool SavePng(const std::string& path) override {
        pixels_->Ready();
        if (!SavePngFile(surface_, path)) {
            LogSdlError("cannot write PNG '" + path + "'");
            return false;
        }
        return true;
    }

    RenderStats Stats() const override { return painter_->Stats(); }

  private:
    std::unique_ptr<SurfacePixels> pixels_;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SceneRenderer> painter_;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options) {
    int w = options.width > 0 ? options.width : 1280;
    int h = options.height > 0 ? options.height : 720;
    const int pitch = w * 4;
    auto pixels = std::make_unique<SurfacePixels>(static_cast<std::size_t>(pitch) * h);
    // No alpha channel: the saved pictures are what a screen would show.
    SDL_Surface* surface =
        pixels->Get() ? SDL_CreateRGBSurfaceWithFormatFrom(pixels->Get(), w, h, 32, pitch,
                                                           SDL_PIXELFORMAT_RGB888)
                      : SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        LogSdlError("cannot create the offscreen surface");
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        LogSdlError("cannot create the software renderer");
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<HeadlessBackend>(std::move(pixels), surface, renderer,
                                             options.drawBands);
}

}  // namespace pt
