// The window backend against a real display (Xvfb in CI with `xvfb-run -a`).
// Without a display these skip; the headless tests cover the drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
    auto backend = CreateWindowBackend({}, error);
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
