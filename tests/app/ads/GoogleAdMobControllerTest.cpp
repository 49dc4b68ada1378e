// The advertising controller against the SDK stand-in: start, unit choice,
// the three advert kinds, the status line and the frame-rate meter.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "tests/app/ads/AdsFixture.h"

namespace ptable::testing {
namespace {

using pt::AdKind;
using pt::AdNetwork;
using pt::AdState;
using pt::RuntimePlatform;

// Gives the journal's length for a missing entry, which is larger than any real index. "IndexOf(a)
// < IndexOf(b)" therefore fails when a is missing but passes when only b is, so the presence of b
// has to be checked separately.
size_t IndexOf(const std::vector<std::string>& journal, const std::string& entry) {
    for (size_t i = 0; i < journal.size(); ++i)
        if (journal[i] == entry) return i;
    return journal.size();
}

// Adds nothing to the fixture; it gives these tests their own suite name.
class ControllerTest : public AdsFixture {};

// Follows the whole start on both phone platforms with untouched switches: initialisation on a
// worker, the hand-over to the main thread, the request, the loaded event and the banner on
// screen.
TEST_F(ControllerTest, DefaultsRequestTheProductionBannerOnceTheSdkHasInitialised) {
    struct Case {
        RuntimePlatform platform;
        std::string bannerUnit;
    } cases[] = {
        {RuntimePlatform::Android, iStaticVars::Id_Android_Banner_App},
        {RuntimePlatform::IPhone, iStaticVars::Id_iOS_Banner_App},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(pt::Device::PlatformName(c.platform));
        // The test framework runs SetUp once per test, so each case rebuilds engine, network, log
        // and recorder by hand. The first pass throws away a fixture that was never opened. The
        // switches are not restored between passes.
        TearDown();
        SetUp();
        // After SetUp, which sets the latency to 0, and before Open, whose start hooks begin the
        // initialisation.
        AdNetwork::SetLatency(0.5);
        Open(c.platform);
        EXPECT_TRUE(pt::Log::Contains("is Real Ads.........."));
        EXPECT_FALSE(pt::Log::Contains("is Test Ads.........."));
        EXPECT_FALSE(AdNetwork::GetRequestConfiguration().has_value())
            << "a request configuration was applied with test adverts off";
        EXPECT_TRUE(AdNetwork::IOSAppPauseOnBackground());
        EXPECT_EQ(Status(), "") << "status written before initialisation completed";

        // Initialisation completes on a worker at 0.5 s; the action it posts
        // runs on the main thread in a later frame.
        while (!AdNetwork::IsInitialized() && engine->FrameCount() < 120) Frames(1);
        ASSERT_TRUE(AdNetwork::IsInitialized());
        // The last Frames call stepped first and waited for the workers second, so the action they
        // posted is still queued. An empty status proves that it did not run on the worker.
        EXPECT_EQ(Status(), "") << "the completion's work ran off the main thread";
        EXPECT_EQ(controller->CurrentBanner(), nullptr);
        // This step runs the queued action, which writes the status and creates the banner.
        Frames(1);
        EXPECT_EQ(Status(), "Requesting Banner Ad.");
        auto banner = controller->CurrentBanner();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->AdUnitId(), c.bannerUnit);
        EXPECT_EQ(banner->Size(), pt::AdSize::SmartBanner);
        EXPECT_EQ(banner->Position(), pt::AdPosition::Bottom);
        EXPECT_EQ(controller->interstitialAd, nullptr) << "nothing else is requested at start";
        EXPECT_EQ(controller->rewardedAd, nullptr);

        // Every request carries the fixed values.
        auto request = banner->LastRequest();
        // Stops the test here if there is no request, since the checks below dereference it.
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->testDevices,
                  (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
        EXPECT_EQ(request->keywords.size(), 1u);
        // An optional holding false differs from an empty one: the request must state the value,
        // not leave it out.
        EXPECT_EQ(request->tagForChildDirectedTreatment, std::optional<bool>(false));
        EXPECT_EQ(request->extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));

        auto journal = AdNetwork::Journal();
        // The pause setting has to reach the SDK before it initialises. Initialize is known to
        // have happened, so a missing entry cannot make this pass.
        EXPECT_LT(IndexOf(journal, "SetiOSAppPauseOnBackground(true)"),
                  IndexOf(journal, "Initialize"));
        while (events.Count("loaded") == 0 && engine->FrameCount() < 240) Frames(1);
        EXPECT_EQ(events.Order(), (std::vector<std::string>{"loaded"}));
        // Listeners run on the SDK's worker, so whatever they touch must cope with another thread.
        // That is why the recorder locks.
        EXPECT_FALSE(events.AnyOn(mainThread)) << "a scene event was raised on the main thread";
        // The event came after this frame's step, so the overlay is looked up only after one more.
        Frames(1);
        ASSERT_NE(Overlay("Banner"), nullptr) << "the loaded banner is not on screen";
        EXPECT_TRUE(Overlay("Banner")->ActiveInHierarchy());
    }
}

// A desktop has no advert units. The request is still made, with the id "unused", and fails;
// neither switch setting changes that.
TEST_F(ControllerTest, OnDesktopEveryRequestIsUnusedAndOnlyTheFailureIsReported) {
    for (bool isTest : {false, true}) {
        SCOPED_TRACE(isTest ? "test adverts" : "real adverts");
        TearDown();
        SetUp();
        // Set after SetUp and before Open, because the start hooks read it.
        iStaticVars::IsTestAds = isTest;
        Open(RuntimePlatform::Desktop);
        Frames(2);
        ASSERT_NE(controller->CurrentBanner(), nullptr);
        EXPECT_EQ(controller->CurrentBanner()->AdUnitId(), "unused");
        // The baseline for the next 30 frames, in which no line may be added.
        size_t logLines = pt::Log::Count();
        Frames(30);
        EXPECT_EQ(events.Order(), (std::vector<std::string>{"failedToLoad"}));
        EXPECT_EQ(Status(), "Requesting Banner Ad.") << "a failed load wrote the status";
        EXPECT_EQ(pt::Log::Count(), logLines) << "a failed load wrote to the log";
        // Thirty frames leave plenty of room for a retry, so a count of 1 shows that none is made.
        EXPECT_EQ(controller->CurrentBanner()->LoadCount(), 1) << "a failed load was retried";
        // Start requests the banner only, so the other two kinds are asked for by hand. The unit
        // id can be read at once, without waiting for a load.
        controller->RequestAndLoadInterstitialAd();
        controller->RequestAndLoadRewardedAd();
        EXPECT_EQ(controller->interstitialAd->AdUnitId(), "unused");
        EXPECT_EQ(controller->rewardedAd->AdUnitId(), "unused");
    }
}

// The test switch changes two things: a request configuration is applied before the SDK starts,
// and all three kinds use test units instead of the app's own.
TEST_F(ControllerTest, TestAdvertsApplyTheConfigurationBeforeInitialisingAndUseTestUnits) {
    struct Case {
        RuntimePlatform platform;
        std::string banner, interstitial, rewarded;
    } cases[] = {
        {RuntimePlatform::Android, "ca-app-pub-3940256099942544/6300978111",
         "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/5224354917"},
        {RuntimePlatform::IPhone, "ca-app-pub-3940256099942544/2934735716",
         "ca-app-pub-3940256099942544/4411468910", "ca-app-pub-3940256099942544/1712485313"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(pt::Device::PlatformName(c.platform));
        TearDown();
        SetUp();
        // Neither TearDown nor SetUp touches this switch. It is put back only when the fixture is
        // destroyed.
        iStaticVars::IsTestAds = true;
        Open(c.platform);
        EXPECT_TRUE(pt::Log::Contains("is Test Ads.........."));
        EXPECT_FALSE(pt::Log::Contains("is Real Ads.........."));
        auto config = AdNetwork::GetRequestConfiguration();
        ASSERT_TRUE(config.has_value());
        EXPECT_EQ(config->tagForChildDirectedTreatment,
                  pt::TagForChildDirectedTreatment::Unspecified);
        EXPECT_EQ(config->testDeviceIds,
                  (std::vector<std::string>{"SIMULATOR", "37AC7A868931B86BDDFCC9C79C374713"}));
        auto journal = AdNetwork::Journal();
        // Needed for the next check, which would also pass if Initialize were missing, because its
        // index would then be the journal's length.
        ASSERT_LT(IndexOf(journal, "Initialize"), journal.size());
        EXPECT_LT(IndexOf(journal, "SetRequestConfiguration"), IndexOf(journal, "Initialize"));

        // With no latency two frames are enough: initialisation finishes on the worker, and its
        // posted action then makes the banner request.
        Frames(2);
        EXPECT_EQ(Status(), "Requesting Banner Ad.");
        ASSERT_NE(controller->CurrentBanner(), nullptr);
        EXPECT_EQ(controller->CurrentBanner()->AdUnitId(), c.banner);
        controller->RequestAndLoadInterstitialAd();
        EXPECT_EQ(controller->interstitialAd->AdUnitId(), c.interstitial);
        controller->RequestAndLoadRewardedAd();
        EXPECT_EQ(controller->rewardedAd->AdUnitId(), c.rewarded);
        // Test units are served like any other.
        Frames(2);
        // One each for the banner, the interstitial and the rewarded advert.
        EXPECT_EQ(events.Count("loaded"), 3);
    }
}

// Checks the other two kinds, since the banner's production units are covered by the start test.
TEST_F(ControllerTest, ProductionUnitsOfEachKindFollowThePlatform) {
    struct Case {
        RuntimePlatform platform;
        std::string interstitial, rewarded;
    } cases[] = {
        {RuntimePlatform::Android, iStaticVars::Id_Android_Interstitial_App,
         iStaticVars::Id_Android_ReVideo_App},
        {RuntimePlatform::IPhone, iStaticVars::Id_iOS_Interstitial_App,
         iStaticVars::Id_iOS_ReVideo_App},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(pt::Device::PlatformName(c.platform));
        TearDown();
        SetUp();
        Open(c.platform);
        // No frame runs between request and check: the unit is chosen inside the call, not when
        // the advert loads.
        controller->RequestAndLoadInterstitialAd();
        controller->RequestAndLoadRewardedAd();
        EXPECT_EQ(controller->interstitialAd->AdUnitId(), c.interstitial);
        EXPECT_EQ(controller->rewardedAd->AdUnitId(), c.rewarded);
    }
    // Six different units of one account, each of the network's form.
    std::set<std::string> units{
        iStaticVars::Id_Android_Banner_App,       iStaticVars::Id_iOS_Banner_App,
        iStaticVars::Id_Android_Interstitial_App, iStaticVars::Id_iOS_Interstitial_App,
        iStaticVars::Id_Android_ReVideo_App,      iStaticVars::Id_iOS_ReVideo_App};
    EXPECT_EQ(units.size(), 6u);
    for (auto& u : units) {
        EXPECT_TRUE(pt::IsAdUnitIdOfNetworkForm(u)) << u;
        // The first 27 characters are "ca-app-pub-" (11) and a 16 digit account number; the unit's
        // own number follows after the slash. Each is compared with the set's first entry.
        EXPECT_EQ(u.substr(0, 27), units.begin()->substr(0, 27)) << "account differs: " << u;
    }
}

// With the banner switched off, initialisation ends at its own message. In the default start that
// text is not seen, because the banner request writes over it.
TEST_F(ControllerTest, WithoutAutoShowTheStatusStaysAtInitialisationComplete) {
    iStaticVars::AutoShowAdsBanner = false;
    Open(RuntimePlatform::Android);
    // Long enough for a late request or event to show up, had one been made.
    Frames(30);
    EXPECT_EQ(Status(), "Initialization complete");
    EXPECT_EQ(controller->CurrentBanner(), nullptr);
    // The network's own count, which would also include an advert the controller no longer refers
    // to.
    EXPECT_EQ(AdNetwork::LiveAdCount(), 0u);
    EXPECT_TRUE(events.Order().empty());
}

TEST_F(ControllerTest, ASecondBannerRequestDestroysTheFirstBeforeCreatingTheNew) {
    Open(RuntimePlatform::Android);
    Frames(3);
    auto first = controller->CurrentBanner();
    ASSERT_NE(first, nullptr);
    // The first banner must be fully loaded, so that the request below replaces one in use and not
    // one still on its way.
    ASSERT_EQ(first->State(), AdState::Loaded);
    controller->RequestBannerAd();
    // Read without running a frame: the old banner is destroyed and the new one created inside the
    // call.
    auto second = controller->CurrentBanner();
    EXPECT_NE(second, first);
    EXPECT_EQ(first->State(), AdState::Destroyed);
    EXPECT_EQ(AdNetwork::LiveAdCount(AdKind::Banner), 1u);
    auto journal = AdNetwork::Journal();
    std::vector<std::string> banners;
    // rfind with position 0 tests for the prefix only. Cutting at the first space drops the
    // details, so "BannerView.LoadAd" plus a unit id becomes "BannerView.LoadAd"; an entry without
    // a space stays whole.
    for (auto& j : journal)
        if (j.rfind("BannerView.", 0) == 0) banners.push_back(j.substr(0, j.find(' ')));
    // The order matters: the Destroy comes before the second Create, so two banners never exist at
    // once.
    EXPECT_EQ(banners, (std::vector<std::string>{"BannerView.Create", "BannerView.LoadAd",
                                                 "BannerView.Destroy", "BannerView.Create",
                                                 "BannerView.LoadAd"}));
    Frames(3);
    int shown = 0;
    // Counts active children by name, so a second banner left on screen would give 2. Each match
    // adds 1.
    for (auto& child : engine->ActiveScene()->Find("AdsOverlay")->Children())
        shown += child->name == "Banner" && child->ActiveSelf();
    EXPECT_EQ(shown, 1) << "banners on screen";
    controller->DestroyBannerAd();
    EXPECT_EQ(AdNetwork::LiveAdCount(AdKind::Banner), 0u);
    // Code that reads the banner after destroying it gets a dead object, not null, and has to look
    // at its state.
    EXPECT_EQ(controller->CurrentBanner(), second) << "the reference stays after destroying";
}

// Walks one interstitial through its life: none, loading, ready, showing, closed. The status line
// changes only at a request or at a show that cannot go ahead.
TEST_F(ControllerTest, ShowInterstitialAdReportsEachStateInTheStatusLine) {
    // Holds the advert in its loading state long enough to test a show that comes too early.
    AdNetwork::SetLatency(0.25);
    // Without the banner, each "loaded" event and each status text below comes from the
    // interstitial.
    iStaticVars::AutoShowAdsBanner = false;
    Open(RuntimePlatform::Android);

    // No interstitial has been requested yet, so this takes the branch for a missing advert.
    controller->ShowInterstitialAd();
    EXPECT_EQ(Status(), "Interstitial ad is intialezed yet");
    EXPECT_FALSE(controller->is_intrtstitialAd_Ready());

    controller->RequestAndLoadInterstitialAd();
    EXPECT_EQ(Status(), "Requesting Interstitial Ad.");
    ASSERT_NE(controller->interstitialAd, nullptr);
    EXPECT_EQ(controller->interstitialAd->AdUnitId(), iStaticVars::Id_Android_Interstitial_App);
    controller->ShowInterstitialAd();
    EXPECT_EQ(Status(), "Interstitial ad is not ready yet");
    EXPECT_FALSE(controller->is_intrtstitialAd_Ready());
    // The early show put nothing on screen.
    EXPECT_EQ(Overlay("Interstitial"), nullptr);

    while (events.Count("loaded") == 0 && engine->FrameCount() < 120) Frames(1);
    EXPECT_TRUE(controller->is_intrtstitialAd_Ready());
    controller->ShowInterstitialAd();
    // A successful show writes no status, so the text of the earlier, refused attempt is still
    // there.
    EXPECT_EQ(Status(), "Interstitial ad is not ready yet") << "showing wrote the status";
    // The overlay is there at once, before another frame has run.
    pt::Object* shown = Overlay("Interstitial");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->ActiveInHierarchy());
    Frames(1);
    // Calls the button's listeners directly, with no pointer input or hit test involved.
    shown->Get("CloseButton").Require<pt::Button>().onClick.Invoke();
    Frames(1);
    // Compares the full list: the refused shows raised no event, not even "failedToShow".
    EXPECT_EQ(events.Order(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_EQ(controller->interstitialAd->State(), AdState::Closed)
        << "a closed interstitial stays referenced until the next request";
}

// Destroying frees the advert but not the controller's reference, so every later call has to cope
// with a destroyed object.
TEST_F(ControllerTest, DestroyInterstitialAdLeavesTheReference) {
    iStaticVars::AutoShowAdsBanner = false;
    Open(RuntimePlatform::Android);
    controller->RequestAndLoadInterstitialAd();
    Frames(2);
    // Kept to tell the old advert from its replacement and to read its state after it is
    // destroyed.
    auto ad = controller->interstitialAd;
    ASSERT_TRUE(controller->is_intrtstitialAd_Ready());
    controller->DestroyInterstitialAd();
    EXPECT_EQ(controller->interstitialAd, ad);
    EXPECT_EQ(ad->State(), AdState::Destroyed);
    EXPECT_FALSE(controller->is_intrtstitialAd_Ready());
    // The query on a destroyed interstitial fails; the controller turns that into the status.
    controller->ShowInterstitialAd();
    // The same text as for an advert that was never requested, not the "not ready yet" of one
    // still loading.
    EXPECT_EQ(Status(), "Interstitial ad is intialezed yet");
    // A new request replaces it (destroying an already destroyed one is harmless).
    controller->RequestAndLoadInterstitialAd();
    EXPECT_NE(controller->interstitialAd, ad);
    Frames(2);
    EXPECT_TRUE(controller->is_intrtstitialAd_Ready());
}

// Differs from the interstitial: there is no readiness check of the controller's own, so an early
// show reaches the SDK, and the SDK reports the failure as an event.
TEST_F(ControllerTest, ShowRewardedAdCallsTheSdkEvenBeforeTheLoadedEvent) {
    AdNetwork::SetLatency(0.25);
    iStaticVars::AutoShowAdsBanner = false;
    Open(RuntimePlatform::Android);

    // Only a missing advert is handled by the controller itself, through the status line.
    controller->ShowRewardedAd();
    EXPECT_EQ(Status(), "Rewarded ad is not ready yet.");

    controller->RequestAndLoadRewardedAd();
    EXPECT_EQ(Status(), "Requesting Rewarded Ad.");
    EXPECT_EQ(controller->rewardedAd->AdUnitId(), iStaticVars::Id_Android_ReVideo_App);
    // The advert exists but is still loading. The call goes through and the status stays at the
    // request's text.
    controller->ShowRewardedAd();
    EXPECT_EQ(Status(), "Requesting Rewarded Ad.");
    auto journal = AdNetwork::Journal();
    EXPECT_LT(IndexOf(journal, "RewardedAd.Show " + iStaticVars::Id_Android_ReVideo_App),
              journal.size())
        << "the SDK's show was not called";
    // Lets the worker raise the event before the list is read.
    Frames(1);
    // The failed show does not cancel the load: "loaded" still arrives below and the same advert
    // can then be shown.
    EXPECT_EQ(events.Order(), (std::vector<std::string>{"failedToShow"}));

    while (events.Count("loaded") == 0 && engine->FrameCount() < 120) Frames(1);
    controller->ShowRewardedAd();
    ASSERT_NE(Overlay("Rewarded"), nullptr);
    Overlay("Rewarded/CloseButton")->Require<pt::Button>().onClick.Invoke();
    Frames(1);
    // Closing this advert earns the reward, and "reward" is raised before "closed".
    EXPECT_EQ(events.Order(),
              (std::vector<std::string>{"failedToShow", "loaded", "opening", "reward", "closed"}));

    // A new request lets the previous rewarded advert go without destroying it.
    auto previous = controller->rewardedAd;
    controller->RequestAndLoadRewardedAd();
    EXPECT_NE(controller->rewardedAd, previous);
    // Still Closed and not Destroyed, unlike a replaced banner.
    EXPECT_EQ(previous->State(), AdState::Closed);
}

// Halves round up, so 59.5 gives "60 fps" and 59.49 gives "59 fps". The last case divides by zero,
// which makes an infinite rate; it must give an empty text, not a number.
TEST(FpsTextTest, RoundsToTheNearestWholeRate) {
    struct Case {
        float fps;
        const char* text;
    } cases[] = {{60.0f, "60 fps"}, {59.5f, "60 fps"},   {59.49f, "59 fps"},
                 {0.4f, "0 fps"},   {144.7f, "145 fps"}, {1.0f / 0.0f, ""}};
    // Names the rate in the message, since all cases share this one line.
    for (auto& c : cases) EXPECT_EQ(FormatFps(c.fps), c.text) << "for " << c.fps;
}

// Checks the smoothing from both sides: too early for 60 after a few frames, there by 120, and
// steady for another 120.
TEST_F(ControllerTest, TheFrameRateMeterSettlesOnSixtyAtASteadySixtyFramesASecond) {
    Open(RuntimePlatform::Android);
    pt::Object& meter = controller->fpsMeter->GetObject();
    Frames(5);
    EXPECT_TRUE(meter.ActiveSelf());
    // Without smoothing the meter would show the true rate almost at once, so "60 fps" here would
    // be wrong.
    EXPECT_NE(controller->fpsMeter->text, "60 fps") << "no smoothing: settled after 5 frames";
    Frames(115);
    EXPECT_EQ(controller->fpsMeter->text, "60 fps");
    Frames(120);
    EXPECT_EQ(controller->fpsMeter->text, "60 fps");

    // The switch hides the meter's whole object, not just its text. It is applied in the next
    // frame, not at the moment it is set.
    controller->showFpsMeter = false;
    Frames(1);
    EXPECT_FALSE(meter.ActiveSelf());
    meter.SetActive(true);  // something else shows it: the next frame hides it again
    Frames(1);
    EXPECT_FALSE(meter.ActiveSelf());
}

// Shows the two ways a missing reference comes out: in a frame hook the engine catches and logs
// it, in a direct call the exception reaches the caller.
TEST_F(ControllerTest, WithoutItsTextsTheHooksFailLoudlyAndTheEngineGoesOn) {
    Open(RuntimePlatform::Android);
    controller->fpsMeter = nullptr;
    Frames(1);
    // The message names the component and the member, which is what makes an unset reference easy
    // to find.
    EXPECT_TRUE(pt::Log::Contains(
        "[engine] failure in GoogleAdMobController: reference not set: fpsMeter"));
    controller->statusText = nullptr;
    // Called from the test and not from an engine hook, so nothing catches the exception on the
    // way.
    EXPECT_THROW(controller->RequestAndLoadInterstitialAd(), pt::MissingObject);
}

TEST_F(ControllerTest, DescribeWritesEveryMemberAndTheAdvertsStates) {
    Open(RuntimePlatform::Android);
    // Gives the banner time to load, since its state is checked below.
    Frames(3);
    nlohmann::json out;
    controller->Describe(out);
    for (const char* key :
         {"bannerView", "interstitialAd", "rewardedAd", "deltaTime", "OnAdLoadedEvent",
          "OnAdFailedToLoadEvent", "OnAdOpeningEvent", "OnAdFailedToShowEvent",
          "OnUserEarnedRewardEvent", "OnAdClosedEvent", "OnAdLeavingApplicationEvent",
          "showFpsMeter", "fpsMeter", "statusText"})
        EXPECT_TRUE(out.contains(key)) << "missing " << key;
    EXPECT_EQ(out["bannerView"]["state"], "Loaded");
    EXPECT_EQ(out["bannerView"]["adUnitId"], iStaticVars::Id_Android_Banner_App);
    // No interstitial was requested. The key is still there, with null as its value, so a reader
    // can tell "none" from "not described".
    EXPECT_TRUE(out["interstitialAd"].is_null());
    // A reference to a scene object is written as its path from the root, with the parts joined by
    // slashes.
    EXPECT_EQ(out["statusText"], "UICanvas/AdStatus");
    // An event is written as the names of its listeners; this one is the recorder that Build
    // added.
    EXPECT_EQ(out["OnAdLoadedEvent"], nlohmann::json::array({"test.loaded"}));
}

}  // namespace
}  // namespace ptable::testing
