/*
 * Writes the state of cameras and meshes as JSON.
 */
#include "platform/render/Scene3D.h"

#include <nlohmann/json.hpp>

#include "platform/core/Fields.h"

namespace pt {

void Camera::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}

void MeshRenderer::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    // Fields() lists only the radius, so shape and colour are added by hand.
    out["shape"] = shape == Shape::Sphere ? "Sphere" : "Torus";
    out["color"] = {color.r, color.g, color.b, color.a};
}

}  // namespace pt
