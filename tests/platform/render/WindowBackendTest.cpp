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
    Log::Clear();
    Resources::SetRoot(PTABLE_RESOURCES);
    std::string error;
    BackendOptions options;
    options.keepFrameForReading = true;  // the frame is read below, between frames
    auto backend = CreateWindowBackend(options, error);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_FALSE(backend->IsHeadless());
    Vec2 size = backend->ScreenSize();
    EXPECT_GE(size.x, 1280);
    EXPECT_GE(size.y, 720);

    Engine engine;
    engine.RegisterScene("Widgets", [](Scene& s) { testing::BuildWidgetScene(s); });
    engine.SetBackend(backend.get());
    engine.LoadScene("Widgets");
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(engine.Step());
    // Each frame handed to the display is counted with the work it took.
    const FrameWork work = backend->MeasuredFrameWork();
    EXPECT_EQ(work.frames, 5);
    EXPECT_GT(work.seconds, 0);
    EXPECT_TRUE(static_cast<bool>(engine.device.urlOpener))
        << "the window hands addresses to the OS";
    EXPECT_GT(GetRenderStats(*backend).triangles, 100);
    for (auto& line : Log::Lines())
        if (line.rfind("[render] window renderer: ", 0) == 0) RecordProperty("renderer", line);

    std::string path = (fs::temp_directory_path() / "ptable-window.png").string();
    ASSERT_TRUE(backend->SavePng(path)) << ::testing::PrintToString(Log::Lines());
    PixelImage img;
    ASSERT_TRUE(LoadPng(path, img, error)) << error;
    // The renderer may scale for high DPI; the scene is laid out in 1280 x 720 pixels.
    float k = static_cast<float>(img.width) / 1280.0f;
    for (testing::Expect c : testing::WidgetScenePixels()) {
        c.x = static_cast<int>(static_cast<float>(c.x) * k);
        c.y = static_cast<int>(static_cast<float>(c.y) * k);
        EXPECT_TRUE(testing::PixelNear(img, c));
    }

    // A quit from the OS ends the frame loop.
    ASSERT_TRUE(PostWindowQuit()) << ::testing::PrintToString(Log::Lines());
    EXPECT_FALSE(engine.Step());
    EXPECT_TRUE(engine.QuitRequested());
    engine.SetBackend(nullptr);
    backend.reset();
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
    // The display stays open from one window to the next: a virtual X server
    // that loses its last client resets, and a window opened meanwhile finds
    // no display.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    struct VideoKept {
        ~VideoKept() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } videoKept;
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
    size_t differing = 0;
    for (size_t i = 0; i + 3 < kept.rgba.size(); i += 4)
        differing += !std::equal(&kept.rgba[i], &kept.rgba[i] + 3, &straight.rgba[i]);
    EXPECT_EQ(differing, 0u) << "pixels that differ between the two ways of drawing";
    float k = static_cast<float>(straight.width) / 1280.0f;
    for (testing::Expect c : testing::WidgetScenePixels()) {
        c.x = static_cast<int>(static_cast<float>(c.x) * k);
        c.y = static_cast<int>(static_cast<float>(c.y) * k);
        EXPECT_TRUE(testing::PixelNear(straight, c));
    }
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
