// AtomViewFraming: keeps the atom model framed in the part of the window that
// the controls leave free, whatever the window's shape. In a wide window that
// room lies between the button column and the info panel; in a tall one the
// model gets more room below the panel; whichever shows the full model larger
// is used. The count key takes the left of the room at a fixed size on
// screen; the camera keeps its downward view and its lens and only moves:
// back far enough that the model fills the rest of the room less a margin,
// and across so it sits in the middle there.
//
// The model's outline is that of the element's outermost shown ring, so a
// small atom is seen closer up, though never more than `maxZoom` times closer
// than a full one, so that the shells of different elements still compare.
// The work is redone only when the window, the interface scale or the
// outermost shown ring changes, so gestures on the model (which move the
// container, never the camera) and the reset keep their meaning.
#pragma once

#include <array>
#include <optional>
#include <tuple>
#include <vector>

#include "app/atom/AtomModel.h"
#include "app/shell/ScreenPlan.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ptable {

// A camera placement and what it shows: window pixels, y down.
struct FramingView {
    pt::Vec3 eye;
    pt::Quat look;
    float distance = 0;  // from the eye to the aim along the view
    float focal = 1;     // pixels per unit at unit distance
    pt::Vec2 screen;
    pt::Vec2 ToScreen(pt::Vec3 world) const;
    // The world point at `distance` that shows at window pixel `p`.
    pt::Vec3 FromScreen(pt::Vec2 p) const;
};

// Where points land on screen; not valid when one is behind the camera.
struct ScreenBounds {
    bool valid = false;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    float Width() const { return maxX - minX; }
    float Height() const { return maxY - minY; }
};

// `outline` is relative to `aim`.
ScreenBounds ProjectOutline(const std::vector<pt::Vec3>& outline, pt::Vec3 aim,
                            const FramingView& view);

// The view that looks down on `aim` at `elevation` degrees and fits
// `outline` into `room` less `margin` (a share of the room) all round, from
// no nearer than `nearest`; none when the room is empty or the outline
// cannot be placed in front of the camera.
std::optional<FramingView> FitOutline(const std::vector<pt::Vec3>& outline, pt::Vec3 aim,
                                      float elevation, const pt::Rect& room, float margin,
                                      float focal, pt::Vec2 screen, float nearest);

// The model's two candidate rooms in window pixels, for a window `screen`
// pixels large at interface scale `scale`: beside the info panel, and below
// it. Both include the count key's strip at their left.
std::array<pt::Rect, 2> ModelRooms(pt::Vec2 screen, float scale, const ScreenPlan& plan);

class AtomViewFraming : public pt::Component {
    PT_COMPONENT(AtomViewFraming)
  public:
    pt::Object* canvas = nullptr;    // UICanvas: its last layout gives the window and scale
    std::vector<pt::Object*> rings;  // n1 to n7, innermost first
    pt::Object* counts = nullptr;    // the 3D count key
    pt::Vec3 aim;                    // the model's centre in its default place
    float elevation = kCameraElevationDegrees;  // degrees the sight of the model looks down
    float maxZoom = 1.6f;
    float margin = 0.03f;  // share of the model's room left empty round it

    // Every frame, after the layout pass: reframes when the window, the
    // scale or the outermost shown ring changed.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

  private:
    // Ring k (1 to 7) with its electrons: how far it reaches from the centre.
    float Reach(int k) const;
    void Frame(pt::Vec2 screen, float scale);
    void PlaceCounts(const FramingView& view, float unit);

    pt::Vec2 framedScreen_{};
    float framedScale_ = 0;
    int framedRing_ = -1;
    pt::Rect room_{};
    float zoom_ = 1;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(AtomViewFraming, elevation)}; }
};

}  // namespace ptable
