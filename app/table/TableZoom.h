// TableZoom: the table on an upright phone can be pinched up to `maxZoom`
// and panned with one finger; a double tap on a free place resets it. Taps on
// cells still open them: the table's buttons become a pan or a pinch only once
// a finger travels or a second one comes down (pt::GestureSurface). The rows'
// layout reads ZoomedArea, so cells are laid out, drawn and hit where they
// show; the table's RectMask keeps them within the table's place.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <tuple>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

class TableZoom : public pt::GestureSurface {
    PT_COMPONENT(TableZoom)
  public:
    void OnSurfaceGesture(const pt::GestureEvent& g) override;
    void OnSurfaceTap(pt::Vec2 position) override;
    void Reveal(const pt::Object& child) override;
    void Describe(nlohmann::json& out) const override;

    // Where the content of `area` (window pixels) lies at the current zoom and pan.
    pt::Rect ZoomedArea(const pt::Rect& area) const;
    // Back to the whole table.
    void ResetZoom();
    float Zoom() const { return zoom_; }

    float maxZoom = 3;
    float doubleTapSeconds = 0.4f;
    float doubleTapDistance = 40;  // window pixels

  private:
    void Clamp();
    pt::Rect Area() const;
    float zoom_ = 1;
    // Top left corner of the content from the area's, in shares of the area's size.
    pt::Vec2 offset_{};
    double lastTapTime_ = -1;
    pt::Vec2 lastTapAt_{};

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(TableZoom, maxZoom), PT_FIELD(TableZoom, slop)};
    }
};

namespace ptable {

// Zoom and pan as plain arithmetic, so the edges are tested without a scene.
// `offset` is the content's top left from the area's, in shares of the
// area's size; `zoom` at least 1. Pinching by `factor` about `focus` (a share
// of the area) keeps the content under the focus where it is.
struct ZoomView {
    float zoom = 1;
    pt::Vec2 offset{};
    void Pinch(float factor, pt::Vec2 focus, float maxZoom);
    void Pan(pt::Vec2 shares);
    // Keeps the content covering the area: no gap past any edge.
    void Clamp();
};

}  // namespace ptable
