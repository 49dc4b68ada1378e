// A small scene with the advertising controller on "Controllers", its two
// texts on a canvas, and a recorder on each of its seven scene events.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/ads/GoogleAdMobController.h"
#include "app/ads/iStaticVars.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable::testing {

// The scene events as they were raised, and on which threads.
class EventRecorder {
  public:
    // Called from whichever thread raises the event. Name and thread id go in under one lock, so
    // the two lists keep the same length and order.
    void Note(const std::string& name) {
        std::lock_guard lock(mutex_);
        order_.push_back(name);
        threads_.push_back(std::this_thread::get_id());
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        order_.clear();
        threads_.clear();
    }
    // Returns a copy, so a test can compare it after the lock is released while workers may still
    // be adding.
    std::vector<std::string> Order() const {
        std::lock_guard lock(mutex_);
        return order_;
    }
    int Count(const std::string& name) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of matches.
        for (auto& e : order_) n += e == name;
        return n;
    }
    bool AnyOn(std::thread::id thread) const {
        std::lock_guard lock(mutex_);
        for (auto t : threads_)
            if (t == thread) return true;
        return false;
    }

  private:
    // Mutable so that the const readers can lock it too.
    mutable std::mutex mutex_;
    std::vector<std::string> order_;
    std::vector<std::thread::id> threads_;
};

// Puts the switches back after each test, whatever it changed.
struct SwitchesRestorer {
    // The initialisers read the switches while the fixture is being constructed, before SetUp or a
    // test body can change them.
    bool isTestAds = iStaticVars::IsTestAds;
    bool autoShow = iStaticVars::AutoShowAdsBanner;
    bool showAds = iStaticVars::ShowAds;
    ~SwitchesRestorer() {
        iStaticVars::IsTestAds = isTestAds;
        iStaticVars::AutoShowAdsBanner = autoShow;
        iStaticVars::ShowAds = showAds;
    }
};

class AdsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        pt::Log::SetEcho(false);
        // The log and the ad network are reached through static calls and outlive a test, so
        // leftovers would show up in the next one's checks.
        pt::Log::Clear();
        pt::AdNetwork::Reset();
        // Comes after Reset. A test that wants a delay must set its own after SetUp and before
        // Open.
        pt::AdNetwork::SetLatency(0);
        // The recorder belongs to the fixture, and some tests run SetUp again for each case.
        events.Clear();
        engine = std::make_unique<pt::Engine>();
        // Registers only. The scene is built when Open loads it, which leaves a test room to set
        // switches and latency first.
        engine->RegisterScene("AdsTest", [this](pt::Scene& s) { Build(s); });
    }
    void TearDown() override {
        // The engine goes before the network is reset. From here the controller pointer must not
        // be used until Build has set it again.
        engine.reset();
        pt::AdNetwork::Reset();
    }

    // Opens the scene on `platform` and runs its first frame (start hooks).
    void Open(pt::RuntimePlatform platform) {
        // Set before loading, because the controller chooses its advert units by platform.
        engine->device.platform = platform;
        engine->LoadScene("AdsTest");
        engine->Step();
    }
    // Frames, each followed by whatever the SDK's workers were handed in it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Step();
            // Work the SDK's workers post to the main thread while this waits runs in the next
            // Step, so a result may need one more frame to show.
            pt::AdNetwork::WaitIdle();
        }
    }
    std::string Status() const { return controller->statusText->text; }
    // Null both when there is no overlay at all and when it lacks the child, so tests can use it
    // to check for absence.
    pt::Object* Overlay(const char* child) const {
        pt::Object* o = engine->ActiveScene()->Find("AdsOverlay");
        return o ? o->Find(child) : nullptr;
    }
    void Build(pt::Scene& s) {
        pt::Object* canvas = s.CreateObject("UICanvas");
        canvas->AddComponent<pt::Canvas>();
        canvas->AddComponent<pt::RectTransform>()->Stretch();
        pt::Object* status = canvas->AddChild("AdStatus");
        status->AddComponent<pt::RectTransform>();
        pt::Object* fps = canvas->AddChild("FpsMeter");
        fps->AddComponent<pt::RectTransform>();
        // The text references are filled in after AddComponent. That is early enough, because the
        // start hooks run in the first Step.
        controller = s.CreateObject("Controllers")->AddComponent<GoogleAdMobController>();
        controller->statusText = status->AddComponent<pt::Text>();
        controller->fpsMeter = fps->AddComponent<pt::Text>();
        auto record = [this](pt::Event<>& e, const char* name) {
            // The listener keeps the bare name pointer, which is sound because the calls below
            // pass string literals. The "test." prefix is what the controller's description lists
            // for the event.
            e.Add(std::string("test.") + name, [this, name] { events.Note(name); });
        };
        record(controller->OnAdLoadedEvent, "loaded");
        record(controller->OnAdFailedToLoadEvent, "failedToLoad");
        record(controller->OnAdOpeningEvent, "opening");
        record(controller->OnAdFailedToShowEvent, "failedToShow");
        record(controller->OnUserEarnedRewardEvent, "reward");
        record(controller->OnAdClosedEvent, "closed");
        record(controller->OnAdLeavingApplicationEvent, "leaving");
    }

    // Declared first among the members, so it is destroyed last, after the engine.
    SwitchesRestorer switches;
    std::unique_ptr<pt::Engine> engine;
    GoogleAdMobController* controller = nullptr;
    EventRecorder events;
    // The thread that constructs the fixture is also the one that calls Step, which makes it the
    // engine's main thread in these tests.
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace ptable::testing
