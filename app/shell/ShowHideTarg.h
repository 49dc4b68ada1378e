// ShowHideTarg: show/hide operations for a pair of objects, bound to buttons.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

class ShowHideTarg : public pt::Component {
    PT_COMPONENT(ShowHideTarg)
  public:
    void Start() override {}
    void Describe(nlohmann::json& out) const override;

    // Flips each target's own shown flag, Male first; parents are not considered.
    void HideShowTarg();
    void HideTarg();
    void ShowTarg();

    pt::Object* TargetObjectMale = nullptr;
    pt::Object* TargetObjectFemale = nullptr;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(ShowHideTarg, TargetObjectMale),
                          PT_FIELD(ShowHideTarg, TargetObjectFemale)};
    }
};
