// The advert interlude of the table scene, driven by pointer taps as a person
// would: the warning, the direct request and the delayed one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ads/GoogleAdMobController.h"
#include "app/ads/iStaticVars.h"
#include "content/scenes/Scenes.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"
#include "tests/app/ads/AdsFixture.h"
#include "tests/support/SceneTestSupport.h"

namespace ptable::testing {
namespace {

constexpr const char* kSentinel = "(untouched)";
constexpr const char* kNotReady = "Interstitial ad is not ready yet";

std::string CellPath(int r, int c) {
    return "UICanvas/Periodic table/Raw" + std::to_string(r) + "/Cell" + std::to_string(c);
}

class InterludeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pt::Log::SetEcho(false);
        pt::Log::Clear();
        pt::Resources::SetRoot(PTABLE_RESOURCES);
        pt::AdNetwork::Reset();
        engine = std::make_unique<pt::Engine>();
        ptable::RegisterScenes(*engine);
        engine->device.systemLanguage = "en";
        engine->device.platform = pt::RuntimePlatform::Android;
        input.screenSize = {1280, 720};
        engine->AddSystem(&input);
    }
    void TearDown() override {
        engine->RemoveSystem(&input);
        engine.reset();
        pt::AdNetwork::Reset();
    }
    // Opens the table scene with the SDK answering after `latency` game seconds.
    void Open(double latency) {
        pt::AdNetwork::SetLatency(latency);
        engine->LoadScene(ptable::kTableSceneName);
        Frames(3);
        controller = engine->ActiveScene()->FindComponent<GoogleAdMobController>();
        ASSERT_NE(controller, nullptr);
        warning = engine->ActiveScene()->Find("UICanvas/Overlay/Warnnig_Ads_MSG");
        ASSERT_NE(warning, nullptr);
        ASSERT_FALSE(warning->ActiveSelf()) << "the warning shows before any opening";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Step();
            pt::AdNetwork::WaitIdle();
        }
    }
    // A press and release at the centre of the object, delivered in one frame.
    void Tap(const std::string& path) {
        pt::Vec2 at = pt::InterfaceRect(engine->ActiveScene()->Get(path)).Center();
        ptable::test::QueueTap(*engine, at);
        Frames(1);
    }
    int ShowsOfTheSdk() const {
        int n = 0;
        for (auto& j : pt::AdNetwork::Journal()) n += j.rfind("InterstitialAd.Show", 0) == 0;
        return n;
    }
    std::string& Status() { return controller->statusText->text; }

    SwitchesRestorer switches;
    pt::InterfaceInput input;
    std::unique_ptr<pt::Engine> engine;
    GoogleAdMobController* controller = nullptr;
    pt::Object* warning = nullptr;
};

TEST_F(InterludeTest, TheSceneHasAnInterstitialReadyOnceTheSdkAnswers) {
    Open(0);
    ASSERT_NE(controller->interstitialAd, nullptr) << "nothing requested one at start";
    EXPECT_TRUE(controller->is_intrtstitialAd_Ready());
    EXPECT_EQ(controller->interstitialAd->AdUnitId(), iStaticVars::Id_Android_Interstitial_App);
    EXPECT_NE(controller->CurrentBanner(), nullptr);
    EXPECT_EQ(Status(), "Requesting Banner Ad.");
}

TEST_F(InterludeTest, WithAdvertsOffOnlyTheDirectRequestIsMade) {
    iStaticVars::ShowAds = false;
    Open(0);
    Tap(CellPath(0, 0));  // hydrogen
    EXPECT_TRUE(pt::Log::Contains("Will open Atom with ID: 1"));
    EXPECT_FALSE(warning->ActiveSelf());
    EXPECT_EQ(ShowsOfTheSdk(), 1) << "the direct request did not reach the SDK";
    Status() = kSentinel;
    Frames(90);
    EXPECT_EQ(Status(), kSentinel) << "a delayed request ran with adverts off";
    EXPECT_EQ(ShowsOfTheSdk(), 1);
}

TEST_F(InterludeTest, WithAnInterstitialTheWarningAndTwoRequestsOneSecondApart) {
    Open(0);
    Tap(CellPath(0, 17));  // helium
    // All in the tap's frame: the warning, then the direct request shows the advert.
    EXPECT_TRUE(warning->ActiveSelf());
    EXPECT_EQ(ShowsOfTheSdk(), 1);
    pt::Object* advert = engine->ActiveScene()->Find("AdsOverlay/Interstitial");
    ASSERT_NE(advert, nullptr);
    EXPECT_TRUE(advert->ActiveInHierarchy());

    Status() = kSentinel;
    Frames(59);
    EXPECT_EQ(Status(), kSentinel) << "the second request came before one second had passed";
    Frames(1);
    // The advert is on screen, so the second request finds none ready.
    EXPECT_EQ(Status(), kNotReady);
    EXPECT_TRUE(warning->ActiveSelf()) << "the interlude itself never hides the warning";

    // Closing the advert takes the warning away and asks for the next one.
    Tap("AdsOverlay/Interstitial/CloseButton");
    Frames(2);
    EXPECT_FALSE(warning->ActiveSelf());
    EXPECT_EQ(engine->ActiveScene()->Find("AdsOverlay/Interstitial"), nullptr);
    EXPECT_EQ(controller->interstitialAd->State(), pt::AdState::Loaded)
        << "no new interstitial after the close";
}

TEST_F(InterludeTest, TwoOpeningsWithinTheSecondMakeTwoDelayedRequests) {
    Open(100);  // the interstitial exists but stays loading, so nothing covers the table
    ASSERT_NE(controller->interstitialAd, nullptr);
    Tap(CellPath(0, 0));
    EXPECT_TRUE(warning->ActiveSelf());
    EXPECT_EQ(Status(), kNotReady) << "the direct request";
    Frames(10);
    Tap("UICanvas/Controls/PtableButton");
    ASSERT_TRUE(engine->ActiveScene()->Find("UICanvas/Periodic table")->ActiveSelf());
    Tap(CellPath(0, 17));
    EXPECT_TRUE(pt::Log::Contains("Will open Atom with ID: 2"));

    // First opening in frame 0 of this count, the second 12 frames later.
    Status() = kSentinel;
    Frames(47);  // 59 frames after the first tap
    EXPECT_EQ(Status(), kSentinel);
    Frames(1);
    EXPECT_EQ(Status(), kNotReady) << "the first opening's delayed request";
    Status() = kSentinel;
    Frames(11);
    EXPECT_EQ(Status(), kSentinel);
    Frames(1);
    EXPECT_EQ(Status(), kNotReady) << "the second opening's delayed request";
    Status() = kSentinel;
    Frames(120);
    EXPECT_EQ(Status(), kSentinel) << "more than two delayed requests";
}

TEST_F(InterludeTest, WithoutAnInterstitialNoWarningAndOnlyTheStatusLine) {
    Open(0);
    controller->interstitialAd = nullptr;  // as before any request
    Tap(CellPath(0, 0));
    EXPECT_FALSE(warning->ActiveSelf());
    EXPECT_EQ(Status(), "Interstitial ad is intialezed yet");
    Status() = kSentinel;
    Frames(90);
    EXPECT_EQ(Status(), kSentinel);
}

}  // namespace
}  // namespace ptable::testing
