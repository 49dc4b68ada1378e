#include "app/atom/RotateAround.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace {
constexpr pt::Vec3 kWorldUp{0, 1, 0};
}  // namespace

void RotateAround::Update() {
    // Scaling by the previous frame's length keeps the turn rate the same at any frame rate.
    const float step = OrbitSpeed * pt::Time::deltaTime();
    pt::Transform& t = GetTransform();

    if (rotateAroundMySelf) {
        // The world-space up vector is used as the angle triple about the object's own
        // axes: a clean spin about its own y axis while the object stands upright.
        const pt::Vec3 angles = t.Up() * step;
        t.localRotation = (t.localRotation * pt::Quat::Euler(angles)).Normalized();
    }
    if (rotateAroundOther) {
        // The centre is read every frame, so the orbit follows a moving target.
        const pt::Vec3 centre = pt::Use(*this, &RotateAround::RotationTarg).transform.Position();
        t.RotateAround(centre, kWorldUp, step);
    }
}

void RotateAround::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}
