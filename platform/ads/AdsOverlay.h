// The SDK's own drawing surface: a top-level object "AdsOverlay" with a
// canvas drawn over every other, which the SDK puts into the scene it is used
// in. Loaded banners and shown full-screen adverts appear under it as house
// adverts; the close button of a full-screen advert closes it.
//
// Main thread only. The workers reach it through the main-thread dispatcher.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace pt {

class Ad;
class Object;

class AdsOverlay : public Component {
    PT_COMPONENT(AdsOverlay)
  public:
    AdsOverlay() = default;
    AdsOverlay(const AdsOverlay&) = delete;  // one per scene, made by the SDK
    ~AdsOverlay() override;

    // First frame: starts the clock task.
    void Start() override;
    // Every frame: restarts the clock task if hiding the overlay ended it.
    void Update() override;
    // Brings the adverts on screen up to date with `ads`' states: a loaded
    // banner draws at its position and size, a showing interstitial or
    // rewarded advert covers the screen.
    void Sync(const std::vector<std::shared_ptr<Ad>>& ads);
    void Describe(nlohmann::json& out) const override;

    // What the house adverts say.
    static constexpr const char* kHouseTitle = "Periodic Table Pro";
    static constexpr const char* kHouseTagline = "All 118 elements, offline, with no adverts";

  private:
    // At the end of every frame, after drawing: advances the SDK's simulated
    // clock and hands due work to the workers.
    Task Clock();
    Object* MakeBanner(const std::shared_ptr<Ad>& ad);
    Object* MakeFullScreen(const std::shared_ptr<Ad>& ad);

    std::map<std::uint64_t, Object*> shown_;  // advert serial -> its object
    std::vector<std::weak_ptr<Ad>> known_;    // for the dump
    long long lastTick_ = -1;                 // frame of the clock's last tick
};

}  // namespace pt
