#include "platform/render/Scene3D.h"

#include <nlohmann/json.hpp>

namespace pt {

void Camera::Describe(nlohmann::json& out) const {
    out["fieldOfView"] = fieldOfView;
}

void MeshRenderer::Describe(nlohmann::json& out) const {
    out["shape"] = shape == Shape::Sphere ? "Sphere" : "Torus";
    out["color"] = {color.r, color.g, color.b, color.a};
    out["radius"] = radius;
}

}  // namespace pt
