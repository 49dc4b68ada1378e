#include "app/shell/ShowHide.h"

#include <nlohmann/json.hpp>

#include "platform/core/Fields.h"

void ShowHide::ShowHideTarg() {
    pt::Object& target = pt::Use(*this, &ShowHide::targ);
    // Visibility in the scene decides, not the target's own flag.
    target.SetActive(!target.ActiveInHierarchy());
}

void ShowHide::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}
