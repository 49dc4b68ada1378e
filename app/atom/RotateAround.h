// RotateAround: keeps its object turning every frame. It can spin the object
// about its own up direction and carry it around a target about the world's
// vertical axis, both at OrbitSpeed degrees per second of game time.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

class RotateAround : public pt::Component {
    PT_COMPONENT(RotateAround)
  public:
    // Start hook: nothing to prepare; the motion lives in the transform.
    void Start() override {}
    // Every frame: the spin first, then the orbit, each scaled by the frame time.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

    float OrbitSpeed = 10;  // degrees per second, both motions; negative turns back
    bool rotateAroundMySelf = false;
    bool rotateAroundOther = true;
    pt::Object* RotationTarg = nullptr;  // centre of the orbit; needed while orbiting

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{
            PT_FIELD(RotateAround, OrbitSpeed), PT_FIELD(RotateAround, rotateAroundMySelf),
            PT_FIELD(RotateAround, rotateAroundOther), PT_FIELD(RotateAround, RotationTarg)};
    }
};
