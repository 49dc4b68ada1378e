// Layout of an interface object inside its parent's rectangle: anchors (0..1
// of the parent), pivot, anchored position and size, in canvas units. The
// layout pass writes the resulting screen rectangle into `screenRect`.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pt {

class RectTransform : public Component {
    PT_COMPONENT(RectTransform)
  public:
    // Canvas units, y up as in most UI systems: anchors (0,0) bottom left, (1,1) top right.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Fills the parent: anchors 0..1, no offsets.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
    // Fixed size at an anchor point of the parent.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint = {0.5f, 0.5f}) {
        anchorMin = anchorMax = anchor;
        anchoredPosition = position;
        sizeDelta = size;
        pivot = pivotPoint;
    }

    Rect screenRect;  // written by the layout pass each frame
    float scale = 1;  // canvas units to pixels, written by the layout pass

    void Describe(nlohmann::json& out) const override;
};

}  // namespace pt
