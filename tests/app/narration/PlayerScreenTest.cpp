// The player on a 1280 x 720 screen, driven through the pointer path as a
// person would: a tap on an element speaks it, and the controls in the
// player strip are big enough for a thumb and reach their handlers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/narration/AudioPlayer.h"
#include "content/scenes/Scenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"
#include "tests/app/narration/NarrationTestSupport.h"
#include "tests/support/SceneEngine.h"
#include "tests/support/SceneTestSupport.h"

namespace {

using namespace ptable::testing;

// Taps the real table scene through the interface input and checks the player's layout, its audio
// source and its dump. Positions are taken from the current layout, so OpenSilver must first bring
// up the player and step a frame before any control is measured or tapped. A tap is queued and
// takes effect in the step that follows it.
constexpr const char* kStrip = "UICanvas/Player/PlayerControls";
constexpr float kThumb = 56;  // pixels: the smallest comfortable touch target

std::string Show(const pt::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           " x " + std::to_string(r.h) + ")";
}

// The first object below `o` whose Text reads `text`.
pt::Object* FindByText(pt::Object& o, const std::string& text) {
    // Depth first with the object itself tested before its children, so the result is the object
    // that carries the Text, not the cell around it.
    if (auto* t = o.GetComponent<pt::Text>(); t && t->text == text) return &o;
    for (auto& c : o.Children())
        if (pt::Object* found = FindByText(*c, text)) return found;
    return nullptr;
}

// The fixture starts in English, where silver is a single clip. That keeps one track on the source
// throughout and leaves next and previous with nowhere to go.
class PlayerScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ptable::test::PrepareSceneEngine(engine, "en");
        engine.AddSystem(&input);
        engine.AddSystem(&audio);
        engine.LoadScene(ptable::kTableSceneName);
        engine.Step();
        engine.Step();
        scene = engine.ActiveScene();
        player = scene->FindComponent<AudioPlayer>();
        source = scene->Get("Controllers").GetComponent<pt::AudioSource>();
        ASSERT_TRUE(player && source);
    }
    void TearDown() override {
        // The engine is declared first and so is destroyed last, after both systems. They have to
        // be taken out here, or it would be left pointing to destroyed members.
        engine.RemoveSystem(&audio);
        engine.RemoveSystem(&input);
    }
    void Tap(pt::Vec2 at) {
        // Queuing alone does nothing visible; the step delivers the tap and also moves playback on
        // by a frame, which the time checks below must allow for.
        ptable::test::QueueTap(engine, at);
        engine.Step();
    }
    // Aims at the control's centre as laid out now, whether or not something covers it or it is
    // disabled.
    void Tap(const pt::Component* c) { Tap(pt::InterfaceRect(c->GetObject()).Center()); }
    // Opens silver by tapping its cell in the table.
    void OpenSilver() {
        pt::Object* symbol = FindByText(scene->Get("UICanvas/Periodic table"), "Ag");
        ASSERT_NE(symbol, nullptr) << "no cell shows Ag";
        // The tap lands on the symbol's text, so this also relies on the press reaching the cell
        // that contains it.
        Tap(pt::InterfaceRect(*symbol).Center());
        engine.Step();  // the table is hidden now; lay the player out again
    }

    pt::Engine engine;
    pt::InterfaceInput input;
    pt::AudioSystem audio;
    pt::Scene* scene = nullptr;
    AudioPlayer* player = nullptr;
    pt::AudioSource* source = nullptr;
};

TEST_F(PlayerScreenTest, TappingAnElementSpeaksIt) {
    OpenSilver();
    EXPECT_EQ(Strings(PlayerDump(engine)["PlayListPathes"]),
              std::vector<std::string>{"sounds/1/47"});
    ASSERT_TRUE(source->Clip());
    EXPECT_EQ(source->Clip()->Name(), "sounds/1/47");
    EXPECT_TRUE(source->IsPlaying());
    // Time has already passed here, because OpenSilver steps the engine twice.
    EXPECT_GT(source->Time(), 0.0f) << "the mixer moves on with the frames";
}

TEST_F(PlayerScreenTest, TheControlsSitInThePlayerStripAndTakeAThumb) {
    OpenSilver();
    const pt::Rect strip = pt::InterfaceRect(scene->Get(kStrip));
    // The strip spans x 100 to 880 and y 596 to 664. Its height of 68 leaves only 12 pixels beyond
    // the 56 a control needs, so small layout changes can break the checks below.
    EXPECT_EQ(strip, (pt::Rect{100, 596, 780, 68})) << "strip " << Show(strip);
    const pt::Component* controls[] = {player->PrevBTN,   player->PauseBTN, player->StopBTN,
                                       player->ReapetBTN, player->NextBTN,  player->TimeSlider,
                                       player->IsAutoPlay};
    for (const pt::Component* c : controls) {
        const std::string name = c->GetObject().name;
        const pt::Rect r = pt::InterfaceRect(c->GetObject());
        EXPECT_GE(r.w, kThumb) << name << " " << Show(r);
        EXPECT_GE(r.h, kThumb) << name << " " << Show(r);
        EXPECT_GE(r.y, strip.y) << name;
        EXPECT_LE(r.y + r.h, strip.y + strip.h) << name;
        EXPECT_GE(r.x, strip.x) << name;
        EXPECT_LE(r.x + r.w, strip.x + strip.w) << name;
        // Nothing drawn later covers it.
        EXPECT_EQ(pt::ClickableFor(pt::HitTest(*scene, r.Center())), c) << name << " is covered";
    }
    const pt::Rect label = pt::InterfaceRect(player->SoundNameLable->GetObject());
    // Y grows downwards, so the label's bottom edge must not pass the strip's top edge.
    EXPECT_LE(label.y + label.h, strip.y) << "the track name sits above the strip";
}

// The steps build on each other: each tap starts from the playback state the one before it left,
// so they cannot be reordered freely.
TEST_F(PlayerScreenTest, TheControlsWorkThroughThePointer) {
    OpenSilver();
    ASSERT_TRUE(source->IsPlaying());
    Tap(player->PauseBTN);
    EXPECT_FALSE(source->IsPlaying());
    const float paused = source->Time();
    EXPECT_TRUE(player->PlayBTN->GetObject().ActiveSelf());
    Tap(player->PlayBTN);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GE(source->Time(), paused) << "play resumes after the pause";

    Tap(player->StopBTN);
    EXPECT_FALSE(source->IsPlaying());
    // Stop rewinds to 0, whereas pause kept the position.
    EXPECT_EQ(source->Time(), 0.0f);

    // A press three quarters along the slider seeks there and plays.
    const pt::Rect bar = pt::InterfaceRect(player->TimeSlider->GetObject());
    // For a bar at x 300 that is 200 wide, the press lands at 300 + 150 = 450.
    Tap(pt::Vec2{bar.x + bar.w * 0.75f, bar.y + bar.h / 2});
    EXPECT_TRUE(source->IsPlaying());
    const float length = source->Clip()->Length();
    // The margin of 5% of the clip, from 0.70 to 0.80 of its length, leaves room for the slider's
    // own geometry and for the frame played during the tap.
    EXPECT_NEAR(source->Time(), 0.75f * length, 0.05f * length);

    Tap(player->ReapetBTN);
    EXPECT_TRUE(source->IsPlaying());
    // Playback stood near three quarters before this tap, so a time under 0.1 s can only come from
    // a restart.
    EXPECT_LT(source->Time(), 0.1f) << "replay starts again from 0";

    // Confirmed as on first, so that the tap below really proves a change from on to off.
    ASSERT_TRUE(player->IsAutoPlay->IsOn());
    Tap(player->IsAutoPlay);
    EXPECT_FALSE(player->IsAutoPlay->IsOn());

    // One track: next and previous are greyed out and do nothing.
    EXPECT_FALSE(player->NextBTN->interactable);
    EXPECT_FALSE(player->PrevBTN->interactable);
    // The earlier tap on stop may have left log lines, so the log is emptied before the disabled
    // buttons are tried.
    pt::Log::Clear();
    Tap(player->NextBTN);
    Tap(player->PrevBTN);
    EXPECT_FALSE(HasLineStartingWith("Called..........StopSound")) << "a greyed-out button ran";
}

TEST_F(PlayerScreenTest, GoingToTheBackgroundPausesTheNarrationUntilTheUserPlaysIt) {
    OpenSilver();
    ASSERT_TRUE(source->IsPlaying());
    engine.SetInBackground(true);
    engine.Step();
    EXPECT_FALSE(source->IsPlaying()) << "the narration should pause in the background";
    EXPECT_TRUE(player->PlayBTN->GetObject().ActiveSelf()) << "the player shows it paused";
    const float paused = source->Time();
    engine.SetInBackground(false);
    // Thirty frames in the foreground give a delayed resume the chance to show itself.
    for (int i = 0; i < 30; ++i) engine.Step();
    EXPECT_FALSE(source->IsPlaying()) << "it must not resume by itself";
    Tap(player->PlayBTN);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GE(source->Time(), paused) << "Play goes on from where it paused";

    // Away and back between two frames, as a phone may suspend the loop: still paused.
    engine.SetInBackground(true);
    // No step runs between the two calls, so a check of the background state once per frame would
    // miss the trip. The narration was playing again just before, so finding it stopped shows that
    // the short absence was noticed.
    engine.SetInBackground(false);
    engine.Step();
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
