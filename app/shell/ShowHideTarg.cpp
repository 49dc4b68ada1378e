/*
 * Switches two objects by their own active flags: hiding and showing set both alike, while the
 * flip treats each one separately.
 */
#include "app/shell/ShowHideTarg.h"

#include <nlohmann/json.hpp>

#include "platform/core/Fields.h"

void ShowHideTarg::HideShowTarg() {
    pt::Object& male = pt::Use(*this, &ShowHideTarg::TargetObjectMale);
    // Each flag is inverted on its own, so a pair with one shown and one hidden swaps roles.
    male.SetActive(!male.ActiveSelf());
    pt::Object& female = pt::Use(*this, &ShowHideTarg::TargetObjectFemale);
    female.SetActive(!female.ActiveSelf());
}

void ShowHideTarg::HideTarg() {
    pt::Use(*this, &ShowHideTarg::TargetObjectMale).SetActive(false);
    pt::Use(*this, &ShowHideTarg::TargetObjectFemale).SetActive(false);
}

void ShowHideTarg::ShowTarg() {
    pt::Use(*this, &ShowHideTarg::TargetObjectMale).SetActive(true);
    pt::Use(*this, &ShowHideTarg::TargetObjectFemale).SetActive(true);
}

void ShowHideTarg::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}
