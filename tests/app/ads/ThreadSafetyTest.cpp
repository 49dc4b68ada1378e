// Many advert events from the SDK's worker threads while frames run: the
// controller relays them on those threads, the scene's listeners hand their
// interface work to the main thread, and nothing else is shared. Run it
// under ThreadSanitizer (-DPTABLE_SANITIZE=thread) to see that it holds.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "tests/app/ads/AdsFixture.h"

namespace ptable::testing {
namespace {

class ThreadSafetyTest : public AdsFixture {
  protected:
    // As the table scene binds its listeners: count on the SDK's thread,
    // write the interface only on the main thread.
    void BindInterfaceListeners() {
        pt::Event<>* all[] = {&controller->OnAdLoadedEvent,
                              &controller->OnAdFailedToLoadEvent,
                              &controller->OnAdOpeningEvent,
                              &controller->OnAdFailedToShowEvent,
                              &controller->OnUserEarnedRewardEvent,
                              &controller->OnAdClosedEvent,
                              &controller->OnAdLeavingApplicationEvent};
        for (auto* e : all) {
            e->Add("test.ToMainThread", [this] {
                ++raised;
                pt::AdNetwork::PostToMainThread([this] {
                    ++appliedOnMain;  // main thread only: a plain int
                    label->text = "events " + std::to_string(appliedOnMain);
                });
            });
        }
    }
    std::atomic<int> raised{0};
    int appliedOnMain = 0;
    pt::Text* label = nullptr;
};

TEST_F(ThreadSafetyTest, ManyWorkerEventsWhileFramesRunReachTheInterfaceOnlyOnTheMainThread) {
    engine->RegisterScene("AdsTest", [this](pt::Scene& s) {
        Build(s);
        label = s.Find("UICanvas")->AddChild("Label")->AddComponent<pt::Text>();
        BindInterfaceListeners();
    });
    Open(pt::RuntimePlatform::Android);

    // Outside threads use the dispatcher too, side by side with the workers.
    int postedFromOutside = 0;  // main thread only
    std::vector<std::thread> outside;
    for (int t = 0; t < 3; ++t)
        outside.emplace_back([] {
            for (int i = 0; i < 300; ++i) pt::AdNetwork::PostToMainThread([] {});
        });
    for (int t = 0; t < 2; ++t)
        outside.emplace_back([&postedFromOutside] {
            for (int i = 0; i < 200; ++i)
                pt::AdNetwork::PostToMainThread([&postedFromOutside] { ++postedFromOutside; });
        });

    for (int frame = 0; frame < 400; ++frame) {
        if (frame % 25 == 0) controller->RequestBannerAd();
        controller->ShowInterstitialAd();  // shows the last one if its load has ended by now
        if (pt::Object* close = Overlay("Interstitial/CloseButton"))
            close->Require<pt::Button>().onClick.Invoke();
        if (pt::Object* close = Overlay("Rewarded/CloseButton"))
            close->Require<pt::Button>().onClick.Invoke();
        // Every third frame a new one, destroying the one before, maybe mid-event.
        if (frame % 3 == 0) controller->RequestAndLoadInterstitialAd();
        controller->RequestAndLoadRewardedAd();
        controller->ShowRewardedAd();  // before its load ends: the failed-to-show event
        nlohmann::json dump;
        controller->Describe(dump);  // reads the adverts' states while workers change them
        engine->Step();              // no waiting: the workers run alongside
    }
    for (auto& t : outside) t.join();
    pt::AdNetwork::WaitIdle();
    Frames(2);

    // Each frame's rewarded advert fails to show, then loads: 800 at least.
    EXPECT_GE(raised.load(), 800) << "events went missing";
    EXPECT_EQ(appliedOnMain, raised.load()) << "an event's interface work was lost";
    EXPECT_EQ(postedFromOutside, 400);
    EXPECT_EQ(label->text, "events " + std::to_string(raised.load()));
    EXPECT_GT(events.Count("loaded"), 0);
    EXPECT_GT(events.Count("failedToShow"), 0);
    EXPECT_FALSE(events.AnyOn(mainThread));
}

}  // namespace
}  // namespace ptable::testing
