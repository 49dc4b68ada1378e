// The last step of the table scene: the link buttons of the top bar (each
// press hands its own address, unchanged, to the open-address service), the
// screenshot and info buttons beside them, the keep-awake switch, and the
// turning rings of the atom model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/atom/RotateAround.h"
#include "app/capture/OpenSoicalURL.h"
#include "app/capture/ScreenShoot.h"
#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"
#include "tests/support/SceneEngine.h"

namespace {

constexpr const char* kBar = "UICanvas/Controls/TopBar";

class TopBarTest : public ptable::test::TableSceneTest {
  protected:
    void SetUp() override {
        TableSceneTest::SetUp();
        scene = engine.ActiveScene();
    }

    // A finger's press and release on the centre of the object at `path`.
    void Tap(const std::string& path) {
        // Laid out now: objects made during the last frame have no place yet.
        pt::LayoutInterface(*scene, input.screenSize);
        const pt::Rect r = pt::InterfaceRect(scene->Get(path));
        ASSERT_GT(r.w, 0) << path << " has not been laid out";
        pt::PointerEvent e;
        e.position = r.Center();
        ASSERT_EQ(pt::ClickableFor(pt::HitTest(*scene, e.position)),
                  scene->Get(path).GetComponent<pt::Button>())
            << "a press on the centre of " << path << " does not reach its button";
        engine.QueuePointer(e);
        engine.Step();
        e.action = pt::PointerAction::Up;
        engine.QueuePointer(e);
        engine.Step();
    }

    pt::Scene* scene = nullptr;
};

TEST_F(TopBarTest, EveryLinkButtonOpensItsOwnAddressUnchanged) {
    auto* links = scene->Get(std::string(kBar) + "/Links").GetComponent<OpenSoicalURL>();
    ASSERT_NE(links, nullptr);
    nlohmann::json settings;
    links->Describe(settings);

    struct Case {
        const char* button;
        const char* member;
        const char* site;  // what an address of this kind must point at
    };
    const Case cases[] = {
        {"FacebookButton", "FaceLink", "facebook.com/"},
        {"YouTubeButton", "YouTubeLink", "youtube.com/"},
        {"GooglePlayButton", "GooglePlayLink", "play.google.com/store/apps/dev"},
        {"AppStoreButton", "AppStoreLink", "apps.apple.com/"},
        {"TwitterButton", "TwitterLink", "twitter.com/"},
        {"HomePageButton", "QMVLink", "https://"},
        {"InstagramButton", "InstagramLink", "instagram.com/"},
    };
    std::vector<std::string> seen;
    for (const Case& c : cases) {
        const std::string address = settings.at(c.member).get<std::string>();
        EXPECT_EQ(address.rfind("https://", 0), 0u) << c.member << " = " << address;
        EXPECT_NE(address.find(c.site), std::string::npos) << c.member << " = " << address;
        for (const auto& other : seen) EXPECT_NE(address, other) << c.member << " repeats";
        seen.push_back(address);

        // Twice: the component keeps no state between presses.
        for (int press = 1; press <= 2; ++press) {
            const size_t before = engine.device.openedAddresses.size();
            Tap(std::string(kBar) + "/Links/" + c.button);
            ASSERT_EQ(engine.device.openedAddresses.size(), before + 1)
                << c.button << " press " << press << " opened nothing";
            EXPECT_EQ(engine.device.openedAddresses.back(), address) << c.button;
        }
    }
}

TEST_F(TopBarTest, ScreenshotButtonStartsACaptureThatHidesPlayerAndControls) {
    auto* shooter = scene->FindComponent<ScreenShoot>();
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(&shooter->GetObject(), &scene->Get("Controllers"))
        << "on an object the capture never hides, or the task would end half-way";
    std::vector<std::string> listed;
    for (auto* o : shooter->HideFromScreenShot) listed.push_back(o->Path());
    EXPECT_EQ(listed, (std::vector<std::string>{"UICanvas/Player", "UICanvas/Controls"}));

    engine.device.platform = pt::RuntimePlatform::IPhone;  // nothing leaves the data folder
    Tap(std::string(kBar) + "/ScreenshotButton");
    EXPECT_TRUE(pt::Log::Contains("IPhonePlayer"));
    EXPECT_FALSE(scene->Get("UICanvas/Controls").ActiveSelf()) << "hidden during the capture";
    for (int i = 0; i < 90; ++i) engine.Step();
    EXPECT_TRUE(scene->Get("UICanvas/Controls").ActiveSelf());
    EXPECT_TRUE(scene->Get("UICanvas/Player").ActiveSelf());
}

TEST_F(TopBarTest, InfoButtonTogglesTheInfoPanelAndSwapsItsPicture) {
    const std::string info = std::string(kBar) + "/InfoButton";
    pt::Object& panel = scene->Get("UICanvas/AtomView/InfoPanel");
    ASSERT_TRUE(panel.ActiveInHierarchy());
    Tap(info);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FALSE(scene->Get(info + "/InfoShown").ActiveSelf());
    EXPECT_TRUE(scene->Get(info + "/InfoHidden").ActiveSelf());
    Tap(info);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_TRUE(scene->Get(info + "/InfoShown").ActiveSelf());
}

TEST_F(TopBarTest, TheTableSceneKeepsTheScreenAwake) {
    EXPECT_EQ(engine.device.sleepTimeout, -1);
}

// The rings turn about the vertical axis through the nucleus, the outer ones
// slower, and carry their electrons with them: the electrons stay on their
// ring, and the ring keeps its place and name for the atom view's show/hide.
TEST_F(TopBarTest, RingsTurnAboutTheNucleusCarryingTheirElectrons) {
    // Oganesson fills all seven shells, so every ring is shown.
    Tap("UICanvas/Periodic table/Raw6/Cell17");
    ASSERT_TRUE(scene->Get("AtomContainer/Torus").ActiveInHierarchy());
    const pt::Vec3 centre = scene->Get("AtomContainer/Torus/Nucleus").transform.Position();

    struct Ring {
        pt::Object* obj;
        pt::Quat start;
        float speed;
        pt::Vec3 electronLocal;
    };
    std::vector<Ring> rings;
    for (int k = 1; k <= 7; ++k) {
        pt::Object& ring = scene->Get("AtomContainer/Torus/n" + std::to_string(k));
        auto* orbit = ring.GetComponent<RotateAround>();
        ASSERT_NE(orbit, nullptr) << "ring n" << k;
        EXPECT_EQ(orbit->RotationTarg, &scene->Get("AtomContainer/Torus/Nucleus"));
        ASSERT_TRUE(ring.ActiveInHierarchy()) << "ring n" << k;
        if (!rings.empty()) {
            EXPECT_LT(orbit->OrbitSpeed, rings.back().speed) << "ring n" << k;
        }
        rings.push_back({&ring, ring.transform.Rotation(), orbit->OrbitSpeed,
                         ring.Get("Electron1").transform.localPosition});
    }

    const double t0 = engine.Time();
    for (int i = 0; i < 120; ++i) engine.Step();
    const float elapsed = static_cast<float>(engine.Time() - t0);
    for (size_t k = 0; k < rings.size(); ++k) {
        const Ring& r = rings[k];
        const pt::Quat want = pt::Quat::AngleAxis(r.speed * elapsed, {0, 1, 0}) * r.start;
        EXPECT_LT(pt::Quat::Angle(r.obj->transform.Rotation(), want), 0.05f) << r.obj->name;
        EXPECT_LT(pt::Vec3::Distance(r.obj->transform.Position(), centre), 1e-4f)
            << r.obj->name << " left the nucleus";
        pt::Object& e = r.obj->Get("Electron1");
        EXPECT_EQ(e.transform.localPosition, r.electronLocal) << "electrons stay on their ring";
        EXPECT_EQ(e.Path(), r.obj->Path() + "/Electron1");
    }
}

// The turns are about the world's vertical, so while the container is tipped
// about another axis they tip the rings within the model. The reset button
// puts the container back and lays the rings and nucleus back as built.
TEST_F(TopBarTest, TheResetLaysTheRingsBackAfterATippedTwist) {
    Tap("UICanvas/Periodic table/Raw6/Cell17");
    pt::Object& container = scene->Get("AtomContainer");
    std::vector<std::pair<pt::Object*, pt::Quat>> built;
    for (int k = 1; k <= 7; ++k) {
        pt::Object& ring = scene->Get("AtomContainer/Torus/n" + std::to_string(k));
        built.emplace_back(&ring, ring.transform.localRotation);
    }
    pt::Object& nucleus = scene->Get("AtomContainer/Torus/Nucleus");
    built.emplace_back(&nucleus, nucleus.transform.localRotation);

    // How far a ring's axis leans from the model's own vertical.
    auto lean = [](const pt::Object& ring) {
        const pt::Vec3 axis = ring.transform.localRotation * pt::Vec3{0, 0, 1};
        return std::acos(std::clamp(axis.y, -1.0f, 1.0f)) / pt::kDegToRad;
    };
    for (int k = 0; k < 7; ++k) EXPECT_LT(lean(*built[k].first), 8) << built[k].first->name;

    // What a twist about x does to the container.
    container.transform.Rotate({1, 0, 0}, 70, pt::Space::World);
    for (int i = 0; i < 120; ++i) engine.Step();
    for (int k = 0; k < 7; ++k)
        EXPECT_GT(lean(*built[k].first), 15) << built[k].first->name << " was not tipped";

    Tap("UICanvas/Controls/ResetAtomContainerBoutton");
    EXPECT_LT(pt::Quat::Angle(container.transform.Rotation(), {}), 1e-3f);
    // The frames of the tap turned them on a little since; their axes stay.
    for (const auto& [obj, rotation] : built) {
        const pt::Vec3 axis = obj->transform.localRotation * pt::Vec3{0, 0, 1};
        const pt::Vec3 want = rotation * pt::Vec3{0, 0, 1};
        EXPECT_GT(pt::Vec3::Dot(axis, want), std::cos(1 * pt::kDegToRad)) << obj->name;
    }
}

}  // namespace
