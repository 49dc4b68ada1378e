/*
 * Builds the interface pieces the scenes share: stretched or fixed-size objects, button pictures
 * and the keyboard's focus ring. Each object is created as a child of the parent passed in and
 * handed back as a plain pointer for the caller to add its widgets to. The ring is two nested
 * bands of four plain strips, which stretch with its rectangle and so fit a control of any size.
 */
#include "content/scenes/SceneKit.h"

#include "app/shell/KeyboardFocus.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

pt::Object* AddUiObject(pt::Object* parent, const std::string& name) {
    pt::Object* o = parent->AddChild(name);
    o->AddComponent<pt::RectTransform>()->Stretch();
    return o;
}

pt::Object* Placed(pt::Object* parent, const std::string& name, pt::Vec2 anchor, pt::Vec2 position,
                   pt::Vec2 size, pt::Vec2 pivot) {
    pt::Object* o = parent->AddChild(name);
    o->AddComponent<pt::RectTransform>()->Place(anchor, position, size, pivot);
    return o;
}

pt::Object* PlacedFromTopLeft(pt::Object* parent, const std::string& name, pt::Vec2 topLeft,
                              pt::Vec2 size) {
    // Positions count y upwards, so the sign flips: a topLeft of {10, 20} becomes {10, -20}, 20
    // units below the parent's top edge.
    return Placed(parent, name, {0, 1}, {topLeft.x, -topLeft.y}, size, {0, 1});
}

pt::SpritePtr ButtonPicture(const std::string& name, const std::string& glyph, pt::Color plate,
                            float size, float cornerRadius) {
    // The fraction is cut before scaling: 60 gives 120 pixels, and 30.5 gives 60, not 61.
    const int px = static_cast<int>(size) * kPictureScale;
    return pt::Sprite::FromText(name, glyph, pt::Color::White(), plate, px, px, cornerRadius);
}

namespace {

// One band of four strips along the edges, `inset` canvas units in from them.
void Band(pt::Object* ring, const char* name, float inset, pt::Color color) {
    pt::Object* band = ring->AddChild(name);
    auto* rt = band->AddComponent<pt::RectTransform>();
    rt->Stretch();
    // Twice the inset, as it comes off both sides: 3 makes the band 6 units smaller each way.
    rt->sizeDelta = {-2 * inset, -2 * inset};
    struct Edge {
        const char* name;
        pt::Vec2 anchorMin, anchorMax, pivot, size;
    };
    const float b = kFocusRingBand;
    // A size of 0 runs the strip the full length of its edge; the pivot on that edge makes its
    // thickness grow inwards.
    const Edge edges[] = {
        {"Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, b}},
        {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, b}},
        {"Left", {0, 0}, {0, 1}, {0, 0.5f}, {b, 0}},
        {"Right", {1, 0}, {1, 1}, {1, 0.5f}, {b, 0}},
    };
    for (const Edge& e : edges) {
        pt::Object* strip = band->AddChild(e.name);
        auto* srt = strip->AddComponent<pt::RectTransform>();
        srt->anchorMin = e.anchorMin;
        srt->anchorMax = e.anchorMax;
        srt->pivot = e.pivot;
        srt->sizeDelta = e.size;
        auto* image = strip->AddComponent<pt::Image>();
        image->color = color;
        // The strips lie over other controls and must not take their presses.
        image->raycastTarget = false;
    }
}

}  // namespace

// Call this after the canvas has its other children, or later ones are drawn over the ring.
pt::Object* AddFocusRing(pt::Object* canvas) {
    pt::Object* ring = canvas->AddChild("FocusRing");
    ring->AddComponent<pt::RectTransform>();
    ring->AddComponent<FocusRingPlacement>();
    // Light outside, dark inside: one of the two stands out on any colour.
    Band(ring, "Outer", 0, kFocusRingLight);
    // Inset by one band's width, so it starts where the outer band ends.
    Band(ring, "Inner", kFocusRingBand, kFocusRingDark);
    ring->SetActive(false);
    return ring;
}

}  // namespace ptable
