// Placement decided during the layout pass. A scene builds its interface
// once, but some of where things go is only known on screen: whether the
// window is wider than high, how big a parent turned out, which side a text
// reads from. A LayoutController on an object is asked, while the layout pass
// reaches that object, to set its RectTransform (and those of its children)
// from what the pass knows, so the frame is drawn and hit-tested with the
// result at once, without a frame of lag.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace pt {

// What the layout pass knows when it reaches an object.
struct LayoutContext {
    Rect parent;      // the parent's rectangle, window pixels
    Rect screen;      // the canvas's, that is the whole window
    float scale = 1;  // canvas units to pixels
    bool Portrait() const { return screen.h > screen.w; }
};

class LayoutController : public Component {
  public:
    // Before the object's own rectangle is worked out from `own`.
    virtual void PlaceSelf(RectTransform& /*own*/, const LayoutContext& /*context*/) {}
    // After it (`rect`, which is also `context.parent` here), before the
    // children are laid out: may change the children's RectTransforms.
    virtual void PlaceChildren(Object& /*self*/, const Rect& /*rect*/,
                               const LayoutContext& /*context*/) {}
};

// The values of a RectTransform that say where it goes.
struct RectPlacement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    static RectPlacement Of(const RectTransform& rt);
    // Fixed size at an anchor point, as RectTransform::Place.
    static RectPlacement At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
    void ApplyTo(RectTransform& rt) const;
    // The same placement seen in a mirror: left and right swap.
    RectPlacement Mirrored() const;
    void Describe(nlohmann::json& out) const;
};

// One placement on screens wider than high (and square ones), another on
// taller ones.
class OrientationPlacement : public LayoutController {
    PT_COMPONENT(OrientationPlacement)
  public:
    RectPlacement landscape;
    RectPlacement portrait;
    void PlaceSelf(RectTransform& own, const LayoutContext& context) override;
    void Describe(nlohmann::json& out) const override;
};

// Keeps an object on the side a text reads from: as placed for left-to-right
// reading while `text` is aligned left or centre, mirrored while it is
// aligned right (as the interface aligns Arabic). `text` may be the object's
// own. Without a text the placement stays as given. A clone keeps pointing at
// the original's text.
class ReadingSidePlacement : public LayoutController {
    PT_COMPONENT(ReadingSidePlacement)
  public:
    const Text* text = nullptr;
    RectPlacement leftToRight;
    void PlaceSelf(RectTransform& own, const LayoutContext& context) override;
    void Describe(nlohmann::json& out) const override;
};

bool IsRightAligned(TextAnchor a);

// Adds the component to `o` with its placements taken from o's RectTransform
// as it stands (both orientations alike, until the caller changes one).
OrientationPlacement& PlaceByOrientation(Object& o);
ReadingSidePlacement& FollowReadingSide(Object& o, const Text* text);

}  // namespace pt
