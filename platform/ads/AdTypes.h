// Value types of the advertising SDK stand-in: where and how big a banner is,
// the SDK-wide request configuration, the per-load advert request, and what
// the SDK hands to its callbacks. Plus AdEvent, the SDK's own event type,
// which may be raised on a worker thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pt {

enum class AdKind { Banner, Interstitial, Rewarded };
const char* AdKindName(AdKind k);

// Created -> Loading -> Loaded or FailedToLoad; a full-screen advert then
// Showing -> Closed (shown once). Destroyed is final.
enum class AdState { Created, Loading, Loaded, FailedToLoad, Showing, Closed, Destroyed };
const char* AdStateName(AdState s);

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* AdPositionName(AdPosition p);

// A banner's size in canvas units of the 1280 x 720 reference; a full-width
// size spans the screen whatever its width.
struct AdSize {
    float width = 320;
    float height = 50;
    bool fullWidth = false;
    bool operator==(const AdSize&) const = default;

    static const AdSize Banner;           // 320 x 50
    static const AdSize MediumRectangle;  // 300 x 250
    static const AdSize SmartBanner;      // the screen's width x 50
};
inline constexpr AdSize AdSize::Banner{320, 50, false};
inline constexpr AdSize AdSize::MediumRectangle{300, 250, false};
inline constexpr AdSize AdSize::SmartBanner{0, 50, true};
const char* AdSizeName(const AdSize& s);  // "SmartBanner", "Banner", ... or "Custom"

enum class TagForChildDirectedTreatment { Unspecified, True, False };
const char* TagName(TagForChildDirectedTreatment t);  // "unspecified", "true", "false"

// Applied SDK-wide: holds for initialisation and every later load.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment =
        TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;

    class Builder;
};

class RequestConfiguration::Builder {
  public:
    Builder& SetTagForChildDirectedTreatment(TagForChildDirectedTreatment tag);
    Builder& SetTestDeviceIds(std::vector<std::string> ids);
    RequestConfiguration Build() const { return config_; }

  private:
    RequestConfiguration config_;
};

// What one load asks for. Built fresh for every load.
struct AdRequest {
    // The SDK's own identifier that stands for every simulator.
    static constexpr const char* kTestDeviceSimulator = "SIMULATOR";

    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    std::optional<bool> tagForChildDirectedTreatment;  // unset: the configuration decides
    std::map<std::string, std::string> extras;

    class Builder;
};

class AdRequest::Builder {
  public:
    Builder& AddTestDevice(std::string deviceId);
    Builder& AddKeyword(std::string keyword);
    Builder& TagForChildDirectedTreatment(bool childDirected);
    Builder& AddExtra(std::string key, std::string value);
    AdRequest Build() const { return request_; }

  private:
    AdRequest request_;
};

// Handed to the initialisation callback: each mediation adapter and its state.
struct InitializationStatus {
    std::map<std::string, std::string> adapterStates;  // adapter name -> "Ready"
};

struct AdError {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// The network's form of a unit identifier: "ca-app-pub-", 16 digits, "/", 10 digits.
bool IsAdUnitIdOfNetworkForm(const std::string& adUnitId);

// An event whose listeners may be added on one thread and raised on another:
// the SDK raises advert events on its worker threads. Listeners run outside
// the lock, on the raising thread, in the order added.
template <typename... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    Id Add(std::string label, Handler handler) {
        std::lock_guard lock(mutex_);
        listeners_.push_back({++lastId_, std::move(label), std::move(handler)});
        return lastId_;
    }
    bool Remove(Id id) {
        std::lock_guard lock(mutex_);
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->id == id) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return listeners_.size();
    }
    std::vector<std::string> Labels() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (auto& l : listeners_) out.push_back(l.label);
        return out;
    }
    void Invoke(Args... args) const {
        std::vector<Listener> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = listeners_;
        }
        for (auto& l : snapshot) l.handler(args...);
    }

  private:
    struct Listener {
        Id id;
        std::string label;
        Handler handler;
    };
    mutable std::mutex mutex_;
    std::vector<Listener> listeners_;
    Id lastId_ = 0;
};

}  // namespace pt
