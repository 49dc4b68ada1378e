/*
 * Runs the life of banner, interstitial and rewarded adverts, from creation through loading,
 * showing and closing to destruction. A public call binds the runtime on the main thread, changes
 * the state under the advert's lock, and schedules a job on the lane of the advert's serial; that
 * job raises the event on a worker. Because time passes between the two, several jobs look at the
 * state again before raising anything. The base class handles loading and hands the outcome to the
 * kind through RaiseLoaded or RaiseFailedToLoad. Create must come first, since the jobs need an
 * advert owned by a shared_ptr.
 */
#include "platform/ads/Ads.h"

#include <atomic>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/ads/AdRuntime.h"

namespace pt {

using ads_internal::Runtime;

namespace {
// fetch_add returns the old value, so the first advert gets serial 1. The serial also picks the
// advert's lane, which keeps its jobs in order.
std::atomic<std::uint64_t> g_nextSerial{1};

// The worker jobs that raise events keep the advert alive by this pointer.
template <typename T>
std::shared_ptr<T> Self(T* ad) {
    // The cast is unchecked, so T must be the advert's real class. shared_from_this throws
    // std::bad_weak_ptr if no shared_ptr owns the advert.
    return std::static_pointer_cast<T>(ad->shared_from_this());
}

// The journal names operations by class, as the app calls them.
const char* ClassName(AdKind k) {
    switch (k) {
        case AdKind::Banner:
            return "BannerView";
        case AdKind::Interstitial:
            return "InterstitialAd";
        case AdKind::Rewarded:
            return "RewardedAd";
    }
    return "Ad";
}

// The first two are outcomes of a load. The other three go to a rewarded advert's
// OnAdFailedToShow; an interstitial whose show is refused raises nothing.
const AdError kInvalidUnit{1,
                           "Invalid request: the ad unit identifier is not of the form "
                           "ca-app-pub-<16 digits>/<10 digits>"};
const AdError kNoFill{3, "No fill: the network has no advert for this request"};
const AdError kNotReady{4, "The advert is not ready to be shown"};
const AdError kAlreadyShown{5, "The advert has already been shown"};
const AdError kOtherShowing{6, "Another advert is showing"};
}  // namespace

const char* AdKindName(AdKind k) {
    switch (k) {
        case AdKind::Banner:
            return "Banner";
        case AdKind::Interstitial:
            return "Interstitial";
        case AdKind::Rewarded:
            return "Rewarded";
    }
    return "Banner";
}

const char* AdStateName(AdState s) {
    switch (s) {
        case AdState::Created:
            return "Created";
        case AdState::Loading:
            return "Loading";
        case AdState::Loaded:
            return "Loaded";
        case AdState::FailedToLoad:
            return "FailedToLoad";
        case AdState::Showing:
            return "Showing";
        case AdState::Closed:
            return "Closed";
        case AdState::Destroyed:
            return "Destroyed";
    }
    return "Created";
}

// Ad ------------------------------------------------------------------------

Ad::Ad(AdKind kind, std::string adUnitId)
    : kind_(kind), adUnitId_(std::move(adUnitId)), serial_(g_nextSerial.fetch_add(1)) {}

Ad::~Ad() = default;

AdState Ad::State() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::optional<AdRequest> Ad::LastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

int Ad::LoadCount() const {
    std::lock_guard lock(mutex_);
    return loadCount_;
}

// Test and change happen under one lock, so when two calls compete for the same move, one gets
// true and the other false. Show and Close rely on this to act once.
bool Ad::Transition(AdState from, AdState to) {
    std::lock_guard lock(mutex_);
    if (state_ != from) return false;
    state_ = to;
    return true;
}

// State() locks mutex_, which is not recursive, so this must not be called with the lock held.
void Ad::ThrowIfDestroyed(const char* operation) const {
    if (State() == AdState::Destroyed)
        throw std::logic_error(std::string(AdKindName(kind_)) + " " + operation +
                               ": the advert was destroyed");
}

void Ad::MarkDestroyed() {
    {
        std::lock_guard lock(mutex_);
        if (state_ == AdState::Destroyed) return;
        state_ = AdState::Destroyed;
    }
    // The lock is released first: it comes last in the runtime's lock order, and an overlay
    // reading State() on this same thread would otherwise lock it twice.
    Runtime::Get().VisualsChanged();
}

void Ad::LoadAd(const AdRequest& request) {
    auto& rt = Runtime::Get();
    rt.EnsureBound("LoadAd");
    int ticket = 0;
    {
        std::lock_guard lock(mutex_);
        // Checked under the same lock as the change to Loading, so a destroyed advert cannot slip
        // back into life between the two.
        if (state_ == AdState::Destroyed)
            throw std::logic_error(std::string(AdKindName(kind_)) +
                                   " LoadAd: the advert was destroyed");
        state_ = AdState::Loading;
        lastRequest_ = request;
        // The ticket ties an outcome to its load. If a second load starts before the first has
        // ended, loadCount_ is 2; the first job, holding ticket 1, returns silently and the second
        // reports.
        ticket = ++loadCount_;
    }
    rt.Journal(std::string(ClassName(kind_)) + ".LoadAd " + adUnitId_);
    // The outcome is decided now, so a test that changes the fill later
    // does not change a load already under way.
    bool valid = IsAdUnitIdOfNetworkForm(adUnitId_);
    bool serve = valid && rt.fill.load();
    // A malformed identifier takes precedence: with the fill off as well, the error is still
    // kInvalidUnit. When serve is true the reason goes unused.
    AdError reason = valid ? kNoFill : kInvalidUnit;
    rt.Schedule(
        serial_,
        [self = shared_from_this(), ticket, serve, reason] {
            {
                std::lock_guard lock(self->mutex_);
                // Destroyed, or replaced by a newer load: this outcome is stale.
                if (self->state_ != AdState::Loading || self->loadCount_ != ticket) return;
                self->state_ = serve ? AdState::Loaded : AdState::FailedToLoad;
            }
            // The advert's lock is free again here, so a listener may call State() or
            // LastRequest() without deadlock.
            if (serve)
                self->RaiseLoaded();
            else
                self->RaiseFailedToLoad(reason);
        },
        true);
}

// Reads the fields directly under one lock, so state and load count belong to the same moment;
// calling State() here would lock mutex_ twice.
void Ad::Describe(nlohmann::json& out) const {
    std::lock_guard lock(mutex_);
    out["kind"] = AdKindName(kind_);
    out["adUnitId"] = adUnitId_;
    out["state"] = AdStateName(state_);
    out["loads"] = loadCount_;
}

nlohmann::json AdJson(const Ad* ad) {
    if (!ad) return nullptr;
    nlohmann::json j = nlohmann::json::object();
    ad->Describe(j);
    return j;
}

// BannerView ----------------------------------------------------------------

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : Ad(AdKind::Banner, std::move(adUnitId)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size,
                                               AdPosition position) {
    auto& rt = Runtime::Get();
    rt.EnsureBound("BannerView.Create");
    // The constructor is private, so std::make_shared could not reach it. EnsureBound has run by
    // now, so a call from the wrong thread throws before anything is built.
    std::shared_ptr<BannerView> banner(new BannerView(std::move(adUnitId), size, position));
    rt.Register(banner);
    rt.Journal("BannerView.Create " + banner->AdUnitId());
    return banner;
}

// A repeated call adds another journal line but changes nothing else. A load still pending finds
// the advert Destroyed and raises no event.
void BannerView::Destroy() {
    auto& rt = Runtime::Get();
    rt.EnsureBound("BannerView.Destroy");
    rt.Journal("BannerView.Destroy " + AdUnitId());
    MarkDestroyed();
}

void BannerView::RaiseLoaded() {
    // The banner shows itself once loaded.
    Runtime::Get().VisualsChanged();
    // This runs on a worker, so the screen update above was posted for a later frame; listeners
    // may hear of the load before the banner is visible.
    OnAdLoaded.Invoke();
}

// The error belongs to the load job, so a listener that passes work to the main thread must copy
// it.
void BannerView::RaiseFailedToLoad(const AdError& error) {
    OnAdFailedToLoad.Invoke(error);
}

// The three events share one job, so no other job of this advert's lane comes between them. The
// banner's state does not change.
void BannerView::Click() {
    auto& rt = Runtime::Get();
    rt.EnsureBound("BannerView.Click");
    rt.Schedule(
        Serial(),
        [self = Self(this)] {
            if (self->State() == AdState::Destroyed) return;
            self->OnAdOpening.Invoke();
            self->OnAdLeavingApplication.Invoke();
            self->OnAdClosed.Invoke();
        },
        false);
}

// InterstitialAd ------------------------------------------------------------

InterstitialAd::InterstitialAd(std::string adUnitId)
    : Ad(AdKind::Interstitial, std::move(adUnitId)) {}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    auto& rt = Runtime::Get();
    rt.EnsureBound("InterstitialAd.Create");
    std::shared_ptr<InterstitialAd> ad(new InterstitialAd(std::move(adUnitId)));
    rt.Register(ad);
    rt.Journal("InterstitialAd.Create " + ad->AdUnitId());
    return ad;
}

bool InterstitialAd::IsLoaded() const {
    ThrowIfDestroyed("IsLoaded");
    return State() == AdState::Loaded;
}

void InterstitialAd::Show() {
    auto& rt = Runtime::Get();
    rt.EnsureBound("InterstitialAd.Show");
    ThrowIfDestroyed("Show");
    rt.Journal("InterstitialAd.Show " + AdUnitId());
    // One advert covers the screen at a time; a second show is ignored, as
    // is a show before the load.
    if (rt.FullScreenShowing(this) || !Transition(AdState::Loaded, AdState::Showing)) return;
    // The state is already Showing, so the overlay finds the advert to draw when it updates.
    rt.VisualsChanged();
    rt.Schedule(
        Serial(),
        [self = Self(this)] {
            // Destroy may have been called after the job was scheduled, so the state is read
            // again.
            if (self->State() != AdState::Destroyed) self->OnAdOpening.Invoke();
        },
        false);
}

void InterstitialAd::Destroy() {
    auto& rt = Runtime::Get();
    rt.EnsureBound("InterstitialAd.Destroy");
    rt.Journal("InterstitialAd.Destroy " + AdUnitId());
    MarkDestroyed();
}

// A second press finds the state Closed and returns, so one showing gives one closed event.
void InterstitialAd::Close() {
    auto& rt = Runtime::Get();
    rt.EnsureBound("InterstitialAd.Close");
    if (!Transition(AdState::Showing, AdState::Closed)) return;
    rt.VisualsChanged();
    rt.Schedule(
        Serial(),
        [self = Self(this)] {
            if (self->State() != AdState::Destroyed) self->OnAdClosed.Invoke();
        },
        false);
}

void InterstitialAd::Click() {
    auto& rt = Runtime::Get();
    rt.EnsureBound("InterstitialAd.Click");
    rt.Schedule(
        Serial(),
        [self = Self(this)] {
            // Decided when the job runs, not at the tap: if Close follows Click in the same frame,
            // the state is already Closed and just the closed event is raised.
            if (self->State() == AdState::Showing) self->OnAdLeavingApplication.Invoke();
        },
        false);
}

// No screen update here, unlike a banner: a loaded interstitial stays hidden until Show.
void InterstitialAd::RaiseLoaded() {
    OnAdLoaded.Invoke();
}

void InterstitialAd::RaiseFailedToLoad(const AdError& error) {
    OnAdFailedToLoad.Invoke(error);
}

// RewardedAd ----------------------------------------------------------------

RewardedAd::RewardedAd(std::string adUnitId) : Ad(AdKind::Rewarded, std::move(adUnitId)) {}

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string adUnitId) {
    auto& rt = Runtime::Get();
    rt.EnsureBound("RewardedAd.Create");
    std::shared_ptr<RewardedAd> ad(new RewardedAd(std::move(adUnitId)));
    rt.Register(ad);
    rt.Journal("RewardedAd.Create " + ad->AdUnitId());
    return ad;
}

// Unlike the interstitial's, this does not throw for a destroyed advert but answers false.
bool RewardedAd::IsLoaded() const {
    return State() == AdState::Loaded;
}

void RewardedAd::Show() {
    auto& rt = Runtime::Get();
    rt.EnsureBound("RewardedAd.Show");
    rt.Journal("RewardedAd.Show " + AdUnitId());
    AdState before = State();
    if (rt.FullScreenShowing(this) || !Transition(AdState::Loaded, AdState::Showing)) {
        // FullScreenShowing leaves this advert out, so showing it twice gives kAlreadyShown, not
        // kOtherShowing. A loaded advert refused because an interstitial is up gets kOtherShowing
        // and stays Loaded; one still loading gets kNotReady.
        AdError error = rt.FullScreenShowing(this)                                ? kOtherShowing
                        : before == AdState::Closed || before == AdState::Showing ? kAlreadyShown
                                                                                  : kNotReady;
        rt.Schedule(
            Serial(), [self = Self(this), error] { self->OnAdFailedToShow.Invoke(error); }, false);
        return;
    }
    rt.VisualsChanged();
    rt.Schedule(
        Serial(), [self = Self(this)] { self->OnAdOpening.Invoke(); }, false);
}

// Closing is what earns the reward; no viewing time is measured.
void RewardedAd::Close() {
    auto& rt = Runtime::Get();
    rt.EnsureBound("RewardedAd.Close");
    if (!Transition(AdState::Showing, AdState::Closed)) return;
    rt.VisualsChanged();
    // The reward comes before the closed event, in one job so they keep that order.
    rt.Schedule(
        Serial(),
        [self = Self(this)] {
            // The reward is a temporary that ends with this call, so a listener must copy it to
            // keep it.
            self->OnUserEarnedReward.Invoke(HouseReward());
            self->OnAdClosed.Invoke();
        },
        false);
}

void RewardedAd::RaiseLoaded() {
    OnAdLoaded.Invoke();
}

void RewardedAd::RaiseFailedToLoad(const AdError& error) {
    OnAdFailedToLoad.Invoke(error);
}

}  // namespace pt
