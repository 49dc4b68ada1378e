// ShowHide: a button's show/hide switch for one object.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

class ShowHide : public pt::Component {
    PT_COMPONENT(ShowHide)
  public:
    void Start() override {}
    void Describe(nlohmann::json& out) const override;

    // Bound to a button in the scene. Hides `targ` when it is visible in the scene,
    // shows it otherwise; a target under a hidden parent is therefore switched on.
    void ShowHideTarg();

    pt::Object* targ = nullptr;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(ShowHide, targ)}; }
};
