// The start menu: waiting state at start, and the start button's way into the
// table scene, in-process and through the program as a person would use it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/atom/RotateAround.h"
#include "app/shell/GifPlayer.h"
#include "app/shell/MainMenuScreen.h"
#include "app/shell/RotateLoadingImage.h"
#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Scene3D.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"
#include "tests/support/SceneEngine.h"

namespace fs = std::filesystem;

namespace {

// Checks the start menu at three depths: by calling the button's handlers directly, by sending
// pointer events through the interface, and by running the built program with a script. The
// fixture loads the menu scene and runs one frame, so each test begins after the start hooks.
// Starting the table scene replaces the active scene only when the frame ends, so what the menu
// shows is checked before that, and the scene is then asked for again from the engine. A second
// fixture repeats the layout checks on several screen sizes.
class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ptable::test::PrepareSceneEngine(engine, "en");
        engine.LoadScene(ptable::kMenuSceneName);
        engine.Step();
        scene = engine.ActiveScene();
        menu = scene->FindComponent<MainMenuScreen>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->StartBton, nullptr);
        ASSERT_NE(menu->LoadingSign, nullptr);
    }
    pt::Engine engine;
    pt::Scene* scene = nullptr;
    MainMenuScreen* menu = nullptr;
};

TEST_F(MenuTest, OpensWaitingWithTheStartButtonAndNoLoadingSign) {
    EXPECT_TRUE(pt::Log::Contains("Haiii"));
    EXPECT_TRUE(menu->StartBton->GetObject().ActiveInHierarchy());
    // The scene builds the sign shown; the start hook must hide it.
    EXPECT_FALSE(menu->LoadingSign->GetObject().ActiveSelf());
    EXPECT_EQ(menu->StartBton->onClick.Labels(),
              std::vector<std::string>{"MainMenuScreen.loadBodyScene"});
}

TEST_F(MenuTest, StartHidesTheButtonShowsTheSignAndLandsInTheTableScene) {
    // Runs the button's handlers at once, without a frame, so the menu can still be examined
    // before the switch.
    menu->StartBton->onClick.Invoke();
    EXPECT_FALSE(menu->StartBton->GetObject().ActiveSelf()) << "no second press possible";
    pt::Object& sign = menu->LoadingSign->GetObject();
    EXPECT_TRUE(sign.ActiveInHierarchy());
    EXPECT_NE(sign.GetComponent<RotateLoadingImage>(), nullptr) << "the sign spins";
    EXPECT_EQ(engine.ActiveScene()->Name(), ptable::kMenuSceneName)
        << "the menu stays until the frame ends";

    // The end of this frame makes the switch, so scene and menu from the fixture are not used
    // after it.
    engine.Step();
    ASSERT_NE(engine.ActiveScene(), nullptr);
    EXPECT_EQ(engine.ActiveScene()->Name(), "PtableScene");
    EXPECT_NE(engine.ActiveScene()->Find("Controllers"), nullptr);
}

// Looks at the menu at the end of every frame, after drawing and before a
// scene switch, which is when the loading sign is on the screen.
class MenuWatcher : public pt::EngineSystem {
  public:
    void EndFrame(pt::Engine&, pt::Scene& scene) override {
        // Frames of other scenes leave the flags alone, so they keep what the menu's last frame
        // showed.
        if (scene.Name() != ptable::kMenuSceneName) return;
        auto* menu = scene.FindComponent<MainMenuScreen>();
        buttonShown = menu->StartBton->GetObject().ActiveInHierarchy();
        signShown = menu->LoadingSign->GetObject().ActiveInHierarchy();
    }
    bool buttonShown = false, signShown = false;
};

TEST_F(MenuTest, APointerClickOnStartShowsTheSignInItsLastFrame) {
    pt::InterfaceInput input;
    MenuWatcher watcher;
    engine.AddSystem(&input);
    engine.AddSystem(&watcher);
    // The fixture's frame ran before the input system was added, so the layout is done here to
    // give the button its rectangle before its centre is read.
    pt::LayoutInterface(*scene, input.screenSize);
    const pt::Vec2 at =
        menu->StartBton->GetObject().Require<pt::RectTransform>().screenRect.Center();

    pt::PointerEvent press;
    press.position = at;
    engine.QueuePointer(press);
    // The press gets a frame of its own, which shows that pressing alone starts nothing: the
    // button stays and the sign is hidden.
    engine.Step();
    EXPECT_TRUE(watcher.buttonShown);
    EXPECT_FALSE(watcher.signShown);
    // Copying the press keeps its position, so the release falls on the same button and completes
    // the click.
    pt::PointerEvent release = press;
    release.action = pt::PointerAction::Up;
    engine.QueuePointer(release);
    engine.Step();
    EXPECT_FALSE(watcher.buttonShown) << "drawn without the button in the click's frame";
    EXPECT_TRUE(watcher.signShown) << "drawn with the loading sign in the click's frame";
    EXPECT_EQ(engine.ActiveScene()->Name(), "PtableScene");

    // The engine belongs to the fixture and outlives these two locals, so both must be taken out
    // before they go out of scope.
    engine.RemoveSystem(&watcher);
    engine.RemoveSystem(&input);
}

TEST_F(MenuTest, TheAtomsElectronsOrbitAndTheTitleIsThere) {
    ASSERT_NE(scene->Find("MenuCanvas/Title"), nullptr);
    EXPECT_EQ(scene->Get("MenuCanvas/Title").Require<pt::Text>().text, "Periodic Table");
    EXPECT_NE(scene->Get("MenuCanvas/SubtitleArabic").Require<pt::Text>().text, "")
        << "the Arabic subtitle";
    EXPECT_EQ(scene->Get("MenuCanvas/SubtitleFrench").Require<pt::Text>().text,
              "Tableau périodique");

    // Every electron of the menu's atom moves and keeps its distance to the nucleus.
    pt::Object& nucleus = scene->Get("MenuAtom/Nucleus");
    int electrons = 0;
    for (const auto& child : scene->Get("MenuAtom").Children()) {
        auto* orbit = child->GetComponent<RotateAround>();
        if (!orbit || !orbit->rotateAroundOther) continue;
        ++electrons;
        EXPECT_EQ(orbit->RotationTarg, &nucleus) << child->name;
    }
    // Without this, an atom with no orbiting children would pass, since the loops would check
    // nothing.
    EXPECT_GT(electrons, 0);
    // Holds the position of every child, electron or not, so that it can be matched by index with
    // the second walk over the same list.
    std::vector<pt::Vec3> before;
    for (const auto& child : scene->Get("MenuAtom").Children())
        before.push_back(child->transform.Position());
    for (int i = 0; i < 30; ++i) engine.Step();
    size_t i = 0;
    const pt::Vec3 centre = nucleus.transform.Position();
    for (const auto& child : scene->Get("MenuAtom").Children()) {
        // The index moves on before any child is skipped; moving it after the continue would pair
        // later electrons with the wrong starting points.
        const pt::Vec3 was = before[i++];
        auto* orbit = child->GetComponent<RotateAround>();
        if (!orbit || !orbit->rotateAroundOther) continue;
        // Both checks are needed: an electron at rest would keep its distance, and one drifting
        // away would count as moving.
        EXPECT_GT(pt::Vec3::Distance(was, child->transform.Position()), 0.05f)
            << child->name << " did not move";
        EXPECT_NEAR(pt::Vec3::Distance(child->transform.Position(), centre),
                    pt::Vec3::Distance(was, centre), 1e-3f)
            << child->name << " left its orbit";
    }
}

TEST_F(MenuTest, StartButtonHaloAndLoadingSignAnimate) {
    pt::Object& halo = scene->Get("MenuCanvas/StartButton/Halo");
    auto* haloImage = &halo.Require<pt::RawImage>();
    EXPECT_FALSE(haloImage->raycastTarget) << "the halo must not take the button's presses";
    // Keeps the first picture itself, since the player replaces the image's texture as the frames
    // run.
    const pt::SpritePtr first = haloImage->texture;
    for (int i = 0; i < 20; ++i) engine.Step();
    EXPECT_NE(haloImage->texture, first) << "the halo breathes";
    for (const auto& f : halo.Require<GifPlayer>().frames) EXPECT_NE(f, nullptr);
    for (const auto& f : menu->LoadingSign->GetObject().Require<GifPlayer>().frames)
        EXPECT_NE(f, nullptr);
}

// End to end through the program: it opens in the menu by default, a click on
// the start button lands in the table scene.
TEST(MenuProgramTest, HeadlessClickOnStartLandsInTheTableScene) {
    // The path is fixed at build time; where the program was not built the test is skipped, not
    // failed.
    if (!fs::exists(PTABLE_BINARY)) GTEST_SKIP() << "no program at " << PTABLE_BINARY;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("ptable_menu_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "start.txt";
    const fs::path before = dir / "before.json", after = dir / "after.json";
    {
        std::ofstream s(script);
        // The frames before the first dump let the menu start, and those after the click leave
        // time for the scene switch before the second.
        s << "frames 2\n"
          << "dump " << before.string() << "\n"
          << "click MenuCanvas/StartButton\n"
          << "frames 3\n"
          << "dump " << after.string() << "\n"
          << "quit\n";
    }
    const std::string cmd = std::string(PTABLE_BINARY) + " --headless --lang en --data-dir " +
                            (dir / "data").string() + " --log " + (dir / "log.txt").string() +
                            " --script " + script.string();
    // A failed run stops here, before the dumps are read, and leaves the folder with its script in
    // place.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        return nlohmann::json::parse(in);
    };
    const auto first = read(before);
    EXPECT_EQ(first["scene"], "MenuScene");
    const auto second = read(after);
    EXPECT_EQ(second["scene"], "PtableScene");

    std::ifstream log(dir / "log.txt");
    // The extra parentheses around the first iterator make this a variable; without them it would
    // declare a function.
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Haiii\n"), std::string::npos);
    fs::remove_all(dir);
}

// The menu on landscape and upright screens: titles, tiles and the start
// button on screen and apart, and the 3D atom whole in view, clear of them.
struct MenuScreen {
    const char* name;
    pt::Vec2 size;
};

// Lays the menu out at each listed size. The size must be set before the first frame, as the
// layout follows the input system's screen size.
class MenuScreenTest : public ::testing::TestWithParam<MenuScreen> {
  protected:
    void SetUp() override {
        ptable::test::PrepareSceneEngine(engine, "en");
        input.screenSize = GetParam().size;
        engine.AddSystem(&input);
        engine.LoadScene(ptable::kMenuSceneName);
        engine.Step();
        engine.Step();
        scene = engine.ActiveScene();
    }
    // The input member is destroyed before the engine, being declared after it, so it is taken out
    // of the engine first.
    void TearDown() override { engine.RemoveSystem(&input); }

    // Window pixels of a world point, seen by the menu's camera.
    pt::Vec2 OnScreen(pt::Vec3 p) const {
        const pt::Object& cam = scene->Get("Main Camera");
        const float fov = cam.Require<pt::Camera>().fieldOfView;
        // The point in the camera's own axes, with z pointing ahead; it must lie in front of the
        // camera, as z divides below.
        const pt::Vec3 c = cam.transform.Rotation().Inverse() * (p - cam.transform.Position());
        const pt::Vec2 size = GetParam().size;
        // Pixels per unit at distance 1, from the vertical field of view. For 60 degrees on
        // 1280x720 it is 360 / 0.577 = 624, so a point 1 to the right and 10 ahead lands at x 640
        // + 62 = 702. Window y grows downwards, hence the minus for y.
        const float f = size.y / 2 / std::tan(fov / 2 * pt::kDegToRad);
        return {size.x / 2 + c.x / c.z * f, size.y / 2 - c.y / c.z * f};
    }

    pt::Engine engine;
    pt::InterfaceInput input;
    pt::Scene* scene = nullptr;
};

TEST_P(MenuScreenTest, EverythingIsOnScreenApartAndTheAtomWholeInView) {
    const pt::Vec2 size = GetParam().size;
    // Half a pixel of slack allows for rounding in the layout.
    auto inside = [&](const pt::Rect& r) {
        return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= size.x + 0.5f &&
               r.y + r.h <= size.y + 0.5f;
    };
    // Strict comparison lets edges touch: one rectangle ending at x 100 and another starting there
    // do not overlap.
    auto overlap = [](const pt::Rect& a, const pt::Rect& b) {
        return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) &&
               std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
    };
    std::vector<std::pair<std::string, pt::Rect>> shown;
    for (auto& child : scene->Get("MenuCanvas").Children()) {
        if (!child->ActiveSelf()) continue;
        pt::Rect r = pt::InterfaceRect(*child);
        shown.push_back({child->name, r});
        EXPECT_TRUE(inside(r)) << child->name << " leaves the screen";
    }
    ASSERT_GE(shown.size(), 10u) << "titles, six tiles and the start button";
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(overlap(shown[i].second, shown[j].second))
                << shown[i].first << " overlaps " << shown[j].first;
    // Canvas units to window pixels: at a scale of 1.5 the 60 units asked of the button are 90
    // pixels.
    const float units = scene->Get("MenuCanvas").Require<pt::Canvas>().scale;
    const pt::Rect start = pt::InterfaceRect(scene->Get("MenuCanvas/StartButton"));
    EXPECT_GE(start.h, 60 * units) << "the start button is a big target";

    // The outer orbit (radius 3.3, electrons 0.13) and the nucleus, about the atom's centre.
    const pt::Vec3 centre = scene->Get("MenuAtom").transform.Position();
    const float reach = 3.3f + 0.13f;
    // The box starts inside out, so the first point on the screen sets all four sides and the
    // others only widen it.
    float left = size.x, right = 0, top = size.y, bottom = 0;
    // The orbit lies flat in x and z, so its four ends give the width and the depth; the last two
    // points are the nucleus's top and bottom.
    for (pt::Vec3 d : {pt::Vec3{reach, 0, 0}, pt::Vec3{-reach, 0, 0}, pt::Vec3{0, 0, reach},
                       pt::Vec3{0, 0, -reach}, pt::Vec3{0, 0.5f, 0}, pt::Vec3{0, -0.5f, 0}}) {
        const pt::Vec2 p = OnScreen(centre + d);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const pt::Rect atom{left, top, right - left, bottom - top};
    // On a screen 1280 wide the atom must stay between x 38.4 and 1241.6.
    EXPECT_GE(atom.x, 0.03f * size.x) << "the atom runs off the left edge";
    EXPECT_LE(atom.x + atom.w, 0.97f * size.x) << "the atom runs off the right edge";
    EXPECT_TRUE(inside(atom));
    // Measured against the shorter side, so upright screens are held to the same rule: at least
    // 180 pixels for 1280x720 and for 720x1280.
    EXPECT_GE(atom.w, 0.25f * std::min(size.x, size.y)) << "the atom is lost in the screen";
    for (const auto& [name, r] : shown)
        EXPECT_FALSE(overlap(atom, r)) << "the atom is behind " << name;
}

const MenuScreen kMenuScreens[] = {
    {"Landscape1280x720", {1280, 720}},
    {"Wide2340x1080", {2340, 1080}},
    {"Upright720x1280", {720, 1280}},
    {"Upright1080x2340", {1080, 2340}},
};
// These names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Screens, MenuScreenTest, ::testing::ValuesIn(kMenuScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
