// Layout and hit-testing of the screen-space canvases.
#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Placement.h"
#include "platform/ui/Widgets.h"

namespace pt {

namespace {

// Scale from the reference resolution, blended between matching the width
// and matching the height in log space, so halfway means the geometric mean.
float CanvasScale(const Canvas& c, Vec2 screen) {
    if (c.referenceResolution.x <= 0 || c.referenceResolution.y <= 0) return 1;
    float w = std::max(screen.x, 1.0f), h = std::max(screen.y, 1.0f);
    float lw = std::log2(w / c.referenceResolution.x);
    float lh = std::log2(h / c.referenceResolution.y);
    float m = std::clamp(c.matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * m);
}

// The rectangle of `rt` inside the parent's pixel rectangle `p`. Anchors,
// pivot and offsets are in canvas units with y up; the result is in window
// pixels with y down.
Rect Anchored(const RectTransform& rt, const Rect& p, float s) {
    float pw = p.w / s, ph = p.h / s;
    float minX = rt.anchorMin.x * pw, maxX = rt.anchorMax.x * pw;
    float minY = rt.anchorMin.y * ph, maxY = rt.anchorMax.y * ph;
    float w = std::max(0.0f, maxX - minX + rt.sizeDelta.x);
    float h = std::max(0.0f, maxY - minY + rt.sizeDelta.y);
    float pivotX = minX + (maxX - minX) * rt.pivot.x + rt.anchoredPosition.x;
    float pivotY = minY + (maxY - minY) * rt.pivot.y + rt.anchoredPosition.y;
    float left = pivotX - w * rt.pivot.x;
    float bottom = pivotY - h * rt.pivot.y;
    return {p.x + left * s, p.y + p.h - (bottom + h) * s, w * s, h * s};
}

Rect OwnRect(const Object& child, const Rect& parent, float s) {
    if (auto* rt = child.GetComponent<RectTransform>()) return Anchored(*rt, parent, s);
    return parent;
}

// What a pass asks of an object's components, found in one look at them:
// asking each component what it is costs more than the rest of the layout,
// and the pass asks about each object at three places.
struct LayoutParts {
    static constexpr int kKept = 4;
    RectTransform* rt = nullptr;  // the first one
    int controllers = 0;          // how many; those past kKept are found again
    LayoutController* kept[kKept] = {};

    explicit LayoutParts(const Object& o) {
        for (auto& c : o.Components()) {
            // A RectTransform is no LayoutController.
            if (!rt && (rt = ComponentCast<RectTransform>(c.get()))) continue;
            if (auto* lc = ComponentCast<LayoutController>(c.get())) {
                if (controllers < kKept) kept[controllers] = lc;
                ++controllers;
            }
        }
    }

    // Calls `f` with each enabled controller, in component order.
    template <typename F>
    void ForEachController(const Object& o, F&& f) const {
        if (controllers <= kKept) {
            for (int i = 0; i < controllers; ++i)
                if (kept[i]->enabled) f(*kept[i]);
            return;
        }
        for (auto& c : o.Components())
            if (auto* lc = ComponentCast<LayoutController>(c.get()); lc && lc->enabled) f(*lc);
    }

    Rect Own(const Rect& parent, float s) const { return rt ? Anchored(*rt, parent, s) : parent; }
};

// The parts of the children being laid out at every level of the pass, the
// deepest last; kept between passes so that a pass allocates nothing.
std::vector<LayoutParts>& PartsStack() {
    static thread_local std::vector<LayoutParts> stack;
    return stack;
}

// The controllers of an object set its placement for this pass.
void RunPlaceSelf(Object& o, const LayoutParts& parts, const LayoutContext& context) {
    if (!parts.rt) return;
    parts.ForEachController(o, [&](LayoutController& lc) { lc.PlaceSelf(*parts.rt, context); });
}

// Rectangles of the shown children of a layout group, in child order.
void ArrangeGroup(const LayoutGroup& g, const std::vector<Object*>& kids, const Rect& r, float s,
                  std::vector<Rect>& out) {
    Rect inner{r.x + g.paddingLeft * s, r.y + g.paddingTop * s,
               std::max(0.0f, r.w - (g.paddingLeft + g.paddingRight) * s),
               std::max(0.0f, r.h - (g.paddingTop + g.paddingBottom) * s)};
    size_t n = kids.size();
    if (n == 0) return;
    float gap = g.spacing * s;
    bool horizontal = g.axis == LayoutGroup::Axis::Horizontal;
    float along = horizontal ? inner.w : inner.h;
    float share = std::max(0.0f, (along - gap * static_cast<float>(n - 1)) / static_cast<float>(n));
    float cursor = horizontal ? inner.x : inner.y;
    for (Object* k : kids) {
        Rect c;
        if (g.controlChildSize) {
            c = horizontal ? Rect{cursor, inner.y, share, inner.h}
                           : Rect{inner.x, cursor, inner.w, share};
        } else {
            // Children keep their own size, lined up from the top left.
            Rect own = OwnRect(*k, inner, s);
            c = horizontal ? Rect{cursor, inner.y, own.w, own.h}
                           : Rect{inner.x, cursor, own.w, own.h};
        }
        cursor += (horizontal ? c.w : c.h) + gap;
        out.push_back(c);
    }
}

void LayoutObject(Object& o, const LayoutParts& parts, const Rect& rect, float s,
                  const Rect& screen);

// A slider's Fill runs from its left edge to the value; its Handle is centred
// on the value. Both keep the height their own anchors give them.
void PlaceSliderPart(const Slider& slider, const Object& child, const Rect& sliderRect, Rect& r) {
    float x = sliderRect.x + sliderRect.w * std::clamp(slider.NormalizedValue(), 0.0f, 1.0f);
    if (child.name == "Fill") {
        r.x = sliderRect.x;
        r.w = x - sliderRect.x;
    } else if (child.name == "Handle") {
        r.x = x - r.w * 0.5f;
    }
}

void LayoutChildren(Object& o, const Rect& rect, float s, const Rect& screen) {
    const auto& children = o.Children();
    if (children.empty()) return;
    const LayoutContext context{rect, screen, s};
    // Indices, not references: the levels below add to the stack.
    std::vector<LayoutParts>& stack = PartsStack();
    const size_t base = stack.size();
    for (auto& c : children) {
        stack.emplace_back(*c);
        RunPlaceSelf(*c, stack.back(), context);
    }
    auto* group = o.GetEnabledComponent<LayoutGroup>();
    auto* slider = o.GetEnabledComponent<Slider>();
    std::vector<Object*> shown;
    std::vector<Rect> arranged;
    if (group) {
        for (auto& c : children)
            if (c->ActiveSelf()) shown.push_back(c.get());
        ArrangeGroup(*group, shown, rect, s, arranged);
    }
    size_t next = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        Object& c = *children[i];
        const LayoutParts parts = stack[base + i];
        Rect r = (group && c.ActiveSelf()) ? arranged[next++] : parts.Own(rect, s);
        if (slider) PlaceSliderPart(*slider, c, rect, r);
        LayoutObject(c, parts, r, s, screen);
    }
    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end());
}

void LayoutObject(Object& o, const LayoutParts& parts, const Rect& rect, float s,
                  const Rect& screen) {
    if (parts.rt) {
        parts.rt->screenRect = rect;
        parts.rt->scale = s;
    }
    const LayoutContext context{rect, screen, s};
    parts.ForEachController(o, [&](LayoutController& lc) { lc.PlaceChildren(o, rect, context); });
    LayoutChildren(o, rect, s, screen);
}

Object* HitInside(Object& o, Vec2 point) {
    if (!o.ActiveSelf() || OffToggleOfCheckmark(o)) return nullptr;
    if (o.GetEnabledComponent<RectMask>() && !InterfaceRect(o).Contains(point)) return nullptr;
    const auto& kids = o.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Object* hit = HitInside(**it, point)) return hit;
    for (auto& c : o.Components()) {
        auto* g = ComponentCast<Graphic>(c.get());
        if (g && g->enabled && g->raycastTarget && InterfaceRect(o).Contains(point)) return &o;
    }
    return nullptr;
}

}  // namespace

std::vector<Object*> CanvasesInDrawOrder(const Scene& scene) {
    std::vector<Object*> out;
    for (auto& r : scene.Roots())
        if (r->ActiveSelf() && r->GetEnabledComponent<Canvas>()) out.push_back(r.get());
    std::stable_sort(out.begin(), out.end(), [](Object* a, Object* b) {
        return a->GetEnabledComponent<Canvas>()->sortingOrder <
               b->GetEnabledComponent<Canvas>()->sortingOrder;
    });
    return out;
}

void LayoutInterface(Scene& scene, Vec2 screenSize) {
    for (auto& root : scene.Roots()) {
        auto* canvas = root->GetEnabledComponent<Canvas>();
        if (!canvas) continue;
        // A screen-space canvas covers the window whatever its own anchors say.
        canvas->scale = CanvasScale(*canvas, screenSize);
        canvas->screenRect = {0, 0, screenSize.x, screenSize.y};
        LayoutObject(*root, LayoutParts(*root), canvas->screenRect, canvas->scale,
                     canvas->screenRect);
    }
}

Rect InterfaceRect(const Object& obj) {
    for (const Object* o = &obj; o; o = o->Parent()) {
        if (auto* rt = o->GetComponent<RectTransform>()) return rt->screenRect;
        if (!o->Parent())
            if (auto* c = o->GetComponent<Canvas>()) return c->screenRect;
    }
    return {};
}

float InterfaceScale(const Object& obj) {
    for (const Object* o = &obj; o; o = o->Parent()) {
        if (auto* rt = o->GetComponent<RectTransform>()) return rt->scale;
        if (!o->Parent())
            if (auto* c = o->GetComponent<Canvas>()) return c->scale;
    }
    return 1;
}

const Toggle* OffToggleOfCheckmark(const Object& obj) {
    if (obj.name != "Checkmark") return nullptr;
    for (const Object* p = obj.Parent(); p; p = p->Parent())
        if (auto* t = p->GetEnabledComponent<Toggle>()) return t->IsOn() ? nullptr : t;
    return nullptr;
}

Object* HitTest(Scene& scene, Vec2 point) {
    auto canvases = CanvasesInDrawOrder(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Object* hit = HitInside(**it, point)) return hit;
    return nullptr;
}

Component* ClickableFor(Object* hit) {
    for (Object* o = hit; o; o = o->Parent()) {
        for (auto& c : o->Components()) {
            Component* p = c.get();
            if (!p->enabled) continue;
            if (ComponentCast<Button>(p) || ComponentCast<Toggle>(p) || ComponentCast<Slider>(p))
                return p;
        }
    }
    return nullptr;
}

}  // namespace pt
