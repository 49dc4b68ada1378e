// ShowHideTarg: show/hide operations for a pair of objects, bound to buttons.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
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
};
