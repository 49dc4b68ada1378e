#include "app/shell/ShowHide.h"

#include <nlohmann/json.hpp>

#include "platform/core/Describe.h"

void ShowHide::ShowHideTarg() {
    pt::Object& target = pt::Ref(targ, "targ");
    // Visibility in the scene decides, not the target's own flag.
    target.SetActive(!target.ActiveInHierarchy());
}

void ShowHide::Describe(nlohmann::json& out) const {
    out["targ"] = pt::RefJson(targ);
}
