// GoogleAdMobController: drives the advertising SDK. At start it initialises
// the SDK and, once that completes, requests the banner; on request it loads
// a banner, an interstitial or a rewarded advert with the unit of the running
// platform, shows the full-screen ones when asked, and relays every advert
// event to one of its seven scene events. It also keeps a status line of its
// operations and a frame-rate meter up to date.
//
// Threads: its own work runs on the main thread. The scene events are raised
// at once on the thread on which the SDK delivers the advert event, so a
// listener that touches the interface must move its work to the main thread
// (pt::AdNetwork::PostToMainThread).
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/ui/Widgets.h"

class GoogleAdMobController : public pt::Component {
    PT_COMPONENT(GoogleAdMobController)
  public:
    // Start hook: initialises the SDK, with the test-device configuration when
    // test adverts are on.
    void Start() override;
    // Every frame: the frame-rate meter.
    void Update() override;

    void RequestBannerAd();
    void DestroyBannerAd();
    void RequestAndLoadInterstitialAd();
    bool is_intrtstitialAd_Ready();
    // Shows the interstitial if it has loaded; otherwise only the status text
    // says why. Never fails towards its caller.
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();

    void Describe(nlohmann::json& out) const override;

    // The banner of the last RequestBannerAd, for tests and the dump.
    const std::shared_ptr<pt::BannerView>& CurrentBanner() const { return bannerView; }

  private:
    std::shared_ptr<pt::BannerView> bannerView;

  public:
    std::shared_ptr<pt::InterstitialAd> interstitialAd;
    std::shared_ptr<pt::RewardedAd> rewardedAd;

  private:
    float deltaTime = 0;

  public:
    pt::Event<> OnAdLoadedEvent;
    pt::Event<> OnAdFailedToLoadEvent;
    pt::Event<> OnAdOpeningEvent;
    pt::Event<> OnAdFailedToShowEvent;
    pt::Event<> OnUserEarnedRewardEvent;
    pt::Event<> OnAdClosedEvent;
    pt::Event<> OnAdLeavingApplicationEvent;
    bool showFpsMeter = true;
    pt::Text* fpsMeter = nullptr;    // required
    pt::Text* statusText = nullptr;  // required

    // Test devices of the request configuration applied when test adverts are on.
    std::vector<std::string> configurationTestDeviceIds{pt::AdRequest::kTestDeviceSimulator,
                                                        "37AC7A868931B86BDDFCC9C79C374713"};
    // Test devices of every advert request; the second matches no device.
    std::vector<std::string> requestTestDeviceIds{pt::AdRequest::kTestDeviceSimulator,
                                                  "0123456789ABCDEF0123456789ABCDEF"};

  private:
    // The SDK's completion callback in the test-advert case; any thread.
    void HandleInitCompleteAction(const pt::InitializationStatus& initstatus);
    // Posted to the main thread once the SDK has initialised.
    void InitializationCompleteAction();
    pt::AdRequest CreateAdRequest();
    void SetStatus(const char* text);
    template <typename Advert>
    void RelayCommonEvents(Advert& ad);

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(GoogleAdMobController, deltaTime),
                          PT_FIELD(GoogleAdMobController, OnAdLoadedEvent),
                          PT_FIELD(GoogleAdMobController, OnAdFailedToLoadEvent),
                          PT_FIELD(GoogleAdMobController, OnAdOpeningEvent),
                          PT_FIELD(GoogleAdMobController, OnAdFailedToShowEvent),
                          PT_FIELD(GoogleAdMobController, OnUserEarnedRewardEvent),
                          PT_FIELD(GoogleAdMobController, OnAdClosedEvent),
                          PT_FIELD(GoogleAdMobController, OnAdLeavingApplicationEvent),
                          PT_FIELD(GoogleAdMobController, showFpsMeter),
                          PT_FIELD(GoogleAdMobController, fpsMeter),
                          PT_FIELD(GoogleAdMobController, statusText),
                          PT_FIELD(GoogleAdMobController, configurationTestDeviceIds),
                          PT_FIELD(GoogleAdMobController, requestTestDeviceIds)};
    }
};

namespace ptable {

// The meter's text: the rate to the nearest whole number, then " fps"; empty
// for a rate that is not a measurement (infinite or not a number).
std::string FormatFps(float framesPerSecond);

}  // namespace ptable
