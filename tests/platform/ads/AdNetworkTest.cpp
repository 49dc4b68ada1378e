// The advertising SDK stand-in: initialisation, the main-thread dispatcher,
// loads and their outcomes, the adverts on screen, and its threads.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/Ads.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace pt {
namespace {

constexpr const char* kGoodUnit = "ca-app-pub-3940256099942544/6300978111";

// What the worker threads reported, readable from the main thread.
class Recorder {
  public:
    // Appends to both vectors under one lock, so entry i of threads_ is the thread that reported
    // entry i of events_.
    void Note(std::string what) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(what));
        threads_.push_back(std::this_thread::get_id());
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
        threads_.clear();
    }
    // Returns a copy, so a test can compare it after the lock is released while workers may still
    // be adding events.
    std::vector<std::string> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // Also true when nothing was recorded, so it proves something only next to a check that the
    // expected events are there.
    bool AllOffThread(std::thread::id main) const {
        std::lock_guard lock(mutex_);
        for (auto t : threads_)
            if (t == main) return false;
        return true;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::thread::id> threads_;
};

class AdNetworkTest : public ::testing::Test {
  protected:
    // The final Step is part of the setup: a scene change takes effect at the end of a frame, so
    // without it scene A would not yet be active when the test body begins.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        AdNetwork::Reset();
        engine = std::make_unique<Engine>();
        engine->RegisterScene("A", [](Scene& s) { s.CreateObject("Thing"); });
        engine->RegisterScene("B", [](Scene& s) { s.CreateObject("Other"); });
        engine->LoadScene("A");
        engine->Step();
    }
    void TearDown() override {
        engine.reset();
        AdNetwork::Reset();
    }
    // One frame, then whatever the workers were handed during it is delivered.
    void Frames(int n) {
        // Waiting after each step, not once at the end, keeps results tied to frame numbers: a
        // callback due in frame 30 has finished before frame 31 starts, with no sleeping in the
        // tests.
        for (int i = 0; i < n; ++i) {
            engine->Step();
            AdNetwork::WaitIdle();
        }
    }
    // Gives null when the overlay does not exist, whether or not a child is asked for. The child
    // may be a path, such as "Rewarded/CloseButton".
    Object* Overlay(const char* child = nullptr) {
        Object* o = engine->ActiveScene()->Find("AdsOverlay");
        return o && child ? o->Find(child) : o;
    }
    // A template, so the same four handlers can be attached to banner, interstitial and rewarded
    // handles. The handlers capture the fixture and run on worker threads, so they touch only the
    // recorder and the guarded reason.
    template <typename T>
    void Watch(T& ad) {
        ad.OnAdLoaded.Add("test", [this] { rec.Note("loaded"); });
        ad.OnAdFailedToLoad.Add("test", [this](const AdError& e) {
            rec.Note("failed");
            // Note has already released the recorder's lock here, so the two mutexes are never
            // held together by this handler.
            std::lock_guard lock(reasonMutex);
            reason = e.message;
        });
        ad.OnAdOpening.Add("test", [this] { rec.Note("opening"); });
        ad.OnAdClosed.Add("test", [this] { rec.Note("closed"); });
    }

    std::unique_ptr<Engine> engine;
    Recorder rec;
    std::mutex reasonMutex;
    // Holds only the latest failure message; guarded by reasonMutex because a worker writes it.
    std::string reason;
    const std::thread::id mainThread = std::this_thread::get_id();
};

// The accepted form is the prefix, 16 digits, a slash and 10 digits. The digits' values do not
// matter: the second case is almost all zeros and still passes.
TEST(AdUnitIdTest, OnlyTheNetworksFormIsServed) {
    struct Case {
        const char* id;
        bool valid;
    } cases[] = {
        {"ca-app-pub-3940256099942544/6300978111", true},
        {"ca-app-pub-0000000000000000/0000000001", true},
        {"unused", false},
        {"", false},
        {"ca-app-pub-394025609994254/6300978111", false},    // 15-digit account
        {"ca-app-pub-3940256099942544/630097811", false},    // 9-digit unit
        {"ca-app-pub-3940256099942544~6300978111", false},   // app id, not a unit
        {"ca-app-pub-39402560999425x4/6300978111", false},   // not a digit
        {"xa-app-pub-3940256099942544/6300978111", false},   // prefix
        {"ca-app-pub-3940256099942544/63009781110", false},  // too long
    };
    for (auto& c : cases)
        EXPECT_EQ(IsAdUnitIdOfNetworkForm(c.id), c.valid) << "unit id '" << c.id << "'";
}

TEST_F(AdNetworkTest, InitializationCallsBackOnceOnAWorkerThreadAfterTheLatency) {
    AdNetwork::SetLatency(0.5);
    // Atomic because the callback writes them on a worker while the test reads them on the main
    // thread.
    std::atomic<int> calls{0};
    std::atomic<bool> offMain{false};
    AdNetwork::Initialize([&](const InitializationStatus& status) {
        offMain = std::this_thread::get_id() != mainThread;
        EXPECT_FALSE(status.adapterStates.empty());
        ++calls;
    });
    EXPECT_FALSE(AdNetwork::IsInitialized());
    // Called at game time 0: frames 1 to 29 come before half a second.
    Frames(29);
    EXPECT_EQ(calls.load(), 0) << "completion came before the latency had passed";
    Frames(1);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_TRUE(offMain.load()) << "the completion callback ran on the main thread";
    EXPECT_TRUE(AdNetwork::IsInitialized());
    // A further second of game time would expose a completion that is raised again.
    Frames(60);
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(AdNetworkTest, DispatcherRunsActionsOnTheMainThreadDuringALaterFrame) {
    AdNetwork::SetLatency(0);
    AdNetwork::Initialize({});  // binds the SDK to this scene
    AdNetwork::WaitIdle();
    std::vector<long long> ranInFrame;
    std::thread::id ranOn;
    std::thread worker([&] {
        AdNetwork::PostToMainThread([&] {
            ranInFrame.push_back(engine->FrameCount());
            ranOn = std::this_thread::get_id();
        });
    });
    // Joining first means the action has certainly been posted, so the empty check below shows
    // that posting alone does not run it.
    worker.join();
    EXPECT_TRUE(ranInFrame.empty()) << "a posted action ran before any frame";
    // Read before stepping. The action must see this same count, which pins it to the first of the
    // three frames and not a later one.
    long long frame = engine->FrameCount();
    Frames(3);
    ASSERT_EQ(ranInFrame.size(), 1u);
    EXPECT_EQ(ranInFrame[0], frame);
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(AdNetworkTest, WorkPendingForASceneThatHasGoneIsDropped) {
    AdNetwork::SetLatency(0.5);
    std::atomic<int> calls{0};
    AdNetwork::Initialize([&](const InitializationStatus&) { ++calls; });
    auto banner = BannerView::Create(kGoodUnit, AdSize::SmartBanner, AdPosition::Bottom);
    Watch(*banner);
    banner->LoadAd(AdRequest::Builder().Build());
    ASSERT_NE(Overlay(), nullptr);
    engine->LoadScene("B");
    Frames(1);  // the switch happens at the end of this frame
    // 90 frames are 1.5 seconds, well past the 0.5 second latency, so the initialisation and the
    // load would both have reported by now had they survived the scene change.
    Frames(90);
    EXPECT_EQ(calls.load(), 0);
    EXPECT_TRUE(rec.Events().empty());
    // The banner handle is still held here, so the count falls because the scene went, not because
    // the handle was released.
    EXPECT_EQ(AdNetwork::LiveAdCount(), 0u);
    EXPECT_EQ(Overlay(), nullptr) << "the new scene got an overlay without any SDK call";
}

TEST_F(AdNetworkTest, RequestConfigurationHoldsSdkWideOnceApplied) {
    EXPECT_FALSE(AdNetwork::GetRequestConfiguration().has_value());
    AdNetwork::SetRequestConfiguration(
        RequestConfiguration::Builder()
            .SetTagForChildDirectedTreatment(TagForChildDirectedTreatment::Unspecified)
            .SetTestDeviceIds({"SIMULATOR", "37A2C7EE1549C15EEC7B34A1AB2EB890"})
            .Build());
    auto config = AdNetwork::GetRequestConfiguration();
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->tagForChildDirectedTreatment, TagForChildDirectedTreatment::Unspecified);
    EXPECT_EQ(config->testDeviceIds,
              (std::vector<std::string>{"SIMULATOR", "37A2C7EE1549C15EEC7B34A1AB2EB890"}));
    // One entry only: the reads above leave no trace in the journal.
    EXPECT_EQ(AdNetwork::Journal(), (std::vector<std::string>{"SetRequestConfiguration"}));
}

// Each kind, each outcome: a served house advert, a unit of the wrong form,
// and no fill.
TEST_F(AdNetworkTest, LoadsEndInLoadedOrFailedOnAWorkerThread) {
    struct Case {
        const char* unit;
        bool fill;
        const char* expected;  // the only event
        const char* reasonHas;
    } cases[] = {
        {kGoodUnit, true, "loaded", ""},
        {"unused", true, "failed", "ca-app-pub-"},
        {kGoodUnit, false, "failed", "No fill"},
    };
    // Two frames of latency: one frame must show no outcome, and the three after it leave room for
    // the outcome and for a wrong second event.
    AdNetwork::SetLatency(2.0 / 60.0);
    for (auto& c : cases) {
        for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
            SCOPED_TRACE(std::string(AdKindName(kind)) + " '" + c.unit + "' fill " +
                         (c.fill ? "on" : "off"));
            // The recorder is shared by all nine combinations, so it must be emptied or the exact
            // comparison below would see earlier events.
            rec.Clear();
            AdNetwork::SetFill(c.fill);
            std::shared_ptr<Ad> ad;
            AdRequest request = AdRequest::Builder().AddKeyword("chemistry").Build();
            if (kind == AdKind::Banner) {
                auto b = BannerView::Create(c.unit, AdSize::Banner, AdPosition::Top);
                Watch(*b);
                b->LoadAd(request);
                // The concrete handle is needed to attach the handlers and load; keeping it as an
                // Ad lets one set of checks serve all three kinds.
                ad = b;
            } else if (kind == AdKind::Interstitial) {
                auto i = InterstitialAd::Create(c.unit);
                Watch(*i);
                i->LoadAd(request);
                ad = i;
            } else {
                auto r = RewardedAd::Create(c.unit);
                Watch(*r);
                r->LoadAd(request);
                ad = r;
            }
            EXPECT_EQ(ad->State(), AdState::Loading);
            Frames(1);
            EXPECT_TRUE(rec.Events().empty()) << "outcome came before the latency";
            Frames(3);
            EXPECT_EQ(rec.Events(), (std::vector<std::string>{c.expected}));
            EXPECT_EQ(ad->State(), std::string(c.expected) == "loaded" ? AdState::Loaded
                                                                       : AdState::FailedToLoad);
            EXPECT_TRUE(rec.AllOffThread(mainThread));
            std::lock_guard lock(reasonMutex);
            // An empty reasonHas is found in any string, so this check says something only for the
            // two failing cases.
            EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << "reason: " << reason;
            // Cleared so that the next combination cannot pass on this one's message.
            reason.clear();
            ASSERT_TRUE(ad->LastRequest().has_value());
            EXPECT_EQ(ad->LastRequest()->keywords, (std::vector<std::string>{"chemistry"}));
        }
    }
}

// A smart banner's anchors run from x 0 to 1, so it stretches with its parent and its sizeDelta is
// {0, 50}. The fixed sizes have both anchors at one point, so sizeDelta is the whole size, such as
// 320 by 50.
TEST_F(AdNetworkTest, ALoadedBannerDrawsAtItsPositionAndSize) {
    struct Case {
        AdSize size;
        AdPosition position;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta;
    } cases[] = {
        {AdSize::SmartBanner, AdPosition::Bottom, {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}},
        {AdSize::SmartBanner, AdPosition::Top, {0, 1}, {1, 1}, {0.5f, 1}, {0, 50}},
        {AdSize::Banner, AdPosition::TopLeft, {0, 1}, {0, 1}, {0, 1}, {320, 50}},
        {AdSize::Banner, AdPosition::BottomRight, {1, 0}, {1, 0}, {1, 0}, {320, 50}},
        {AdSize::MediumRectangle,
         AdPosition::Center,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {300, 250}},
    };
    AdNetwork::SetLatency(0);
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(AdSizeName(c.size)) + " at " + AdPositionName(c.position));
        auto banner = BannerView::Create(kGoodUnit, c.size, c.position);
        banner->LoadAd(AdRequest::Builder().Build());
        // Even with zero latency, a load finishes only once frames run, never inside LoadAd.
        EXPECT_EQ(Overlay("Banner"), nullptr) << "drawn before it loaded";
        Frames(2);
        Object* shown = Overlay("Banner");
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->ActiveInHierarchy());
        auto& rt = shown->Require<RectTransform>();
        EXPECT_EQ(rt.anchorMin, c.anchorMin);
        EXPECT_EQ(rt.anchorMax, c.anchorMax);
        EXPECT_EQ(rt.pivot, c.pivot);
        EXPECT_EQ(rt.sizeDelta, c.sizeDelta);
        EXPECT_EQ(shown->Find("Title")->Require<Text>().text, "Periodic Table Pro");
        EXPECT_NE(shown->Find("AdBadge"), nullptr) << "a house advert must say it is one";
        banner->Destroy();
        // Destroy hides the object at once but removes it only by the end of the next frame, so
        // the pointer may still be read here and not after the Frames call below.
        EXPECT_FALSE(shown->ActiveInHierarchy()) << "a destroyed banner stays on screen";
        Frames(1);
        EXPECT_EQ(Overlay("Banner"), nullptr);
    }
    // The overlay itself outlives its banners. A positive sorting order is expected of its canvas.
    EXPECT_GT(Overlay()->Require<Canvas>().sortingOrder, 0);
}

TEST_F(AdNetworkTest, AnInterstitialCoversTheScreenUntilItsCloseButtonIsPressed) {
    AdNetwork::SetLatency(0);
    auto ad = InterstitialAd::Create(kGoodUnit);
    Watch(*ad);
    // Raises none of the watched events either: the exact list at the end of the test has no entry
    // for this call or for the second Show below.
    ad->Show();  // not loaded: nothing happens
    Frames(1);
    EXPECT_EQ(Overlay("Interstitial"), nullptr);
    ad->LoadAd(AdRequest::Builder().Build());
    Frames(1);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    Object* shown = Overlay("Interstitial");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(ad->IsLoaded()) << "an interstitial shows once";
    ad->Show();
    Frames(30);
    ASSERT_NE(Overlay("Interstitial"), nullptr) << "it went away without its close button";
    EXPECT_TRUE(shown->Require<Image>().raycastTarget) << "taps would reach the app beneath";
    // Runs the button's handler directly, without a simulated tap. The advert is hidden at once,
    // but its closed event comes through a worker, so the events are compared only after another
    // frame.
    shown->Get("CloseButton").Require<Button>().onClick.Invoke();
    EXPECT_FALSE(shown->ActiveInHierarchy());
    Frames(1);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_TRUE(rec.AllOffThread(mainThread));
    EXPECT_EQ(ad->State(), AdState::Closed);
}

TEST_F(AdNetworkTest, ARewardedAdGrantsItsRewardBeforeItsClosedEvent) {
    AdNetwork::SetLatency(0.25);
    auto ad = RewardedAd::Create(kGoodUnit);
    Watch(*ad);
    std::atomic<double> amount{0};
    // Attached here and not in Watch, which handles only the events common to the three kinds.
    ad->OnAdFailedToShow.Add("test", [this](const AdError&) { rec.Note("failedToShow"); });
    ad->OnUserEarnedReward.Add("test", [&](const Reward& r) {
        rec.Note("reward " + r.type);
        amount = r.amount;
    });
    ad->LoadAd(AdRequest::Builder().Build());
    // Unlike the interstitial, a rewarded advert answers a Show it cannot carry out with an event.
    ad->Show();  // before the loaded event
    Frames(1);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"failedToShow"}));
    // The latency of 0.25 seconds is 15 frames, so 21 frames in all are enough for the load to
    // finish.
    Frames(20);
    ad->Show();
    ASSERT_NE(Overlay("Rewarded"), nullptr);
    Overlay("Rewarded/CloseButton")->Require<Button>().onClick.Invoke();
    Frames(1);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"failedToShow", "loaded", "opening",
                                                      "reward Reward", "closed"}));
    EXPECT_EQ(amount.load(), 1.0);
    ad->Show();  // shown once already
    Frames(1);
    EXPECT_EQ(rec.Events().back(), "failedToShow");
}

TEST_F(AdNetworkTest, ADestroyedAdvertRaisesNothingAndRefusesUse) {
    AdNetwork::SetLatency(0.1);
    auto ad = InterstitialAd::Create(kGoodUnit);
    Watch(*ad);
    ad->LoadAd(AdRequest::Builder().Build());
    // Destroyed while the load is still pending: it was due after about 6 frames, and the 30 below
    // would let it report.
    ad->Destroy();
    Frames(30);
    EXPECT_TRUE(rec.Events().empty());
    // State stays readable after Destroy, while the three calls below throw.
    EXPECT_EQ(ad->State(), AdState::Destroyed);
    EXPECT_THROW(ad->IsLoaded(), std::logic_error);
    EXPECT_THROW(ad->Show(), std::logic_error);
    EXPECT_THROW(ad->LoadAd(AdRequest::Builder().Build()), std::logic_error);
    EXPECT_EQ(AdNetwork::LiveAdCount(AdKind::Interstitial), 0u);
}

TEST_F(AdNetworkTest, ANewerLoadReplacesOneStillUnderWay) {
    AdNetwork::SetLatency(0.1);
    auto ad = BannerView::Create(kGoodUnit, AdSize::SmartBanner, AdPosition::Bottom);
    Watch(*ad);
    ad->LoadAd(AdRequest::Builder().Build());
    // Two frames in, the first load is still about four frames short of its 0.1 seconds. The 30
    // frames after the second call cover both due times, so a first load that was not replaced
    // would add a second "loaded".
    Frames(2);
    ad->LoadAd(AdRequest::Builder().Build());
    Frames(30);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"loaded"}));
    // Counts calls to LoadAd, so the replaced load is included.
    EXPECT_EQ(ad->LoadCount(), 2);
}

TEST_F(AdNetworkTest, MainThreadCallsFromAnotherThreadAreRefused) {
    AdNetwork::Initialize({});
    std::string error;
    std::thread other([&] {
        // Caught inside the thread, since an exception leaving a thread's function ends the
        // program. The message needs no lock because it is read only after the join.
        try {
            BannerView::Create(kGoodUnit, AdSize::SmartBanner, AdPosition::Bottom);
        } catch (const std::logic_error& e) {
            error = e.what();
        }
    });
    other.join();
    // Also fails if nothing was thrown, because the message is then empty.
    EXPECT_NE(error.find("main thread"), std::string::npos) << "got: '" << error << "'";
    EXPECT_EQ(AdNetwork::LiveAdCount(), 0u);
}

}  // namespace
}  // namespace pt
