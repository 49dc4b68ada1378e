/*
 * Holds the five placing fields of a RectTransform as a value that controllers write back during
 * layout. The two functions at the end copy the object's current placement, so position its
 * RectTransform before calling them. After that each PlaceSelf overwrites all five fields, so
 * later changes belong in the stored placement; made on the RectTransform, they are lost at the
 * next pass.
 */
#include "platform/ui/Placement.h"

#include <nlohmann/json.hpp>

#include "platform/core/Describe.h"
#include "platform/core/Object.h"

namespace pt {

namespace {
nlohmann::json VecJson(Vec2 v) {
    return nlohmann::json::array({v.x, v.y});
}
}  // namespace

RectPlacement RectPlacement::Of(const RectTransform& rt) {
    return {rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta};
}

// With both anchors equal the anchored span is zero, so `size` alone sets the size, whatever the
// parent's.
RectPlacement RectPlacement::At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint) {
    return {anchor, anchor, pivotPoint, position, size};
}

void RectPlacement::ApplyTo(RectTransform& rt) const {
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = anchoredPosition;
    rt.sizeDelta = sizeDelta;
}

// Min and max trade places so that min stays the smaller: anchors 0 to 0.25 become 0.75 to 1,
// pivot 0 becomes 1, position 20 becomes -20.
RectPlacement RectPlacement::Mirrored() const {
    RectPlacement m = *this;
    m.anchorMin.x = 1 - anchorMax.x;
    m.anchorMax.x = 1 - anchorMin.x;
    m.pivot.x = 1 - pivot.x;
    m.anchoredPosition.x = -anchoredPosition.x;
    return m;
}

void RectPlacement::Describe(nlohmann::json& out) const {
    out["anchorMin"] = VecJson(anchorMin);
    out["anchorMax"] = VecJson(anchorMax);
    out["pivot"] = VecJson(pivot);
    out["anchoredPosition"] = VecJson(anchoredPosition);
    out["sizeDelta"] = VecJson(sizeDelta);
}

bool IsRightAligned(TextAnchor a) {
    return a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight ||
           a == TextAnchor::LowerRight;
}

void OrientationPlacement::PlaceSelf(RectTransform& own, const LayoutContext& context) {
    (context.Portrait() ? portrait : landscape).ApplyTo(own);
}

void OrientationPlacement::Describe(nlohmann::json& out) const {
    landscape.Describe(out["landscape"]);
    portrait.Describe(out["portrait"]);
}

void ReadingSidePlacement::PlaceSelf(RectTransform& own, const LayoutContext&) {
    // Mirrors the stored placement, not `own`, so repeated passes do not flip it back and forth.
    bool mirrored = text && IsRightAligned(text->alignment);
    (mirrored ? leftToRight.Mirrored() : leftToRight).ApplyTo(own);
}

void ReadingSidePlacement::Describe(nlohmann::json& out) const {
    out["text"] = RefJson(text);
    leftToRight.Describe(out["leftToRight"]);
}

OrientationPlacement& PlaceByOrientation(Object& o) {
    const RectPlacement now = RectPlacement::Of(o.Require<RectTransform>());
    auto* p = o.AddComponent<OrientationPlacement>();
    p->landscape = p->portrait = now;
    return *p;
}

ReadingSidePlacement& FollowReadingSide(Object& o, const Text* text) {
    auto* p = o.AddComponent<ReadingSidePlacement>();
    p->text = text;
    p->leftToRight = RectPlacement::Of(o.Require<RectTransform>());
    return *p;
}

}  // namespace pt
