/*
 * Carries adverts from SDK start-up through request, load and show, and passes their events on to
 * the scene. Each request follows one path: write the status line, pick the unit, create a new
 * advert object, subscribe to its events, then load it. The show methods work on the object left
 * by the last request of their kind, so a request has to come first. The switches in iStaticVars
 * are read when they are needed, while the smoothed frame time is carried from one Update to the
 * next.
 */
#include "app/ads/GoogleAdMobController.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/ads/AdUnits.h"
#include "app/ads/iStaticVars.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace {

constexpr const char* kRealAdsLine = "is Real Ads..........";
constexpr const char* kTestAdsLine = "is Test Ads..........";

// StatusLineKey finds these status lines by exact comparison with the English strings, so a line
// edited here alone is no longer found and is shown untranslated.
constexpr const char* kInitializationComplete = "Initialization complete";
constexpr const char* kRequestingBanner = "Requesting Banner Ad.";
constexpr const char* kRequestingInterstitial = "Requesting Interstitial Ad.";
constexpr const char* kRequestingRewarded = "Requesting Rewarded Ad.";
constexpr const char* kInterstitialNotReady = "Interstitial ad is not ready yet";
constexpr const char* kInterstitialMissing = "Interstitial ad is intialezed yet";
constexpr const char* kRewardedNotReady = "Rewarded ad is not ready yet.";

// Every request carries these.
constexpr const char* kSampleKeyword = "chemistry";
constexpr const char* kExtraKey = "color_bg";
constexpr const char* kExtraValue = "9B30FF";

// The weight of the newest frame in the meter's smoothing.
constexpr float kFrameSmoothing = 0.1f;

// IsTestAds is read on each call, so flipping it affects the next request but not an advert that
// already exists.
std::string UnitFor(pt::AdKind kind) {
    return ptable::AdUnitFor(kind, pt::Engine::Current().device.platform, iStaticVars::IsTestAds);
}

}  // namespace

namespace ptable {

std::string FormatFps(float framesPerSecond) {
    // Before the first measured frame the smoothed duration is still 0 and its
    // rate infinite: there is nothing to show yet.
    if (!std::isfinite(framesPerSecond)) return "";
    // lround takes halves away from zero: 59.5 gives "60 fps" and 59.4 gives "59 fps".
    return std::to_string(std::lround(static_cast<double>(framesPerSecond))) + " fps";
}

}  // namespace ptable

void GoogleAdMobController::Start() {
    pt::AdNetwork::SetiOSAppPauseOnBackground(true);
    if (!iStaticVars::IsTestAds) {
        // The completion callback only posts to the main thread, because
        // InitializationCompleteAction writes interface text and may create a banner.
        pt::AdNetwork::Initialize([this](const pt::InitializationStatus&) {
            pt::AdNetwork::PostToMainThread([this] { InitializationCompleteAction(); });
        });
        pt::Log::Write(kRealAdsLine);
        return;
    }
    // The configuration is set before Initialize, so the test devices are already registered when
    // completion triggers the first banner request.
    pt::AdNetwork::SetRequestConfiguration(
        pt::RequestConfiguration::Builder()
            .SetTagForChildDirectedTreatment(pt::TagForChildDirectedTreatment::Unspecified)
            .SetTestDeviceIds(configurationTestDeviceIds)
            .Build());
    pt::AdNetwork::Initialize(
        [this](const pt::InitializationStatus& status) { HandleInitCompleteAction(status); });
    // Records which mode was chosen, not that initialisation has finished; completion arrives
    // through the callback.
    pt::Log::Write(kTestAdsLine);
}

void GoogleAdMobController::HandleInitCompleteAction(const pt::InitializationStatus&) {
    // The SDK may call back on any thread: the work itself belongs on the main one.
    pt::AdNetwork::PostToMainThread([this] { InitializationCompleteAction(); });
}

void GoogleAdMobController::InitializationCompleteAction() {
    SetStatus(kInitializationComplete);
    // RequestBannerAd writes its own status at once, so with AutoShowAdsBanner on the completion
    // line is replaced before this call returns.
    if (iStaticVars::AutoShowAdsBanner) RequestBannerAd();
}

void GoogleAdMobController::Update() {
    pt::Text& meter = pt::Use(*this, &GoogleAdMobController::fpsMeter);
    // While the meter is hidden the average is not updated, so it resumes from its last value when
    // shown again.
    if (!showFpsMeter) {
        meter.GetObject().SetActive(false);
        return;
    }
    meter.GetObject().SetActive(true);
    // Moves the average a tenth of the way towards the newest frame. From 0.020 s, a frame of
    // 0.030 s gives 0.021 s, so the meter reads 48 fps rather than jumping to 33.
    deltaTime += (pt::Time::deltaTime() - deltaTime) * kFrameSmoothing;
    meter.text = ptable::FormatFps(1.0f / deltaTime);
}

void GoogleAdMobController::SetStatus(const char* text) {
    pt::Use(*this, &GoogleAdMobController::statusText).text = text;
}

pt::AdRequest GoogleAdMobController::CreateAdRequest() {
    pt::AdRequest::Builder builder;
    // These devices are added whatever IsTestAds says; that switch governs the unit and the
    // start-up configuration.
    for (const auto& device : requestTestDeviceIds) builder.AddTestDevice(device);
    return builder.AddKeyword(kSampleKeyword)
        .TagForChildDirectedTreatment(false)
        .AddExtra(kExtraKey, kExtraValue)
        .Build();
}

// Banner and interstitial raise the same five events, subscribed in this order.
template <typename Advert>
void GoogleAdMobController::RelayCommonEvents(Advert& ad) {
    ad.OnAdLoaded.Add("GoogleAdMobController.HandleAdLoaded", [this] { OnAdLoadedEvent.Invoke(); });
    ad.OnAdFailedToLoad.Add("GoogleAdMobController.HandleAdFailedToLoad",
                            [this](const pt::AdError&) { OnAdFailedToLoadEvent.Invoke(); });
    ad.OnAdOpening.Add("GoogleAdMobController.HandleAdOpening",
                       [this] { OnAdOpeningEvent.Invoke(); });
    ad.OnAdClosed.Add("GoogleAdMobController.HandleAdClosed", [this] { OnAdClosedEvent.Invoke(); });
    ad.OnAdLeavingApplication.Add("GoogleAdMobController.HandleAdLeavingApplication",
                                  [this] { OnAdLeavingApplicationEvent.Invoke(); });
}

void GoogleAdMobController::RequestBannerAd() {
    SetStatus(kRequestingBanner);
    std::string adUnitId = UnitFor(pt::AdKind::Banner);
    // The old banner is destroyed before its reference is replaced. DestroyBannerAd leaves the
    // reference set, so a non-null bannerView does not mean that a banner is on screen.
    if (bannerView) bannerView->Destroy();
    bannerView =
        pt::BannerView::Create(adUnitId, iStaticVars::BannerAdSize, iStaticVars::BannerAdPosition);
    // Subscribing comes before LoadAd so that a result delivered during the load still reaches the
    // scene events. Every request has a new object, so handlers do not pile up across requests.
    RelayCommonEvents(*bannerView);
    bannerView->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::DestroyBannerAd() {
    if (bannerView) bannerView->Destroy();
}

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
    SetStatus(kRequestingInterstitial);
    std::string adUnitId = UnitFor(pt::AdKind::Interstitial);
    // Replacing the interstitial discards one that has loaded but was not shown, so ask for a new
    // one only when the old one is finished with.
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = pt::InterstitialAd::Create(adUnitId);
    RelayCommonEvents(*interstitialAd);
    interstitialAd->LoadAd(CreateAdRequest());
}

bool GoogleAdMobController::is_intrtstitialAd_Ready() {
    try {
        // Without an interstitial the test stops at the null check and answers false without
        // asking the SDK.
        return interstitialAd && interstitialAd->IsLoaded();
    } catch (...) {
        // A failed query (a destroyed interstitial) means "not ready"; the
        // caller only asks yes or no.
        return false;
    }
}

void GoogleAdMobController::ShowInterstitialAd() {
    // This value stands if no interstitial was ever requested; the branches below change it only
    // when there is one.
    const char* status = kInterstitialMissing;
    try {
        if (interstitialAd) {
            if (interstitialAd->IsLoaded()) {
                // A successful show returns without touching the status line, which keeps its
                // earlier text. If Show throws, the catch below reports it instead.
                interstitialAd->Show();
                return;
            }
            status = kInterstitialNotReady;
        }
    } catch (...) {
        // Whatever the SDK throws, the status line is the whole report.
        status = kInterstitialMissing;
    }
    SetStatus(status);
}

void GoogleAdMobController::DestroyInterstitialAd() {
    // The reference stays: the interlude still sees an interstitial.
    if (interstitialAd) interstitialAd->Destroy();
}

void GoogleAdMobController::RequestAndLoadRewardedAd() {
    SetStatus(kRequestingRewarded);
    std::string adUnitId = UnitFor(pt::AdKind::Rewarded);
    // The previous rewarded advert is let go, not destroyed.
    rewardedAd = pt::RewardedAd::Create(adUnitId);
    // Rewarded adverts do not use RelayCommonEvents: they add the failed-to-show and earned-reward
    // events and relay no leaving-application event. The reward's details are dropped, so
    // listeners learn only that one was earned.
    auto& ad = *rewardedAd;
    ad.OnAdLoaded.Add("GoogleAdMobController.HandleRewardedAdLoaded",
                      [this] { OnAdLoadedEvent.Invoke(); });
    ad.OnAdFailedToLoad.Add("GoogleAdMobController.HandleRewardedAdFailedToLoad",
                            [this](const pt::AdError&) { OnAdFailedToLoadEvent.Invoke(); });
    ad.OnAdOpening.Add("GoogleAdMobController.HandleRewardedAdOpening",
                       [this] { OnAdOpeningEvent.Invoke(); });
    ad.OnAdFailedToShow.Add("GoogleAdMobController.HandleRewardedAdFailedToShow",
                            [this](const pt::AdError&) { OnAdFailedToShowEvent.Invoke(); });
    ad.OnAdClosed.Add("GoogleAdMobController.HandleRewardedAdClosed",
                      [this] { OnAdClosedEvent.Invoke(); });
    ad.OnUserEarnedReward.Add("GoogleAdMobController.HandleUserEarnedReward",
                              [this](const pt::Reward&) { OnUserEarnedRewardEvent.Invoke(); });
    ad.LoadAd(CreateAdRequest());
}

void GoogleAdMobController::ShowRewardedAd() {
    // Shown without asking whether it has loaded: the SDK reports that itself.
    if (rewardedAd) {
        rewardedAd->Show();
        return;
    }
    // Reached only when rewardedAd is null; an advert that is still loading takes the branch
    // above.
    SetStatus(kRewardedNotReady);
}

void GoogleAdMobController::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    // The advert objects are not listed in Fields, so WriteFields does not cover them and they are
    // added by hand.
    out["bannerView"] = pt::AdJson(bannerView.get());
    out["interstitialAd"] = pt::AdJson(interstitialAd.get());
    out["rewardedAd"] = pt::AdJson(rewardedAd.get());
    // The pointer is tested here so that a dump of a controller with no status text set gives
    // null.
    out["status"] = statusText ? nlohmann::json(statusText->text) : nlohmann::json(nullptr);
    out["fps"] = fpsMeter ? nlohmann::json(fpsMeter->text) : nlohmann::json(nullptr);
    out["isTestAds"] = iStaticVars::IsTestAds;
    out["autoShowAdsBanner"] = iStaticVars::AutoShowAdsBanner;
    out["showAds"] = iStaticVars::ShowAds;
}
