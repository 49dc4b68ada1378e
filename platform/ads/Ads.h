// The three advert kinds of the SDK stand-in: banner, interstitial and
// rewarded. Create, subscribe and load on the main thread; loading runs in
// the background and ends in a loaded or failed-to-load event, and every
// event is raised on one of the SDK's worker threads, as a real SDK may.
//
// The stand-in serves a built-in house advert after a short simulated
// latency (game time, AdNetwork::SetLatency) for a unit identifier of the
// network's form, and fails to load, with a reason, for anything else or
// when the fill is switched off (AdNetwork::SetFill).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"

namespace pt {

class Ad : public std::enable_shared_from_this<Ad> {
  public:
    virtual ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdKind Kind() const { return kind_; }
    const std::string& AdUnitId() const { return adUnitId_; }
    AdState State() const;
    // The request of the last load; unset before the first.
    std::optional<AdRequest> LastRequest() const;
    int LoadCount() const;
    // A number unique in the process, in creation order.
    std::uint64_t Serial() const { return serial_; }

    // Main thread. A new load replaces a pending one; a destroyed advert
    // cannot load (std::logic_error).
    void LoadAd(const AdRequest& request);

    // {"kind","adUnitId","state","loads"} for the scene dump.
    void Describe(nlohmann::json& out) const;

  protected:
    Ad(AdKind kind, std::string adUnitId);
    virtual void RaiseLoaded() = 0;
    virtual void RaiseFailedToLoad(const AdError& error) = 0;
    // Main thread: marks the advert destroyed and takes it off the screen.
    void MarkDestroyed();
    // Throws std::logic_error on a destroyed advert: its native side is gone.
    void ThrowIfDestroyed(const char* operation) const;
    // Moves `from` -> `to`; false (and no change) when the advert is not in `from`.
    bool Transition(AdState from, AdState to);

    mutable std::mutex mutex_;

  private:
    const AdKind kind_;
    const std::string adUnitId_;
    const std::uint64_t serial_;
    AdState state_ = AdState::Created;
    std::optional<AdRequest> lastRequest_;
    int loadCount_ = 0;
};

class BannerView final : public Ad {
  public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size,
                                              AdPosition position);
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    // Removes the banner from the screen and releases it; it raises nothing more.
    void Destroy();

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

    // A tap on the banner (the overlay calls it): opening, leaving the app, closed.
    void Click();

  private:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    void RaiseLoaded() override;
    void RaiseFailedToLoad(const AdError& error) override;
    const AdSize size_;
    const AdPosition position_;
};

class InterstitialAd final : public Ad {
  public:
    static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);
    // True once loaded, until shown. Throws std::logic_error once destroyed.
    bool IsLoaded() const;
    // Covers the screen until its close button is pressed. Does nothing
    // unless loaded; throws std::logic_error once destroyed.
    void Show();
    void Destroy();

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

    // The overlay's buttons: close, or the advert's own call to action.
    void Close();
    void Click();

  private:
    explicit InterstitialAd(std::string adUnitId);
    void RaiseLoaded() override;
    void RaiseFailedToLoad(const AdError& error) override;
};

class RewardedAd final : public Ad {
  public:
    static std::shared_ptr<RewardedAd> Create(std::string adUnitId);
    // The reward the house advert grants.
    static Reward HouseReward() { return {"Reward", 1}; }

    bool IsLoaded() const;
    // Shows the advert when loaded; otherwise raises OnAdFailedToShow.
    void Show();

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<const AdError&> OnAdFailedToShow;
    AdEvent<> OnAdClosed;
    AdEvent<const Reward&> OnUserEarnedReward;

    // The overlay's close button: the reward first, then closed.
    void Close();

  private:
    explicit RewardedAd(std::string adUnitId);
    void RaiseLoaded() override;
    void RaiseFailedToLoad(const AdError& error) override;
};

// {"kind",...} of an advert, or null.
nlohmann::json AdJson(const Ad* ad);

}  // namespace pt
