// The keyboard step of the table scene, built last: KeyboardFocus on the
// controllers and the focus ring as the canvas's last child, so the ring is
// drawn over everything of the interface.
#include "app/capture/ScreenShoot.h"
#include "app/shell/KeyboardFocus.h"
#include "content/scenes/TableScene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

// One band of four strips along the edges, `inset` canvas units in from them.
void Band(pt::Object* ring, const char* name, float inset, pt::Color color) {
    pt::Object* band = ring->AddChild(name);
    auto* rt = band->AddComponent<pt::RectTransform>();
    rt->Stretch();
    rt->sizeDelta = {-2 * inset, -2 * inset};
    struct Edge {
        const char* name;
        pt::Vec2 anchorMin, anchorMax, pivot, size;
    };
    const float b = kFocusRingBand;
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
        image->raycastTarget = false;
    }
}

}  // namespace

void BuildKeyboard(pt::Scene& scene, TableSceneParts& parts) {
    if (!parts.startPtableApp) return;
    pt::Object* ring = parts.canvas->AddChild("FocusRing");
    ring->AddComponent<pt::RectTransform>();
    ring->AddComponent<FocusRingPlacement>();
    // Light outside, dark inside: one of the two stands out on any colour.
    Band(ring, "Outer", 0, kFocusRingLight);
    Band(ring, "Inner", kFocusRingBand, kFocusRingDark);
    ring->SetActive(false);

    auto* focus = parts.controllers->AddComponent<KeyboardFocus>();
    focus->app = parts.startPtableApp;
    focus->player = parts.audioPlayer;
    focus->screenShoot = scene.FindComponent<ScreenShoot>();
    focus->ring = ring;
}

}  // namespace ptable
