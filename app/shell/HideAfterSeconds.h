// HideAfterSeconds: a notice that takes itself away. Each time its object is
// shown it hides it again once `seconds` of game time have passed, so a
// message never stays on screen when nothing else dismisses it.
#pragma once

#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class HideAfterSeconds : public pt::Component {
    PT_COMPONENT(HideAfterSeconds)
  public:
    // Runs every frame while shown: counts the time since it was last shown.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

    float seconds = 3;

  private:
    double shownSince_ = -1;
    long long lastFrame_ = -2;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(HideAfterSeconds, seconds)}; }
};
