// Screenshots through the button on the headless backend: the file's name and
// folder per platform, the listed objects absent from the picture, the order
// and spacing of the steps in game time, the media broadcast, and the second
// shot of the same second.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/capture/ScreenShoot.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Backends.h"
#include "platform/render/Scene3D.h"
#include "platform/ui/Interface.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace fs = std::filesystem;

namespace {

// 2023-11-14 22:13:20 UTC. The test zone is three hours east of UTC, so the
// local name differs from the universal one in date and hour.
constexpr long long kNow = 1700000000;
// In this POSIX notation the number is what is added to local time to reach UTC, so -3 means three
// hours east.
constexpr const char* kZone = "AST-3";
// kNow in kZone: 22:13:20 plus three hours is 01:13:20 on the next day, the 15th. A name built
// from universal time would read 2023-11-14-221320.
constexpr const char* kLocalName = "QMV_AR2023-11-15-011320.png";
// The folder as the device names it, used for the recorded calls; on disk the tests look below the
// device root. The final slash lets the file name be appended directly.
constexpr const char* kCameraDevicePath = "/mnt/sdcard/DCIM/Camera/";

constexpr int kWidth = 320, kHeight = 180;
// What a hidden area must show in the picture; it differs from all three area colours.
const pt::Color kBackground{0, 0, 0, 1};
// Solid areas of the test screen, in window pixels.
struct Area {
    const char* name;
    // Measured from the window's top left corner with y growing downwards. The three areas don't
    // overlap, so each centre pixel belongs to one area.
    pt::Vec2 topLeft, size;
    pt::Color color;
};
const Area kPlayer{"Player", {0, 130}, {320, 50}, {1, 0, 0, 1}};         // red strip, listed
const Area kShotButton{"ShotButton", {270, 0}, {50, 40}, {0, 1, 0, 1}};  // green, listed
// Not in the hide list, so its presence shows that the capture leaves out the listed objects and
// not the whole interface.
const Area kTitle{"Title", {0, 0}, {200, 40}, {0, 0, 1, 1}};             // blue, stays

// Each test gets its own engine, scene and folders, with clock, time zone and frame length fixed,
// so file names and step times can be checked exactly.
class ScreenShootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pt::Log::SetEcho(false);
        // The log is shared by the whole process; lines from an earlier test would break the
        // comparisons of the full log.
        pt::Log::Clear();
        // Stays empty if TZ was not set, so that TearDown can tell "unset" from an empty value.
        if (const char* tz = std::getenv("TZ")) savedZone = tz;
        setenv("TZ", kZone, 1);
        // Makes the C library take up the changed TZ for local time conversions.
        tzset();

        root = fs::temp_directory_path() /
               ("ptable_shot_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // Only the data folder is made. "device" must not exist yet, as the iPhone test checks
        // that a capture doesn't create it.
        fs::create_directories(root / "data");
        engine.device.dataFolder = (root / "data").string();
        engine.device.deviceRoot = (root / "device").string();
        engine.device.headless = true;
        // The clock for file names stands still while game time advances by the fixed step, so two
        // shots in one test get the same name.
        engine.device.clockSeconds = [] { return kNow; };

        pt::BackendOptions options;
        options.width = kWidth;
        options.height = kHeight;
        backend = pt::CreateHeadlessBackend(options);
        ASSERT_NE(backend, nullptr);
        engine.SetBackend(backend.get());
        // Sixty steps make one game second, however long they really take.
        engine.UseFixedStep(1.0 / 60);
        engine.AddSystem(&input);

        engine.RegisterScene("Shot", [this](pt::Scene& s) { Build(s); });
        engine.LoadScene("Shot");
        // Brings the scene up: the tests use `player`, `button` and `shooter` straight after
        // SetUp, and Build is what fills them.
        engine.Step();
    }
    void TearDown() override {
        // The engine is declared before `backend` and `input` and so is destroyed after them; both
        // are detached here so it isn't left pointing at dead objects.
        engine.RemoveSystem(&input);
        engine.SetBackend(nullptr);
        if (savedZone)
            setenv("TZ", savedZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        fs::remove_all(root);
    }

    // Canvas y grows upwards while the area's y grows downwards, hence the minus: the player strip
    // at y 130 is placed 130 below the top edge.
    pt::Object* AddArea(pt::Object* parent, const Area& a) {
        pt::Object* o = parent->AddChild(a.name);
        // Canvas units equal pixels here: the reference is the surface size.
        o->AddComponent<pt::RectTransform>()->Place({0, 1}, {a.topLeft.x, -a.topLeft.y}, a.size,
                                                    {0, 1});
        o->AddComponent<pt::Image>()->color = a.color;
        return o;
    }
    void Build(pt::Scene& s) {
        s.CreateObject("Main Camera")->AddComponent<pt::Camera>()->background = kBackground;
        pt::Object* canvas = s.CreateObject("UICanvas");
        canvas->AddComponent<pt::Canvas>()->referenceResolution = {kWidth, kHeight};
        canvas->AddComponent<pt::RectTransform>()->Stretch();
        player = AddArea(canvas, kPlayer);
        pt::Object* controls = canvas->AddChild("Controls");
        controls->AddComponent<pt::RectTransform>()->Stretch();
        button = AddArea(controls, kShotButton);
        AddArea(canvas, kTitle);

        // On an object outside the hide list, because hiding the task's own object would end it
        // half-way.
        shooter = s.CreateObject("Controllers")->AddComponent<ScreenShoot>();
        // Lists the parent of the button, not the button itself: switching off "Controls" takes
        // the button off the screen with it.
        shooter->HideFromScreenShot = {player, controls};
        this->controls = controls;
        auto* b = button->AddComponent<pt::Button>();
        b->onClick.Add("ScreenShoot.TakeScreenshot", [this] { shooter->TakeScreenshot(); });
    }

    // A press and release on the button's centre, as a finger would.
    void PressButton() {
        pt::PointerEvent e;
        // For this button (270 + 25, 0 + 20), that is (295, 20).
        e.position = kShotButton.topLeft + kShotButton.size * 0.5f;
        engine.QueuePointer(e);
        // Press and release go through in separate frames, so the helper advances two frames in
        // all.
        engine.Step();
        e.action = pt::PointerAction::Up;
        engine.QueuePointer(e);
        engine.Step();
    }
    // Frames until every capture task has ended (at most `seconds` of game time).
    void RunUntilDone(double seconds = 6) {
        // Six seconds are 360 frames, about twice what the three one-second waits need. The cap
        // keeps a task that never ends from hanging the test.
        for (int i = 0; i < static_cast<int>(seconds * 60) && engine.TaskCount() > 0; ++i)
            engine.Step();
        ASSERT_EQ(engine.TaskCount(), 0u) << "the screenshot task did not end";
    }

    fs::path DataFile() const { return root / "data" / kLocalName; }
    fs::path CameraFile() const { return root / "device/mnt/sdcard/DCIM/Camera" / kLocalName; }

    // Expects the picture to show `area` in the given colour or in the background.
    void ExpectArea(const pt::PixelImage& img, const Area& a, bool present) {
        // The centre pixel stands for the area, away from its edges: for the title that is (100,
        // 20).
        const int x = static_cast<int>(a.topLeft.x + a.size.x / 2);
        const int y = static_cast<int>(a.topLeft.y + a.size.y / 2);
        const auto px = img.At(x, y);
        const pt::Color want = present ? a.color : kBackground;
        // Maps 0..1 to 0..255 with rounding to the nearest: 1 gives 255, 0 gives 0.
        auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
        EXPECT_TRUE(px.r == byte(want.r) && px.g == byte(want.g) && px.b == byte(want.b))
            << a.name << " at (" << x << ", " << y << "): expected "
            << (present ? "its colour" : "the background") << " (" << byte(want.r) << ", "
            << byte(want.g) << ", " << byte(want.b) << "), got (" << px.r << ", " << px.g << ", "
            << px.b << ")";
    }
    pt::PixelImage Load(const fs::path& p) {
        pt::PixelImage img;
        std::string error;
        EXPECT_TRUE(pt::LoadPng(p.string(), img, error)) << p << ": " << error;
        return img;
    }
    pt::Engine engine;
    std::unique_ptr<pt::Backend> backend;
    pt::InterfaceInput input;
    fs::path root;
    std::optional<std::string> savedZone;
    // This and the pointers below belong to the scene; Build sets them and the fixture must not
    // delete them.
    ScreenShoot* shooter = nullptr;
    pt::Object* player = nullptr;
    pt::Object* controls = nullptr;
    pt::Object* button = nullptr;
};

TEST_F(ScreenShootTest, AndroidPutsThePictureInTheCameraFolderWithoutTheListedObjects) {
    engine.device.platform = pt::RuntimePlatform::Android;
    // The picture before, as a check that the areas are where the test thinks.
    const fs::path before = root / "before.png";
    // Taken before the press, while everything is still shown. Without it, a misplaced area would
    // look like one that was properly hidden.
    ASSERT_TRUE(backend->SavePng(before.string()));
    const pt::PixelImage shown = Load(before);
    for (const Area* a : {&kPlayer, &kShotButton, &kTitle}) ExpectArea(shown, *a, true);

    PressButton();
    RunUntilDone();

    EXPECT_TRUE(pt::Log::Contains("AndroidPlayer"));
    EXPECT_FALSE(pt::Log::Contains("IPhonePlayer"));
    ASSERT_TRUE(fs::exists(CameraFile())) << "expected " << CameraFile();
    EXPECT_FALSE(fs::exists(DataFile())) << "moved, not copied";

    const pt::PixelImage img = Load(CameraFile());
    // The sample points are only meaningful at the surface's own size.
    ASSERT_EQ(img.width, kWidth);
    ExpectArea(img, kPlayer, false);
    ExpectArea(img, kShotButton, false);
    ExpectArea(img, kTitle, true);
    EXPECT_TRUE(player->ActiveSelf() && controls->ActiveSelf()) << "shown again afterwards";

    // The broadcast names the gallery file; the plain path goes to the open-address step.
    const std::string galleryPath = std::string(kCameraDevicePath) + kLocalName;
    const auto& calls = engine.device.bridgeCalls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].method, "getStatic");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"currentActivity"});
    EXPECT_EQ(calls[1].target, "android.net.Uri");
    EXPECT_EQ(calls[1].method, "parse");
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"file://" + galleryPath});
    EXPECT_EQ(calls[2].target, "android.content.Intent");
    EXPECT_EQ(calls[2].method, "new");
    ASSERT_EQ(calls[2].args.size(), 2u);
    EXPECT_EQ(calls[2].args[0], "android.intent.action.MEDIA_MOUNTED");
    EXPECT_EQ(calls[3].method, "sendBroadcast");
    // rfind from position 0 is a "starts with" test: the broadcast's target must begin with the
    // target of the first call.
    EXPECT_EQ(calls[3].target.rfind(calls[0].target, 0), 0u) << "sent on the running activity";
    EXPECT_EQ(engine.device.openedAddresses, std::vector<std::string>{galleryPath});
    // Comparing the full log also catches an unexpected warning or error.
    EXPECT_EQ(pt::Log::Lines(), std::vector<std::string>{"AndroidPlayer"}) << "no other message";
}

// The steps' spacing in game time: hide, a second later the capture, a second
// later show and move, a second later the broadcast.
TEST_F(ScreenShootTest, AndroidStepsAreOneSecondApart) {
    engine.device.platform = pt::RuntimePlatform::Android;
    PressButton();
    // Each holds the game time of the first frame in which its event was seen, and is empty until
    // then.
    std::optional<double> hidden, written, shownAgain, moved, broadcast;
    for (int i = 0; i < 6 * 60 && engine.TaskCount() > 0; ++i) {
        engine.Step();
        const double t = engine.Time();
        if (!hidden && !player->ActiveSelf()) hidden = t;
        // Looks in the data folder, where the picture is written first; the move later takes it to
        // the camera folder.
        if (!written && fs::exists(DataFile())) written = t;
        // The player is also active before the hiding, so being active counts as "shown again"
        // only once `hidden` is set.
        if (hidden && !shownAgain && player->ActiveSelf()) shownAgain = t;
        if (!moved && fs::exists(CameraFile())) moved = t;
        if (!broadcast && !engine.device.bridgeCalls.empty()) broadcast = t;
    }
    // Fatal, since the values are dereferenced below.
    ASSERT_TRUE(hidden && written && shownAgain && moved && broadcast);
    // The press frame itself hides (at its end), which the first Step above already saw.
    constexpr double kFrame = 1.0 / 60 + 1e-9;
    EXPECT_NEAR(*written - *hidden, 1.0, kFrame) << "capture a second after hiding";
    EXPECT_NEAR(*shownAgain - *written, 1.0, kFrame) << "shown a second after the capture";
    // Exact equality is right here: both times come from the same frame's clock reading.
    EXPECT_DOUBLE_EQ(*moved, *shownAgain) << "the move follows the show at once";
    EXPECT_NEAR(*broadcast - *moved, 1.0, kFrame) << "broadcast a second after the move";
}

TEST_F(ScreenShootTest, IPhoneKeepsThePictureInTheDataFolder) {
    engine.device.platform = pt::RuntimePlatform::IPhone;
    PressButton();
    RunUntilDone();

    EXPECT_TRUE(pt::Log::Contains("IPhonePlayer"));
    EXPECT_FALSE(pt::Log::Contains("AndroidPlayer"));
    ASSERT_TRUE(fs::exists(DataFile())) << "expected " << DataFile();
    // Checks the whole device root, which SetUp left uncreated.
    EXPECT_FALSE(fs::exists(root / "device")) << "no camera folder is made on iOS";
    EXPECT_TRUE(engine.device.bridgeCalls.empty());
    EXPECT_TRUE(engine.device.openedAddresses.empty());

    const pt::PixelImage img = Load(DataFile());
    ExpectArea(img, kPlayer, false);
    ExpectArea(img, kShotButton, false);
    ExpectArea(img, kTitle, true);
    EXPECT_TRUE(player->ActiveSelf() && controls->ActiveSelf());
    EXPECT_EQ(pt::Log::Lines(), std::vector<std::string>{"IPhonePlayer"}) << "no other message";
}

TEST_F(ScreenShootTest, SecondShotOfTheSameSecondStaysInTheDataFolderQuietly) {
    engine.device.platform = pt::RuntimePlatform::Android;
    PressButton();
    RunUntilDone();
    // The first picture has to be in the camera folder already, or the second move would meet no
    // existing file.
    ASSERT_TRUE(fs::exists(CameraFile()));
    // Same clock second (the clock is fixed), so the same name.
    PressButton();
    RunUntilDone();

    EXPECT_TRUE(fs::exists(CameraFile()));
    EXPECT_TRUE(fs::exists(DataFile())) << "the failed move leaves the second picture in place";
    // Four calls for each shot, so the broadcast was made twice although the second move failed.
    EXPECT_EQ(engine.device.bridgeCalls.size(), 8u) << "the broadcast still follows";
    EXPECT_EQ(engine.device.openedAddresses.size(), 2u) << "and so does the open-address step";
    EXPECT_EQ(pt::Log::Lines(), (std::vector<std::string>{"AndroidPlayer", "AndroidPlayer"}))
        << "the failed move is not reported";
}

TEST_F(ScreenShootTest, ShowsEveryListedObjectAfterwardsAndRunsWithAnEmptyList) {
    engine.device.platform = pt::RuntimePlatform::Android;
    // The capture doesn't remember who was active: an object that was off before the shot is on
    // after it.
    player->SetActive(false);  // hidden before the screenshot
    PressButton();
    RunUntilDone();
    EXPECT_TRUE(player->ActiveSelf()) << "the show step activates every listed object";

    // The name repeats with the fixed clock. With the first picture still there, the second move
    // would fail and the checks below would read the old file.
    fs::remove(CameraFile());
    shooter->HideFromScreenShot.clear();
    PressButton();
    RunUntilDone();
    ASSERT_TRUE(fs::exists(CameraFile())) << "the capture runs with nothing listed";
    const pt::PixelImage img = Load(CameraFile());
    // With an empty list nothing is switched off, so even the pressed button appears in the
    // picture.
    ExpectArea(img, kPlayer, true);
    ExpectArea(img, kShotButton, true);
}

TEST_F(ScreenShootTest, OtherPlatformsFollowTheAndroidPath) {
    // Neither Android nor iPhone: the capture still logs AndroidPlayer and moves the file to the
    // camera folder.
    engine.device.platform = pt::RuntimePlatform::Desktop;
    PressButton();
    RunUntilDone();
    EXPECT_TRUE(pt::Log::Contains("AndroidPlayer"));
    EXPECT_TRUE(fs::exists(CameraFile()));
}

}  // namespace
