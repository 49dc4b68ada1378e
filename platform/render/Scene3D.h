// The 3D part of a scene: a camera and shaded meshes. The renderer draws
// them under the interface, farthest first.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace pt {

// Perspective camera at its object's transform, looking along its forward axis (+z).
class Camera : public Component {
    PT_COMPONENT(Camera)
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 100;
    Color background{0.06f, 0.08f, 0.14f, 1};
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(Camera, fieldOfView)}; }
};

// A sphere or torus in the object's local space, lit by one soft light.
// A sphere is centred on the object. A torus lies in the local XY plane
// around the local z axis, so with no rotation it faces a camera looking
// along +z as a full circle; points on its ring are (r cos a, r sin a, 0).
// The drawing picks the tessellation from the size on screen: `segments`
// caps a sphere's and is the least a torus gets.
class MeshRenderer : public Component {
    PT_COMPONENT(MeshRenderer)
  public:
    enum class Shape { Sphere, Torus };
    Shape shape = Shape::Sphere;
    Color color = Color::White();
    float radius = 0.5f;       // sphere radius, or torus ring radius
    float tubeRadius = 0.02f;  // torus only
    int segments = 16;         // tessellation along the main direction
    bool emissive = false;     // drawn unlit (glow)
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(MeshRenderer, radius)}; }
};

}  // namespace pt
