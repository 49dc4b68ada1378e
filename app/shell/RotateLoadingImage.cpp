/*
 * Keeps its own degree counter and sets the whole rotation from it, with x and y at zero.
 */
#include "app/shell/RotateLoadingImage.h"

#include <nlohmann/json.hpp>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"

void RotateLoadingImage::Update() {
    --rotationDigree;
    GetTransform().SetEulerAngles({0, 0, static_cast<float>(rotationDigree)});
}

void RotateLoadingImage::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}
