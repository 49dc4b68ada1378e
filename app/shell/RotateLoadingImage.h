// RotateLoadingImage: spins a loading image clockwise, one degree a frame.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class RotateLoadingImage : public pt::Component {
    PT_COMPONENT(RotateLoadingImage)
  public:
    void Start() override {}
    // Every frame: one degree further, tied to the frame rate on purpose, so a
    // stalled frame shows as a stalled spinner.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

    int rotationDigree = 0;  // degrees about z; keeps decreasing

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(RotateLoadingImage, rotationDigree)};
    }
};
