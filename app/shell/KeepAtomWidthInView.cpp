/*
 * Raises the camera's vertical field of view when the canvas is too narrow for the wanted width.
 * Each Update starts from the component's own base angle, not the camera's current one, so the
 * view narrows again when the screen widens.
 */
#include "app/shell/KeepAtomWidthInView.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/render/Scene3D.h"

namespace ptable {

float FieldOfViewKeepingWidth(float fieldOfView, float halfWidthTan, pt::Vec2 screen) {
    // On a 400 by 800 screen with a tangent of 0.4 this is 2 * atan(0.8), about 77 degrees, which
    // wins over a base of 60.
    const float needed = 2 * std::atan(halfWidthTan * screen.y / screen.x) * pt::kRadToDeg;
    return std::max(fieldOfView, needed);
}

void KeepAtomWidthInView::Update() {
    auto& camera = GetObject().Require<pt::Camera>();
    const pt::Rect screen = pt::Use(*this, &KeepAtomWidthInView::canvas).screenRect;
    // Without a measured size the camera keeps its view, and the division by the width is never
    // reached with zero.
    if (screen.w <= 0 || screen.h <= 0) return;
    camera.fieldOfView = FieldOfViewKeepingWidth(fieldOfView, halfWidthTan, {screen.w, screen.h});
}

void KeepAtomWidthInView::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}

}  // namespace ptable
