// The window backend against a real display (Xvfb in CI with `xvfb-run -a`).
// Without a display these skip; the headless tests cover the drawing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Backends.h"
#include "tests/platform/render/WidgetScene.h"
#include "tests/platform/render/WidgetScenePixels.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

// The window's renderer asked for by name while it lives, as a user may with
// SDL_RENDER_DRIVER: "opengl" draws through GL, "software" with our own code
// into the window's pixels (what a display without direct rendering gets).
struct RendererNamed {
    explicit RendererNamed(const char* name) {
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, name, SDL_HINT_OVERRIDE);
    }
    ~RendererNamed() { SDL_ResetHint(SDL_HINT_RENDER_DRIVER); }
    RendererNamed(const RendererNamed&) = delete;
    RendererNamed& operator=(const RendererNamed&) = delete;
};

// A virtual X server that loses its last client resets, and a window opened
// meanwhile finds no display: the display stays open from one window to the
// next while this lives.
struct DisplayKept {
    DisplayKept() { ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
    ~DisplayKept() {
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    DisplayKept(const DisplayKept&) = delete;
    DisplayKept& operator=(const DisplayKept&) = delete;
    bool ok = false;
};

size_t DifferingPixels(const PixelImage& a, const PixelImage& b) {
    size_t differing = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        differing += !std::equal(&a.rgba[i], &a.rgba[i] + 3, &b.rgba[i]);
    return differing;
}

// The widget scene, to be drawn by `backend` from the next step on.
void ShowWidgets(Engine& engine, Backend& backend) {
    engine.RegisterScene("Widgets", [](Scene& s) { testing::BuildWidgetScene(s); });
    engine.SetBackend(&backend);
    engine.LoadScene("Widgets");
}

// The frame `backend` holds, read through a PNG file as a screenshot is.
::testing::AssertionResult ReadFrame(Backend& backend, const std::string& name, PixelImage& img) {
    const std::string path = (fs::temp_directory_path() / name).string();
    std::string error;
    const bool saved = backend.SavePng(path);
    const bool loaded = saved && LoadPng(path, img, error);
    fs::remove(path);
    if (!saved)
        return ::testing::AssertionFailure()
               << "no PNG written: " << ::testing::PrintToString(Log::Lines());
    if (!loaded) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

void ExpectWidgetPixels(const PixelImage& img) {
    // The renderer may scale for high DPI; the scene is laid out in 1280 x 720 pixels.
    float k = static_cast<float>(img.width) / 1280.0f;
    for (testing::Expect c : testing::WidgetScenePixels()) {
        c.x = static_cast<int>(static_cast<float>(c.x) * k);
        c.y = static_cast<int>(static_cast<float>(c.y) * k);
        EXPECT_TRUE(testing::PixelNear(img, c));
    }
}

// The window turns SDL's key events into engine keys by name, and scripts use
// the same names: every engine key must be one SDL spells the same way.
TEST(WindowBackend, EveryEngineKeyNameIsSdlsOwn) {
    for (int k = 0; k <= static_cast<int>(Key::F12); ++k) {
        std::string name = KeyName(static_cast<Key>(k));
        EXPECT_EQ(SdlKeyName(name), name);
        auto back = KeyFromName(name);
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(static_cast<int>(*back), k) << name;
    }
    EXPECT_EQ(SdlKeyName("return"), "Return");
    EXPECT_EQ(KeyFromName("Volume Up"), std::nullopt) << "a key the engine does not name";
}

TEST(WindowBackend, OpensDrawsTheWidgetSceneAndQuitsCleanly) {
    if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run -a to check the window";
    Log::SetEcho(false);
    Resources::SetRoot(PTABLE_RESOURCES);
    DisplayKept display;
    ASSERT_TRUE(display.ok) << SDL_GetError();
    for (const char* renderer : {"opengl", "software"}) {
        SCOPED_TRACE(renderer);
        RendererNamed named(renderer);
        Log::Clear();
        std::string error;
        BackendOptions options;
        options.keepFrameForReading = true;  // the frame is read below, between frames
        auto backend = CreateWindowBackend(options, error);
        ASSERT_NE(backend, nullptr) << error;
        EXPECT_FALSE(backend->IsHeadless());
        Vec2 size = backend->ScreenSize();
        EXPECT_GE(size.x, 1280);
        EXPECT_GE(size.y, 720);
        const auto lines = Log::Lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            std::string("[render] window renderer: ") + renderer),
                  lines.end())
            << ::testing::PrintToString(lines);

        Engine engine;
        ShowWidgets(engine, *backend);
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(engine.Step());
        // Each frame handed to the display is counted with the work it took.
        const FrameWork work = backend->MeasuredFrameWork();
        EXPECT_EQ(work.frames, 5);
        EXPECT_GT(work.seconds, 0);
        EXPECT_TRUE(static_cast<bool>(engine.device.urlOpener))
            << "the window hands addresses to the OS";
        EXPECT_GT(GetRenderStats(*backend).triangles, 100);

        PixelImage img;
        ASSERT_TRUE(ReadFrame(*backend, "ptable-window.png", img));
        ExpectWidgetPixels(img);

        // A quit from the OS ends the frame loop.
        ASSERT_TRUE(PostWindowQuit()) << ::testing::PrintToString(Log::Lines());
        EXPECT_FALSE(engine.Step());
        EXPECT_TRUE(engine.QuitRequested());
        engine.SetBackend(nullptr);
        backend.reset();
    }
}

// Reads the frame at the end of a frame, before it is shown, as a capture does.
class FrameReader final : public EngineSystem {
  public:
    FrameReader(Backend& backend, std::string path) : backend_(backend), path_(std::move(path)) {}
    void EndFrame(Engine&, Scene&) override {
        if (++frames_ == 3) written_ = backend_.SavePng(path_);
    }
    bool written() const { return written_; }

  private:
    Backend& backend_;
    std::string path_;
    int frames_ = 0;
    bool written_ = false;
};

// A window that keeps no frame for reading draws straight into itself: the
// same pixels as through the kept frame, readable until the frame is shown,
// and refused after that rather than read from a buffer the driver owns.
TEST(WindowBackend, DrawsTheSamePixelsStraightToTheWindowAsThroughAKeptFrame) {
    if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run -a to check the window";
    Log::SetEcho(false);
    Resources::SetRoot(PTABLE_RESOURCES);
    DisplayKept display;
    ASSERT_TRUE(display.ok) << SDL_GetError();
    RendererNamed gl("opengl");
    PixelImage shots[2];
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "frame kept for reading" : "straight to the window");
        Log::Clear();
        std::string error;
        BackendOptions options;
        options.keepFrameForReading = keep;
        auto backend = CreateWindowBackend(options, error);
        ASSERT_NE(backend, nullptr) << error;
        const std::string path = (fs::temp_directory_path() /
                                  (keep ? "ptable-window-kept.png" : "ptable-window-straight.png"))
                                     .string();
        fs::remove(path);
        Engine engine;
        engine.RegisterScene("Widgets", [](Scene& s) { testing::BuildWidgetScene(s); });
        engine.SetBackend(backend.get());
        FrameReader reader(*backend, path);
        engine.AddSystem(&reader);
        engine.LoadScene("Widgets");
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(engine.Step());
        ASSERT_TRUE(reader.written()) << ::testing::PrintToString(Log::Lines());
        ASSERT_TRUE(LoadPng(path, shots[keep ? 0 : 1], error)) << error;

        const std::string later = path + ".later.png";
        EXPECT_EQ(backend->SavePng(later), keep) << ::testing::PrintToString(Log::Lines());
        if (!keep) {
            EXPECT_FALSE(fs::exists(later));
            const auto lines = Log::Lines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
                return l.find("did not keep its last frame") != std::string::npos;
            })) << ::testing::PrintToString(lines);
        }
        fs::remove(later);
        engine.RemoveSystem(&reader);
        engine.SetBackend(nullptr);
    }
    const PixelImage& kept = shots[0];
    const PixelImage& straight = shots[1];
    ASSERT_EQ(straight.width, kept.width);
    ASSERT_EQ(straight.height, kept.height);
    EXPECT_EQ(DifferingPixels(kept, straight), 0u)
        << "pixels that differ between the two ways of drawing";
    ExpectWidgetPixels(straight);
}

// The newest window SDL has: the backend keeps its own to itself.
SDL_Window* NewestWindow() {
    SDL_Window* newest = nullptr;
    for (Uint32 id = 1; id < 4096; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) newest = w;
    return newest;
}

// The widget scene drawn by the offscreen backend at `w` x `h`.
PixelImage HeadlessFrame(int w, int h) {
    BackendOptions options;
    options.width = w;
    options.height = h;
    auto backend = CreateHeadlessBackend(options);
    EXPECT_NE(backend, nullptr);
    PixelImage img;
    if (!backend) return img;
    Engine engine;
    ShowWidgets(engine, *backend);
    for (int i = 0; i < 3; ++i) engine.Step();
    EXPECT_TRUE(ReadFrame(*backend, "ptable-window-headless.png", img));
    engine.SetBackend(nullptr);
    return img;
}

// Drawn in software, the window shows what the offscreen backend draws, to
// the byte, still readable once shown; after a resize it is drawn whole into
// the window's new pixels, not only where the scene changed.
TEST(WindowBackend, InSoftwareShowsTheOffscreenFrameAtEverySize) {
    if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run -a to check the window";
    Log::SetEcho(false);
    Resources::SetRoot(PTABLE_RESOURCES);
    DisplayKept display;
    ASSERT_TRUE(display.ok) << SDL_GetError();
    RendererNamed software("software");
    std::string error;
    auto backend = CreateWindowBackend({}, error);
    ASSERT_NE(backend, nullptr) << error;
    Engine engine;
    ShowWidgets(engine, *backend);
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1280, 720}, Size{640, 400}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        if (size.w != 1280) {
            SDL_Window* window = NewestWindow();
            ASSERT_NE(window, nullptr);
            SDL_SetWindowSize(window, size.w, size.h);
        }
        // The display answers a resize in its own time.
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(engine.Step());
            const Vec2 s = backend->ScreenSize();
            if (static_cast<int>(s.x) == size.w && static_cast<int>(s.y) == size.h) break;
        }
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(engine.Step());
        PixelImage shown;
        ASSERT_TRUE(ReadFrame(*backend, "ptable-window-software.png", shown));
        const PixelImage offscreen = HeadlessFrame(size.w, size.h);
        ASSERT_EQ(shown.width, size.w);
        ASSERT_EQ(shown.height, size.h);
        ASSERT_EQ(offscreen.width, size.w);
        EXPECT_EQ(DifferingPixels(shown, offscreen), 0u);
    }
    engine.SetBackend(nullptr);
}

TEST(WindowBackend, NoDisplayGivesAClearError) {
    if (HaveDisplay()) GTEST_SKIP() << "a display is present";
    std::string error;
    auto backend = CreateWindowBackend({}, error);
    if (backend) GTEST_SKIP() << "this machine opens windows without a DISPLAY";
    EXPECT_NE(error.find("cannot open a window"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

}  // namespace
}  // namespace pt
