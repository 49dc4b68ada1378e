// Widens the camera's view on screens narrower than the reference, so the
// menu's atom keeps its whole width in view (the field of view is vertical:
// on an upright phone the outer orbit would leave the screen at both sides).
#pragma once

#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/Widgets.h"

namespace ptable {

// The vertical field of view, in degrees, that shows at least `halfWidthTan`
// (the tangent of half the horizontal view) on a screen of this size, and
// never less than `fieldOfView`.
float FieldOfViewKeepingWidth(float fieldOfView, float halfWidthTan, pt::Vec2 screen);

class KeepAtomWidthInView : public pt::Component {
    PT_COMPONENT(KeepAtomWidthInView)
  public:
    const pt::Canvas* canvas = nullptr;
    float fieldOfView = 60;     // on the reference screen and wider ones
    float halfWidthTan = 0.4f;  // tangent of half the horizontal view, at least

    // Every frame, after the layout pass has measured the screen.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(KeepAtomWidthInView, canvas),
                          PT_FIELD(KeepAtomWidthInView, fieldOfView),
                          PT_FIELD(KeepAtomWidthInView, halfWidthTan)};
    }
};

}  // namespace ptable
