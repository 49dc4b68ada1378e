// Screenshots are taken at the end of the frame in which they are asked for,
// after drawing, so a change made in that frame shows in the picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/io/ScreenCapture.h"
#include "platform/render/Backends.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

// Hides the marker and asks for a screenshot in the same frame, from an
// update hook or from a task that waited for the end of a frame.
class Shooter : public Component {
    PT_COMPONENT(Shooter)
  public:
    Object* marker = nullptr;
    std::string file;
    bool fromEndOfFrame = false;
    void Start() override {
        if (fromEndOfFrame) StartTask(AfterDrawing());
    }
    void Update() override {
        if (fromEndOfFrame || file.empty()) return;
        marker->SetActive(false);
        ScreenCapture::CaptureScreenshot(std::exchange(file, {}));
    }
    Task AfterDrawing() {
        co_await WaitEndOfFrame{};
        marker->SetActive(false);
        ScreenCapture::CaptureScreenshot(file);
    }
};

class CaptureTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        dataFolder = (fs::temp_directory_path() / "ptable-capture-test" /
                      (GetParam() ? "end-of-frame" : "update"))
                         .string();
        fs::remove_all(dataFolder);
    }
    std::string dataFolder;
};

TEST_P(CaptureTest, PictureLandsInTheDataFolderWithoutTheObjectHiddenThatFrame) {
    Engine engine;
    engine.device.dataFolder = dataFolder;
    engine.RegisterScene("Shot", [&](Scene& s) {
        Object* canvas = s.CreateObject("UICanvas");
        canvas->AddComponent<Canvas>();
        Object* marker = canvas->AddChild("Marker");
        marker->AddComponent<RectTransform>()->Place({0, 1}, {0, 0}, {200, 200}, {0, 1});
        marker->AddComponent<Image>()->color = Color{1, 0, 0, 1};
        auto* shooter = s.CreateObject("Shooter")->AddComponent<Shooter>();
        shooter->marker = marker;
        shooter->file = "QMV_AR_test.png";
        shooter->fromEndOfFrame = GetParam();
    });
    auto backend = CreateHeadlessBackend({320, 240});
    ASSERT_NE(backend, nullptr);
    engine.SetBackend(backend.get());
    engine.LoadScene("Shot");
    std::string path = dataFolder + "/QMV_AR_test.png";
    engine.Step();
    if (GetParam()) {
        // Asked for after the first frame was drawn: it waits for the next one.
        EXPECT_FALSE(fs::exists(path)) << "taken before the change could be drawn";
        engine.Step();
    }
    ASSERT_TRUE(fs::exists(path)) << ::testing::PrintToString(Log::Lines());
    EXPECT_EQ(ScreenCapture::PendingCount(), 0u);
    PixelImage img;
    std::string error;
    ASSERT_TRUE(LoadPng(path, img, error)) << error;
    EXPECT_EQ(img.width, 320);
    auto p = img.At(100, 100);
    EXPECT_FALSE(p.r == 255 && p.g == 0 && p.b == 0) << "the hidden marker is in the picture";
}

INSTANTIATE_TEST_SUITE_P(AskedFrom, CaptureTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "EndOfFrameTask" : "Update"; });

TEST(Capture, UnwritablePathIsLoggedNotThrown) {
    Log::SetEcho(false);
    Log::Clear();
    Engine engine;
    engine.RegisterScene("Empty", [](Scene& s) { s.CreateObject("Nothing"); });
    auto backend = CreateHeadlessBackend({64, 64});
    ASSERT_NE(backend, nullptr);
    engine.SetBackend(backend.get());
    engine.LoadScene("Empty");
    ScreenCapture::CaptureScreenshot("/proc/no-such-dir/shot.png");
    engine.Step();
    bool logged = false;
    for (auto& l : Log::Lines()) logged |= l.find("[capture]") == 0;
    EXPECT_TRUE(logged) << ::testing::PrintToString(Log::Lines());
    EXPECT_EQ(ScreenCapture::PendingCount(), 0u);
}

}  // namespace
}  // namespace pt
