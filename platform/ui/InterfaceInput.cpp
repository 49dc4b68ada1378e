// Pointer events to widget presses, slider drags and gestures.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Scene.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"

namespace pt {

namespace {

// A widget pressed in an earlier frame may have been destroyed since; only
// components still registered in the scene are touched.
bool StillInScene(const Scene& scene, const Component* c) {
    // Compares addresses only and never reads through the pointer, so it can be asked about a
    // component that is already destroyed.
    const auto& all = scene.Components();
    return c && std::find(all.begin(), all.end(), c) != all.end();
}

// The component must be non-null and alive. Kinds other than Button, Toggle and Slider count as
// unusable.
bool Usable(const Component* c) {
    if (!c->enabled || !c->GetObject().ActiveInHierarchy()) return false;
    if (auto* b = ComponentCast<const Button>(c)) return b->interactable;
    if (auto* t = ComponentCast<const Toggle>(c)) return t->interactable;
    if (auto* s = ComponentCast<const Slider>(c)) return s->interactable;
    return false;
}

Component* WidgetAt(Scene& scene, Vec2 p) {
    return ClickableFor(HitTest(scene, p));
}

// Uses the laid-out handle when there is one. Otherwise the value gives the place: a track at x
// 100, 200 wide, at normalized 0.25 yields 150.
float HandleCentre(const Slider& s) {
    for (auto& c : s.GetObject().Children())
        if (c->name == "Handle") return InterfaceRect(*c).Center().x;
    Rect r = InterfaceRect(s.GetObject());
    return r.x + r.w * s.NormalizedValue();
}

void SlideTo(Slider& s, float pointerX) {
    Rect r = InterfaceRect(s.GetObject());
    // A pointer beyond either end is held at that end, and a track without width gives the minimum
    // instead of dividing by zero. Pointer 150 on a track from 100 to 300 gives 0.25, so a range
    // of 0 to 10 is set to 2.5.
    float t = r.w > 0 ? std::clamp((pointerX - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
    // The handle follows at the next layout, which drawing runs anyway.
    Engine::Guarded("Slider.onValueChanged",
                    [&] { s.SetValue(s.minValue + t * (s.maxValue - s.minValue)); });
}

// Counter-clockwise on screen is positive; window y points down.
float ScreenAngle(Vec2 from, Vec2 to) {
    return std::atan2(-(to.y - from.y), to.x - from.x) * kRadToDeg;
}

// Brings a difference of two angles into (-180, 180], so crossing the half turn stays a small
// step: from 179 to -179 is -358, which becomes 2.
float WrapDegrees(float d) {
    while (d > 180) d -= 360;
    while (d <= -180) d += 360;
    return d;
}

// The pannable area that a press on `hit` lands in: the nearest enabled
// GestureSurface of the hit object or its parents.
GestureSurface* SurfaceOf(Object* hit) {
    // A disabled surface is passed over and the search goes on upwards; a null hit gives null.
    for (Object* o = hit; o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* s = ComponentCast<GestureSurface>(c.get()); s && s->enabled) return s;
    return nullptr;
}

}  // namespace

void InterfaceInput::Deliver(Engine& engine, Scene& scene, const GestureEvent& g,
                             GestureSurface* surface) {
    // The registration test comes first because the other two read the surface. A gesture whose
    // surface is null, gone, disabled or hidden goes to the engine's listeners instead.
    if (surface && StillInScene(scene, surface) && surface->enabled &&
        surface->GetObject().ActiveInHierarchy()) {
        Engine::Guarded("surface gesture", [&] { surface->OnSurfaceGesture(g); });
        return;
    }
    Engine::Guarded("gesture", [&] { engine.gestures.Invoke(g); });
}

// With the widget cleared, the later release clicks nothing, and with joined set it does not count
// as a tap either.
void InterfaceInput::LetGo(Pointer& p) {
    if (auto* b = ComponentCast<Button>(p.widget)) b->pressed = false;
    p.widget = nullptr;
    p.joined = true;
}

InterfaceInput::Pointer* InterfaceInput::Find(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void InterfaceInput::BeginFrame(Engine& engine, Scene& scene) {
    if (Backend* b = engine.GetBackend()) screenSize = b->ScreenSize();
    // Layout precedes the events because hit tests and slider positions read the rectangles it
    // writes.
    LayoutInterface(scene, screenSize);
    for (const PointerEvent& e : engine.TakePointerEvents()) {
        switch (e.action) {
            case PointerAction::Down:
                Down(engine, scene, e);
                break;
            case PointerAction::Move:
                Move(engine, scene, e);
                break;
            case PointerAction::Up:
                Up(engine, scene, e);
                break;
            case PointerAction::Wheel:
                Wheel(engine, scene, e);
                break;
        }
    }
    // Taken after all pointer events, so it reports the oldest pointer still down at the end of
    // the batch, or none.
    engine.SetHeldPointer(pointers_.empty() ? std::nullopt
                                            : std::optional<Vec2>(pointers_.front().position));
    for (KeyEvent& e : engine.TakeKeyEvents())
        Engine::Guarded("key", [&] { engine.keys.Invoke(e); });
    for (const TextInputEvent& e : engine.TakeTextEvents())
        Engine::Guarded("text input", [&] { engine.textInput.Invoke(e); });
}

void InterfaceInput::SceneUnloading(Engine&, Scene&) {
    // Presses are dropped without being released, so no click or tap runs. A later Move or Up for
    // such a pointer finds no entry and is ignored.
    pointers_.clear();
}

void InterfaceInput::Down(Engine& engine, Scene& scene, const PointerEvent& e) {
    // A second Down for a pointer still held means its Up was lost.
    if (Pointer* old = Find(e.pointerId)) {
        // The old press ends as a normal release at its last known position, which also keeps ids
        // unique in the list, as Find needs.
        PointerEvent lost;
        lost.action = PointerAction::Up;
        lost.pointerId = e.pointerId;
        lost.position = old->position;
        Up(engine, scene, lost);
    }
    Pointer p;
    p.id = e.pointerId;
    p.position = e.position;
    p.start = e.position;
    p.secondary = e.secondary;
    Object* hit = HitTest(scene, e.position);
    p.surface = SurfaceOf(hit);
    // A secondary press takes no widget, which leaves its movement free to become a twist.
    p.widget = e.secondary ? nullptr : ClickableFor(hit);
    // A second finger on a pannable area: both fingers pinch it, whatever they pressed.
    if (p.surface) {
        for (auto& other : pointers_) {
            if (other.surface != p.surface) continue;
            // Only buttons give way here. A slider or toggle keeps its finger, and that finger
            // then stays out of the pair Move builds.
            if (ComponentCast<Button>(other.widget)) LetGo(other);
            other.joined = p.joined = true;
        }
        if (p.joined && ComponentCast<Button>(p.widget)) p.widget = nullptr;
    }
    // An unusable widget still stays in the pointer, so pressing a disabled slider does not start
    // a drag gesture behind it.
    if (p.widget && Usable(p.widget)) {
        if (auto* b = ComponentCast<Button>(p.widget)) b->pressed = true;
        if (auto* s = ComponentCast<Slider>(p.widget)) {
            s->dragging = true;
            // Grabbing the handle keeps it under the finger; elsewhere the
            // value jumps to the pointer.
            float handleX = HandleCentre(*s);
            Rect handle{};
            for (auto& c : s->GetObject().Children())
                if (c->name == "Handle" && c->ActiveSelf()) handle = InterfaceRect(*c);
            // With the handle centred at 200 and a press on it at 206, the offset is 6 and SlideTo
            // receives 200, so the value does not jump.
            p.grabOffset = handle.Contains(e.position) ? e.position.x - handleX : 0;
            SlideTo(*s, e.position.x - p.grabOffset);
        }
    }
    pointers_.push_back(p);
}

void InterfaceInput::Move(Engine& engine, Scene& scene, const PointerEvent& e) {
    Pointer* p = Find(e.pointerId);
    if (!p) return;  // a mouse moving with no button held
    Vec2 before = p->position;
    p->position = e.position;
    // A press on a button of a pannable area that travels on pans the area instead.
    if (p->surface && !StillInScene(scene, p->surface)) p->surface = nullptr;
    if (p->surface && ComponentCast<Button>(p->widget) &&
        (p->position - p->start).Length() > p->surface->slop) {
        LetGo(*p);
        // Measuring from the start hands over the travel spent inside the slop too: down at 100,
        // then 105 and 110 with a slop of 8, gives a first delta of 10, not 5.
        before = p->start;
    }
    if (p->widget) {
        if (!StillInScene(scene, p->widget) || !Usable(p->widget)) return;
        // Follows the pointer off the button and back on, matching the rule that only a release
        // inside clicks.
        if (auto* b = ComponentCast<Button>(p->widget))
            b->pressed = WidgetAt(scene, e.position) == b;
        if (auto* s = ComponentCast<Slider>(p->widget)) SlideTo(*s, e.position.x - p->grabOffset);
        return;
    }
    // Pointers holding a widget take no part. The moved pointer has none by now, so the list has
    // at least one entry.
    std::vector<Pointer*> gesture;
    for (auto& q : pointers_)
        if (!q.widget) gesture.push_back(&q);
    if (gesture.size() == 1) {
        GestureEvent g;
        g.position = e.position;
        if (p->secondary) {
            g.kind = GestureKind::Twist;
            // Rightward is clockwise, hence negative: 20 pixels at 0.5 degrees each give -10.
            g.degrees = -(e.position.x - before.x) * dragTwistPerPixel;
        } else {
            g.kind = GestureKind::Drag;
            g.delta = e.position - before;
        }
        if (g.degrees != 0 || g.delta != Vec2{}) Deliver(engine, scene, g, p->surface);
        return;
    }
    // Two fingers: the first two gesture pointers make the pair.
    Pointer* a = gesture[0];
    Pointer* b = gesture[1];
    // A third finger has its position recorded but changes neither distance nor angle of the pair.
    if (p != a && p != b) return;
    // Fingers that began on different surfaces have no common owner, so their gesture goes to the
    // engine's listeners.
    GestureSurface* surface = a->surface == b->surface ? a->surface : nullptr;
    // One event moves one finger, so the other finger's old and new positions are the same.
    Vec2 oldA = p == a ? before : a->position;
    Vec2 oldB = p == b ? before : b->position;
    Vec2 newA = a->position, newB = b->position;
    float d0 = (oldB - oldA).Length(), d1 = (newB - newA).Length();
    Vec2 mid = (newA + newB) * 0.5f;
    // The factor is relative to the previous event, not to the start: a gap going from 100 to 120
    // sends 1.2. Zero distances are excluded because they would divide by zero or give a factor of
    // zero.
    if (d0 > 0 && d1 > 0 && d0 != d1) {
        GestureEvent g;
        g.kind = GestureKind::Pinch;
        g.position = mid;
        g.factor = d1 / d0;
        Deliver(engine, scene, g, surface);
    }
    // Fingers on the same point have no direction to compare. One event can send both a pinch and
    // a twist.
    if (d0 > 0 && d1 > 0) {
        float turn = WrapDegrees(ScreenAngle(newA, newB) - ScreenAngle(oldA, oldB));
        if (turn != 0) {
            GestureEvent g;
            g.kind = GestureKind::Twist;
            g.position = mid;
            g.degrees = turn;
            Deliver(engine, scene, g, surface);
        }
    }
}

void InterfaceInput::Release(Scene& scene, Pointer& p) {
    // Taps on a pannable area are its business too (a double tap resets its zoom).
    if (p.surface && !StillInScene(scene, p.surface)) p.surface = nullptr;
    // A press that joined a gesture or ended farther than the slop from its start is no tap. One
    // on a usable button can be both, with the click delivered before the tap.
    GestureSurface* tapped =
        p.surface && !p.joined && (p.position - p.start).Length() <= p.surface->slop ? p.surface
                                                                                     : nullptr;
    ReleaseWidget(scene, p);
    if (tapped && tapped->enabled)
        Engine::Guarded("surface tap", [&] { tapped->OnSurfaceTap(p.position); });
}

void InterfaceInput::ReleaseWidget(Scene& scene, Pointer& p) {
    if (!p.widget || !StillInScene(scene, p.widget)) return;
    // Both answers are taken before any handler runs, since a handler may change what is enabled
    // or shown.
    bool usable = Usable(p.widget);
    bool inside = WidgetAt(scene, p.position) == p.widget;
    if (auto* b = ComponentCast<Button>(p.widget)) {
        // Cleared even when the button was disabled or left during the press, so it does not keep
        // looking held.
        b->pressed = false;
        if (usable && inside) Engine::Guarded("Button.onClick", [b] { b->onClick.Invoke(); });
    } else if (auto* t = ComponentCast<Toggle>(p.widget)) {
        if (usable && inside)
            Engine::Guarded("Toggle.onValueChanged", [t] { t->SetIsOn(!t->IsOn()); });
    } else if (auto* s = ComponentCast<Slider>(p.widget)) {
        s->dragging = false;
    }
}

void InterfaceInput::Up(Engine&, Scene& scene, const PointerEvent& e) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const Pointer& p) { return p.id == e.pointerId; });
    if (it == pointers_.end()) return;
    // The entry is copied and removed before handlers run, so a handler that leads to the list
    // being changed cannot invalidate the pointer being released.
    Pointer p = *it;
    pointers_.erase(it);
    p.position = e.position;
    Release(scene, p);
}

void InterfaceInput::Wheel(Engine& engine, Scene& scene, const PointerEvent& e) {
    if (e.wheel.y == 0) return;
    GestureEvent g;
    g.position = e.position;
    if (e.modifier) {
        g.kind = GestureKind::Twist;
        g.degrees = e.wheel.y * wheelTwistDegrees;
    } else {
        g.kind = GestureKind::Pinch;
        // Steps multiply: at a factor of 1.1, two steps send 1.21 and one step back about 0.91, so
        // opposite turns cancel out.
        g.factor = std::pow(wheelPinchFactor, e.wheel.y);
    }
    // The wheel has no press to remember a surface, so the one under the cursor is looked up for
    // each event.
    Deliver(engine, scene, g, SurfaceOf(HitTest(scene, e.position)));
}

}  // namespace pt
