// The small view widgets: the two show/hide togglers, the loading spinner,
// the keep-awake switch and the frame animation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/shell/GifPlayer.h"
#include "app/shell/RotateLoadingImage.h"
#include "app/shell/ScreenDim.h"
#include "app/shell/ShowHide.h"
#include "app/shell/ShowHideTarg.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// Runs a handler the way a button click does: a failure ends in the engine's log.
void Click(const std::function<void()>& handler) {
    // The guard turns an exception into a log line and returns, so a test can go on to inspect
    // both the message and what was changed before the failure.
    pt::Engine::Guarded("Button.onClick", handler);
}

// Looks for the text anywhere in a line, so a short name can also match inside a longer word.
bool LogHas(const std::string& part) {
    for (const auto& l : pt::Log::Lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

class WidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pt::Log::SetEcho(false);
        pt::Log::Clear();
        // The scene is registered empty and each test adds the objects it needs. The engine is a
        // plain member, so every test starts with a new one.
        engine.RegisterScene("Widgets", [](pt::Scene&) {});
        engine.LoadScene("Widgets");
        scene = engine.ActiveScene();
    }
    pt::Engine engine;
    pt::Scene* scene = nullptr;
};

// --- ShowHide ---------------------------------------------------------------

TEST_F(WidgetTest, ShowHideHidesAVisibleTargetAndShowsAHiddenOne) {
    pt::Object* target = scene->CreateObject("Panel");
    // The toggle sits on an object of its own, so hiding the target does not deactivate the
    // toggle.
    auto* toggle = scene->CreateObject("Button")->AddComponent<ShowHide>();
    toggle->targ = target;

    toggle->ShowHideTarg();
    EXPECT_FALSE(target->ActiveSelf()) << "a visible target is hidden";
    toggle->ShowHideTarg();
    EXPECT_TRUE(target->ActiveSelf()) << "a hidden target is shown";
}

TEST_F(WidgetTest, ShowHideUnderAHiddenParentShowsUntilTheParentIsShown) {
    pt::Object* parent = scene->CreateObject("Layer");
    pt::Object* target = parent->AddChild("Panel");
    parent->SetActive(false);
    auto* toggle = scene->CreateObject("Button")->AddComponent<ShowHide>();
    toggle->targ = target;

    // The target's own flag is on but it is not visible: each press switches it on.
    for (int press = 1; press <= 2; ++press) {
        // The choice depends on whether the target is visible, but the result is written to its
        // own flag. Under a hidden parent it counts as hidden, so a second press switches it on
        // again instead of off.
        toggle->ShowHideTarg();
        EXPECT_TRUE(target->ActiveSelf()) << "press " << press << " under the hidden parent";
        EXPECT_FALSE(target->ActiveInHierarchy());
    }
    parent->SetActive(true);
    toggle->ShowHideTarg();
    EXPECT_FALSE(target->ActiveSelf()) << "once the parent shows, the press hides the target";

    // A target hidden by itself under a hidden parent is switched on too.
    parent->SetActive(false);
    // The press before left the target's own flag off, so this one really changes it.
    toggle->ShowHideTarg();
    EXPECT_TRUE(target->ActiveSelf());
}

// --- ShowHideTarg -------------------------------------------------------------

class PairTest : public WidgetTest {
  protected:
    void SetUp() override {
        // Must come first, because it loads the scene in which the objects below are created.
        WidgetTest::SetUp();
        male = scene->CreateObject("Male");
        female = scene->CreateObject("Female");
        pair = scene->CreateObject("Button")->AddComponent<ShowHideTarg>();
        pair->TargetObjectMale = male;
        pair->TargetObjectFemale = female;
    }
    // Reads the objects' own flags, the male's first, so a hidden parent does not show up in the
    // result.
    std::string Flags() const {
        return std::string(male->ActiveSelf() ? "shown" : "hidden") + "/" +
               (female->ActiveSelf() ? "shown" : "hidden");
    }
    pt::Object* male = nullptr;
    pt::Object* female = nullptr;
    ShowHideTarg* pair = nullptr;
};

TEST_F(PairTest, OperationsSetBothTargetsByTheirOwnFlags) {
    struct Case {
        const char* name;
        bool maleBefore, femaleBefore;
        void (ShowHideTarg::*op)();
        const char* after;
    };
    // The third case separates flipping from swapping: two shown targets both become hidden,
    // whereas an exchange of states would leave them as they were.
    const Case cases[] = {
        {"swap shown/hidden", true, false, &ShowHideTarg::HideShowTarg, "hidden/shown"},
        {"swap hidden/shown", false, true, &ShowHideTarg::HideShowTarg, "shown/hidden"},
        {"flip both shown", true, true, &ShowHideTarg::HideShowTarg, "hidden/hidden"},
        {"hide", true, false, &ShowHideTarg::HideTarg, "hidden/hidden"},
        {"show", false, true, &ShowHideTarg::ShowTarg, "shown/shown"},
    };
    for (const Case& c : cases) {
        male->SetActive(c.maleBefore);
        female->SetActive(c.femaleBefore);
        // std::invoke, not (pair->*c.op)(): GCC 12 with the address and undefined
        // sanitizers together miscompiles that call on a data member and reads
        // a bogus object pointer.
        std::invoke(c.op, *pair);
        EXPECT_EQ(Flags(), c.after) << c.name;
    }
}

TEST_F(PairTest, HideShowIgnoresTheParents) {
    pt::Object* layer = scene->CreateObject("Layer");
    male->SetParent(layer);
    layer->SetActive(false);
    // ShowHide would switch the invisible male on. This one looks at his own flag, which is still
    // on, and turns it off.
    pair->HideShowTarg();
    EXPECT_EQ(Flags(), "hidden/hidden") << "the male's own flag flips although it was invisible";
}

TEST_F(PairTest, AMissingTargetFailsIntoTheLog) {
    pair->TargetObjectFemale = nullptr;
    Click([this] { pair->HideShowTarg(); });
    EXPECT_TRUE(LogHas("TargetObjectFemale")) << "the failure names the unset member";
    EXPECT_FALSE(male->ActiveSelf()) << "the male comes first and is already switched";

    auto* single = scene->CreateObject("Other")->AddComponent<ShowHide>();
    // Drops the lines of the first failure, so the match below can only come from the toggle
    // without a target.
    pt::Log::Clear();
    Click([single] { single->ShowHideTarg(); });
    EXPECT_TRUE(LogHas("targ"));
}

// --- RotateLoadingImage ---------------------------------------------------------

TEST_F(WidgetTest, LoadingImageTurnsOneDegreeClockwisePerFrame) {
    pt::Object* sign = scene->CreateObject("LoadingSign");
    auto* spin = sign->AddComponent<RotateLoadingImage>();
    const pt::Quat start = pt::Quat::Euler({0, 0, 0});

    // The frame length is fixed only to show that it does not matter: 90 frames at one degree give
    // -90.
    engine.UseFixedStep(1.0 / 30);
    for (int i = 0; i < 90; ++i) engine.Step();
    EXPECT_EQ(spin->rotationDigree, -90);
    // Clockwise on screen is a negative turn about z.
    EXPECT_LT(pt::Quat::Angle(sign->transform.Rotation(), pt::Quat::AngleAxis(-90, {0, 0, 1})),
              0.01f);

    // Bound to frames, not time: at another rate the same frames give the same angle.
    engine.UseFixedStep(1.0 / 144);
    // 270 further frames bring the count to 360 and the value to -360. The number is not wrapped,
    // but as a rotation it equals the start.
    for (int i = 0; i < 270; ++i) engine.Step();
    EXPECT_EQ(spin->rotationDigree, -360) << "keeps decreasing past a full turn";
    EXPECT_LT(pt::Quat::Angle(sign->transform.Rotation(), start), 0.01f)
        << "after 360 frames the image is back at its start angle";
}

TEST_F(WidgetTest, LoadingImageStartsFromTheScenesAngle) {
    pt::Object* sign = scene->CreateObject("LoadingSign");
    auto* spin = sign->AddComponent<RotateLoadingImage>();
    spin->rotationDigree = 45;
    engine.Step();
    // The first frame already takes its step: 45 - 1 = 44. The object itself was never turned to
    // 45, so the rotation is set from this number and not added to the present one.
    EXPECT_EQ(spin->rotationDigree, 44);
    EXPECT_LT(pt::Quat::Angle(sign->transform.Rotation(), pt::Quat::AngleAxis(44, {0, 0, 1})),
              0.01f);
}

// --- ScreenDim ------------------------------------------------------------------

TEST_F(WidgetTest, ScreenDimKeepsTheScreenAwakeFromItsStart) {
    // If the value were -1 from the outset, the final check would prove nothing.
    ASSERT_NE(engine.device.sleepTimeout, -1);
    pt::Object* holder = scene->CreateObject("Controllers");
    // Deactivated before the component is added, so that the first Step cannot run its start hook.
    holder->SetActive(false);
    holder->AddComponent<ScreenDim>();
    engine.Step();
    EXPECT_NE(engine.device.sleepTimeout, -1) << "nothing happens before its start hook";
    holder->SetActive(true);
    engine.Step();
    EXPECT_EQ(engine.device.sleepTimeout, -1);
}

// --- GifPlayer ------------------------------------------------------------------

std::vector<pt::SpritePtr> NamedFrames(int n) {
    std::vector<pt::SpritePtr> frames;
    for (int i = 0; i < n; ++i) frames.push_back(pt::Sprite::Solid("frame" + std::to_string(i)));
    return frames;
}

TEST_F(WidgetTest, GifPlayerShowsTheFrameDueAtTheGameTime) {
    struct Case {
        double gameTime;
        int frames, fps, expected;
    };
    // The expected frame is the whole part of time × rate, modulo the number of frames: 2.35 × 10
    // = 23.5 becomes 23, and 23 mod 12 = 11; with 4 frames 23 mod 4 = 3.
    const Case cases[] = {
        {2.35, 12, 10, 11},  // 23 mod 12
        {1.15, 12, 10, 11},  // the last frame of the first cycle
        {1.25, 12, 10, 0},   // a new cycle after 1.2 s
        {0.5, 12, 10, 5},   {2.35, 4, 10, 3}, {2.35, 12, 5, 11},  // 11.75 truncates to 11
        {7.0, 12, 10, 10},                                        // 70 mod 12
    };
    for (const Case& c : cases) {
        // A new engine per case starts the game clock at zero again.
        pt::Engine local;
        local.RegisterScene("Gif", [](pt::Scene& s) {
            pt::Object* o = s.CreateObject("Picture");
            o->AddComponent<pt::RawImage>();
            o->AddComponent<GifPlayer>();
        });
        local.LoadScene("Gif");
        auto* gif = local.ActiveScene()->Find("Picture")->GetComponent<GifPlayer>();
        gif->frames = NamedFrames(c.frames);
        gif->framesPerSecond = c.fps;
        // One step of exactly the game time: frame 0 at time 0, frame 1 at the time wanted.
        local.UseFixedStep(c.gameTime);
        local.Step();
        local.Step();
        // Confirms that the clock stands at the wanted time, so a wrong picture below is the
        // player's doing and not the step's.
        ASSERT_DOUBLE_EQ(local.Time(), c.gameTime);
        const auto& shown =
            local.ActiveScene()->Find("Picture")->GetComponent<pt::RawImage>()->texture;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->name, "frame" + std::to_string(c.expected))
            << c.frames << " frames at " << c.fps << " per second, game time " << c.gameTime;
    }
}

TEST_F(WidgetTest, GifPlayerKeepsPaceWithTimeNotFrames) {
    pt::Object* o = scene->CreateObject("Picture");
    auto* raw = o->AddComponent<pt::RawImage>();
    auto* gif = o->AddComponent<GifPlayer>();
    gif->frames = NamedFrames(12);
    engine.UseFixedStep(1.0 / 144);
    // The loop makes 145 steps because the first one runs at time 0. The rate keeps its default,
    // and 10 frames per second give frame 10 after one second; moving on by one picture per step
    // would end at 144 mod 12 = 0.
    for (int i = 0; i <= 144; ++i) engine.Step();  // game time 1 s
    EXPECT_EQ(raw->texture->name, "frame10");
}

TEST_F(WidgetTest, GifPlayerFailsEveryFrameWithoutFramesOrRawImage) {
    EXPECT_EQ(GifPlayer().frames.size(), 12u) << "twelve empty entries for the scene to fill";

    pt::Object* empty = scene->CreateObject("NoFrames");
    empty->AddComponent<pt::RawImage>();
    // A new player already has twelve empty entries, so the list must be cleared to get the case
    // without frames.
    empty->AddComponent<GifPlayer>()->frames.clear();
    scene->CreateObject("NoImage")->AddComponent<GifPlayer>()->frames = NamedFrames(3);
    engine.Step();
    // The second step shows that a failing player is not switched off: two players over two frames
    // make four failures.
    engine.Step();
    int failures = 0;
    bool namedImg = false;
    for (const auto& l : pt::Log::Lines()) {
        if (l.find("[engine] failure in GifPlayer") == std::string::npos) continue;
        ++failures;
        // Only one of the two players lacks its image, so a single hit is remembered across the
        // lines.
        namedImg |= l.find("img") != std::string::npos;
    }
    EXPECT_EQ(failures, 4) << "both players fail in both frames";
    EXPECT_TRUE(namedImg) << "the missing raw image is named";
}

}  // namespace
