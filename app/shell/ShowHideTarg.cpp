#include "app/shell/ShowHideTarg.h"

#include <nlohmann/json.hpp>

#include "platform/core/Describe.h"

void ShowHideTarg::HideShowTarg() {
    pt::Object& male = pt::Ref(TargetObjectMale, "TargetObjectMale");
    male.SetActive(!male.ActiveSelf());
    pt::Object& female = pt::Ref(TargetObjectFemale, "TargetObjectFemale");
    female.SetActive(!female.ActiveSelf());
}

void ShowHideTarg::HideTarg() {
    pt::Ref(TargetObjectMale, "TargetObjectMale").SetActive(false);
    pt::Ref(TargetObjectFemale, "TargetObjectFemale").SetActive(false);
}

void ShowHideTarg::ShowTarg() {
    pt::Ref(TargetObjectMale, "TargetObjectMale").SetActive(true);
    pt::Ref(TargetObjectFemale, "TargetObjectFemale").SetActive(true);
}

void ShowHideTarg::Describe(nlohmann::json& out) const {
    out["TargetObjectMale"] = pt::RefJson(TargetObjectMale);
    out["TargetObjectFemale"] = pt::RefJson(TargetObjectFemale);
}
