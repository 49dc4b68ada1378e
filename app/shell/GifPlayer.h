// GifPlayer: plays a looped frame animation on the raw image of its own object,
// the frame chosen from game time so it keeps pace at any frame rate.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Widgets.h"

class GifPlayer : public pt::Component {
    PT_COMPONENT(GifPlayer)
  public:
    // Start hook: finds the raw image on this object.
    void Start() override;
    // Every frame: shows the frame due at the current game time.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

    std::vector<pt::SpritePtr> frames = std::vector<pt::SpritePtr>(12);  // the scene fills them
    pt::RawImage* img = nullptr;
    int framesPerSecond = 10;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(GifPlayer, img), PT_FIELD(GifPlayer, framesPerSecond)};
    }
};

namespace ptable {
// Index of the frame shown at `gameTime` seconds; float arithmetic as the
// animation runs it. `frameCount` must be positive.
int GifFrameIndex(float gameTime, int framesPerSecond, int frameCount);
}  // namespace ptable
