// The start menu: waiting state at start, and the start button's way into the
// table scene, in-process and through the program as a person would use it.
#include <gtest/gtest.h>
#include <unistd.h>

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
#include "platform/ui/Interface.h"

namespace fs = std::filesystem;

namespace {

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pt::Log::SetEcho(false);
        pt::Log::Clear();
        ptable::RegisterScenes(engine);
        engine.device.systemLanguage = "en";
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
    menu->StartBton->onClick.Invoke();
    EXPECT_FALSE(menu->StartBton->GetObject().ActiveSelf()) << "no second press possible";
    pt::Object& sign = menu->LoadingSign->GetObject();
    EXPECT_TRUE(sign.ActiveInHierarchy());
    EXPECT_NE(sign.GetComponent<RotateLoadingImage>(), nullptr) << "the sign spins";
    EXPECT_EQ(engine.ActiveScene()->Name(), ptable::kMenuSceneName)
        << "the menu stays until the frame ends";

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
    pt::LayoutInterface(*scene, input.screenSize);
    const pt::Vec2 at =
        menu->StartBton->GetObject().Require<pt::RectTransform>().screenRect.Center();

    pt::PointerEvent press;
    press.position = at;
    engine.QueuePointer(press);
    engine.Step();
    EXPECT_TRUE(watcher.buttonShown);
    EXPECT_FALSE(watcher.signShown);
    pt::PointerEvent release = press;
    release.action = pt::PointerAction::Up;
    engine.QueuePointer(release);
    engine.Step();
    EXPECT_FALSE(watcher.buttonShown) << "drawn without the button in the click's frame";
    EXPECT_TRUE(watcher.signShown) << "drawn with the loading sign in the click's frame";
    EXPECT_EQ(engine.ActiveScene()->Name(), "PtableScene");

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
    EXPECT_GT(electrons, 0);
    std::vector<pt::Vec3> before;
    for (const auto& child : scene->Get("MenuAtom").Children())
        before.push_back(child->transform.Position());
    for (int i = 0; i < 30; ++i) engine.Step();
    size_t i = 0;
    const pt::Vec3 centre = nucleus.transform.Position();
    for (const auto& child : scene->Get("MenuAtom").Children()) {
        const pt::Vec3 was = before[i++];
        auto* orbit = child->GetComponent<RotateAround>();
        if (!orbit || !orbit->rotateAroundOther) continue;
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
    if (!fs::exists(PTABLE_BINARY)) GTEST_SKIP() << "no program at " << PTABLE_BINARY;
    const fs::path dir = fs::temp_directory_path() / ("ptable_menu_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "start.txt";
    const fs::path before = dir / "before.json", after = dir / "after.json";
    {
        std::ofstream s(script);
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
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Haiii\n"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
