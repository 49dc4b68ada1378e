/*
 * Keeps the table's zoom and pan, and works out where its content lies. Gestures arrive in window
 * pixels, are turned into shares of the area and applied by ZoomView, whose Clamp keeps the
 * content covering the area.
 */
#include "app/table/TableZoom.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/Interface.h"

namespace ptable {

void ZoomView::Clamp() {
    // Zoom comes first: below 1, the lower bound 1 - zoom would exceed 0 and std::clamp would be
    // undefined. At zoom 2 the offset may run from -1 to 0.
    zoom = std::max(zoom, 1.0f);
    offset.x = std::clamp(offset.x, 1 - zoom, 0.0f);
    offset.y = std::clamp(offset.y, 1 - zoom, 0.0f);
}

void ZoomView::Pinch(float factor, pt::Vec2 focus, float maxZoom) {
    // Written this way round, the test also turns away NaN.
    if (!(factor > 0)) return;
    const float next = std::clamp(zoom * factor, 1.0f, std::max(maxZoom, 1.0f));
    // The content point under the focus, in shares of the content.
    const pt::Vec2 under = (focus - offset) * (1 / zoom);
    // The point under the focus had to be taken with the old zoom. Doubling from zoom 1 about 0.5
    // gives offset 0.5 - 0.5 * 2 = -0.5.
    zoom = next;
    offset = focus - under * zoom;
    Clamp();
}

void ZoomView::Pan(pt::Vec2 shares) {
    offset = offset + shares;
    Clamp();
}

}  // namespace ptable

pt::Rect TableZoom::Area() const {
    return pt::InterfaceRect(GetObject());
}

pt::Rect TableZoom::ZoomedArea(const pt::Rect& area) const {
    return {area.x + offset_.x * area.w, area.y + offset_.y * area.h, area.w * zoom_,
            area.h * zoom_};
}

void TableZoom::Clamp() {
    ptable::ZoomView v{zoom_, offset_};
    v.Clamp();
    zoom_ = v.zoom;
    offset_ = v.offset;
}

void TableZoom::ResetZoom() {
    zoom_ = 1;
    offset_ = {};
}

void TableZoom::OnSurfaceGesture(const pt::GestureEvent& g) {
    const pt::Rect area = Area();
    // An area without size would mean dividing by zero below.
    if (area.w <= 0 || area.h <= 0) return;
    ptable::ZoomView v{zoom_, offset_};
    if (g.kind == pt::GestureKind::Pinch)
        v.Pinch(g.factor, {(g.position.x - area.x) / area.w, (g.position.y - area.y) / area.h},
                maxZoom);
    else if (g.kind == pt::GestureKind::Drag)
        v.Pan({g.delta.x / area.w, g.delta.y / area.h});
    zoom_ = v.zoom;
    offset_ = v.offset;
}

void TableZoom::OnSurfaceTap(pt::Vec2 position) {
    const double now = pt::Engine::Current().Time();
    const bool second = lastTapTime_ >= 0 && now - lastTapTime_ <= doubleTapSeconds &&
                        (position - lastTapAt_).Length() <= doubleTapDistance;
    if (second) {
        ResetZoom();
        // Forgets the pair, so a third quick tap starts a new one.
        lastTapTime_ = -1;
        return;
    }
    lastTapTime_ = now;
    lastTapAt_ = position;
}

void TableZoom::Reveal(const pt::Object& child) {
    const pt::Rect area = Area();
    const pt::Rect r = pt::InterfaceRect(child);
    if (area.w <= 0 || area.h <= 0) return;
    // Moves the child's middle to the area's, as far as the edges allow.
    const pt::Vec2 shift = area.Center() - r.Center();
    offset_ = offset_ + pt::Vec2{shift.x / area.w, shift.y / area.h};
    // At zoom 1 this puts the offset back to 0, so Reveal moves nothing.
    Clamp();
}

void TableZoom::Describe(nlohmann::json& out) const {
    out["zoom"] = zoom_;
    out["offset"] = {offset_.x, offset_.y};
    pt::WriteFields(*this, out);
}
