#include "app/atom/AtomViewFraming.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/render/Scene3D.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {
// What the model keeps clear of the info panel and the right edge, and of the
// track title above the player, in canvas units.
constexpr float kPanelClearance = 12;
constexpr float kTitleClearance = 8;
}  // namespace

pt::Vec2 FramingView::ToScreen(pt::Vec3 world) const {
    const pt::Vec3 v = look.Inverse() * (world - eye);
    return {screen.x / 2 + v.x / v.z * focal, screen.y / 2 - v.y / v.z * focal};
}

pt::Vec3 FramingView::FromScreen(pt::Vec2 p) const {
    return eye + look * pt::Vec3{(p.x - screen.x / 2) * distance / focal,
                                 (screen.y / 2 - p.y) * distance / focal, distance};
}

ScreenBounds ProjectOutline(const std::vector<pt::Vec3>& outline, pt::Vec3 aim,
                            const FramingView& view) {
    ScreenBounds b;
    const pt::Quat toView = view.look.Inverse();
    for (const pt::Vec3& p : outline) {
        // As ToScreen(aim + p), with the point in view space worked out once.
        const pt::Vec3 v = toView * (aim + p - view.eye);
        if (v.z < 0.1f) return {};
        const pt::Vec2 s{view.screen.x / 2 + v.x / v.z * view.focal,
                         view.screen.y / 2 - v.y / v.z * view.focal};
        b = {true, std::min(b.minX, s.x), std::min(b.minY, s.y), std::max(b.maxX, s.x),
             std::max(b.maxY, s.y)};
    }
    return b;
}

std::optional<FramingView> FitOutline(const std::vector<pt::Vec3>& outline, pt::Vec3 aim,
                                      float elevation, const pt::Rect& room, float margin,
                                      float focal, pt::Vec2 screen, float nearest) {
    const float w = room.w * (1 - 2 * margin), h = room.h * (1 - 2 * margin);
    if (w <= 0 || h <= 0 || outline.empty()) return std::nullopt;
    // Distance, sideways shift and pitch hardly affect each other, so a few
    // rounds of correcting each in turn settle all three. The pitch is
    // corrected so that the line of sight to the model, not the camera's
    // axis, has the set elevation: an off-centre model is seen along a line a
    // little off the axis.
    FramingView view;
    view.focal = focal;
    view.screen = screen;
    view.distance = 12;
    float across = 0, lift = 0, pitch = elevation;
    auto place = [&] {
        view.look = pt::Quat::AngleAxis(pitch, {1, 0, 0});
        view.eye = aim + view.look * pt::Vec3{across, lift, -view.distance};
    };
    for (int round = 0; round < 10; ++round) {
        place();
        ScreenBounds b = ProjectOutline(outline, aim, view);
        if (!b.valid) return std::nullopt;
        view.distance = std::max(view.distance * std::max(b.Width() / w, b.Height() / h), nearest);
        place();
        b = ProjectOutline(outline, aim, view);
        if (!b.valid) return std::nullopt;
        across += ((b.minX + b.maxX) / 2 - room.Center().x) * view.distance / focal;
        lift -= ((b.minY + b.maxY) / 2 - room.Center().y) * view.distance / focal;
        place();
        const pt::Vec3 sight = (aim - view.eye).Normalized();
        pitch += elevation - std::asin(std::clamp(-sight.y, -1.0f, 1.0f)) * pt::kRadToDeg;
    }
    place();
    if (!ProjectOutline(outline, aim, view).valid) return std::nullopt;
    return view;
}

std::array<pt::Rect, 2> ModelRooms(pt::Vec2 screen, float scale, const ScreenPlan& plan) {
    const pt::RectPlacement& info = plan.infoPanel;
    const float panelLeft = plan.rightMargin + info.sizeDelta.x + kPanelClearance;
    const float panelBottom = -info.anchoredPosition.y + info.sizeDelta.y + kPanelClearance;
    const float playerTop = plan.trackTitleTop + kTitleClearance;
    const float top = plan.underTopBar * scale;
    const float left = plan.besideColumn * scale, bottom = screen.y - playerTop * scale;
    return {{
        {left, top, screen.x - panelLeft * scale - left, bottom - top},
        {left, panelBottom * scale, screen.x - kPanelClearance * scale - left,
         bottom - panelBottom * scale},
    }};
}

void AtomViewFraming::Update() {
    pt::Vec2 screen{1280, 720};
    float scale = 1;
    const auto* c = canvas ? canvas->GetComponent<pt::Canvas>() : nullptr;
    if (c && c->screenRect.w > 0 && c->screenRect.h > 0) {
        screen = {c->screenRect.w, c->screenRect.h};
        scale = c->scale;
    } else if (pt::Engine::HasCurrent() && pt::Engine::Current().GetBackend()) {
        screen = pt::Engine::Current().GetBackend()->ScreenSize();
    }
    int outermost = 0;
    for (std::size_t k = 0; k < rings.size(); ++k)
        if (rings[k] && rings[k]->ActiveSelf()) outermost = static_cast<int>(k) + 1;
    if (screen == framedScreen_ && scale == framedScale_ && outermost == framedRing_) return;
    framedScreen_ = screen;
    framedScale_ = scale;
    framedRing_ = outermost;
    Frame(screen, scale);
}

void AtomViewFraming::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    const pt::Transform& t = GetTransform();
    out["outermostRing"] = framedRing_;
    out["zoom"] = zoom_;
    out["position"] = {t.localPosition.x, t.localPosition.y, t.localPosition.z};
    out["rotation"] = {t.localRotation.x, t.localRotation.y, t.localRotation.z, t.localRotation.w};
    out["screen"] = {framedScreen_.x, framedScreen_.y};
    out["room"] = {room_.x, room_.y, room_.w, room_.h};
}

float AtomViewFraming::Reach(int k) const {
    k = std::clamp(k, 1, kRingCount);
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const auto* tube =
        i < rings.size() && rings[i] ? rings[i]->GetComponent<pt::MeshRenderer>() : nullptr;
    return (tube ? tube->radius : RingRadius(k)) + kElectronRadius;
}

void AtomViewFraming::Frame(pt::Vec2 screen, float scale) {
    const auto* lens = GetObject().GetComponent<pt::Camera>();
    const float fov = std::clamp(lens ? lens->fieldOfView : 60.0f, 1.0f, 179.0f);
    const float focal = screen.y / 2 / std::tan(fov / 2 * pt::kDegToRad);

    // The count key's strip, then the model's room, in each layout.
    const float unit = kCountsUnit * scale;
    const float strip = (kCountsWidth + kCountsGap) * unit;
    const std::array<pt::Rect, 2> rooms = ModelRooms(screen, scale, PlanFor(screen));
    const std::vector<pt::Vec3> full = ModelOutline(Reach(kRingCount));
    const std::vector<pt::Vec3> shown = ModelOutline(Reach(framedRing_));
    std::optional<FramingView> best;
    float bestWidth = 0;
    for (const pt::Rect& room : rooms) {
        const pt::Rect model{room.x + strip, room.y, room.w - strip, room.h};
        const std::optional<FramingView> whole =
            FitOutline(full, aim, elevation, model, margin, focal, screen, 0);
        if (!whole) continue;
        const ScreenBounds b = ProjectOutline(full, aim, *whole);
        if (b.Width() <= bestWidth) continue;
        const std::optional<FramingView> fit = FitOutline(shown, aim, elevation, model, margin,
                                                          focal, screen, whole->distance / maxZoom);
        if (!fit) continue;
        bestWidth = b.Width();
        best = fit;
        room_ = room;
        zoom_ = whole->distance / fit->distance;
    }
    if (!best) return;
    GetTransform().localPosition = best->eye;
    GetTransform().localRotation = best->look;
    if (counts) PlaceCounts(*best, unit);
}

// The key at the left of the room, level with the model's centre, facing the
// camera at the model's depth, one key unit `unit` pixels wide.
void AtomViewFraming::PlaceCounts(const FramingView& view, float unit) {
    const pt::Vec2 centre = view.ToScreen(aim);
    const pt::Vec2 origin{room_.x + room_.w * margin - kCountsLeft * unit, centre.y};
    const float size = unit * view.distance / view.focal;
    // Relative to the holder in its default place, which is unturned at the aim.
    counts->transform.localPosition = view.FromScreen(origin) - aim;
    counts->transform.localRotation = view.look;
    counts->transform.localScale = {size, size, size};
    // Text is drawn at its character size, whatever the scale above it.
    for (const auto& child : counts->Children())
        if (auto* text = child->GetComponent<pt::TextMesh>())
            text->characterSize = kCountsTextSize * size;
}

}  // namespace ptable
