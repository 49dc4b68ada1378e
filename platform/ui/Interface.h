// The interface pass: layout of every canvas, hit-testing, and the input
// system that turns pointer events into clicks, slider drags and gestures.
//
// Drawing order, which is also what covers what: canvases by sortingOrder
// (scene order among equals), and inside a canvas the hierarchy depth first,
// a parent before its children, siblings in order. Later is on top.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace pt {

class Toggle;
class GestureSurface;

// Writes RectTransform::screenRect of every interface object for a window size
// (hidden ones too, so a dump shows where they would be; hidden children take
// no share of a layout group).
void LayoutInterface(Scene& scene, Vec2 screenSize);

// The shown top-level objects that carry a Canvas, in drawing order.
std::vector<Object*> CanvasesInDrawOrder(const Scene& scene);

// The rectangle an interface object covers after the last layout pass: its
// RectTransform's, or for an object without one, its nearest laid-out parent's.
Rect InterfaceRect(const Object& obj);
// Canvas units to window pixels for `obj`, from the last layout pass.
float InterfaceScale(const Object& obj);

// The Toggle whose "Checkmark" `obj` is, when that toggle is off: such an
// object neither draws nor stops pointers. Null otherwise.
const Toggle* OffToggleOfCheckmark(const Object& obj);

// The topmost shown interface object at `point` that stops pointers (a Graphic
// with raycastTarget), or null. Objects drawn later are on top.
Object* HitTest(Scene& scene, Vec2 point);

// The Button, Toggle or Slider that a press on `hit` reaches: the hit object's
// own, or the nearest one among its parents. Null when there is none.
Component* ClickableFor(Object* hit);

// Joins the frame: each frame it lays out the interface and delivers the
// queued pointer events (clicks on release inside the same widget, slider
// drags, and the gestures that no widget took, to Engine::gestures), then the
// queued keys and typed text to Engine::keys and Engine::textInput.
class InterfaceInput : public EngineSystem {
  public:
    // Runs first in every frame: layout for the backend's screen (or
    // `screenSize` without one), then the pointer, key and text events queued since.
    void BeginFrame(Engine& engine, Scene& scene) override;
    // Pointers in flight belong to the old scene's widgets.
    void SceneUnloading(Engine& engine, Scene& scene) override;

    Vec2 screenSize{1280, 720};
    // Desktop stand-ins for two-finger gestures.
    float wheelPinchFactor = 1.1f;   // per wheel step
    float wheelTwistDegrees = 10;    // per wheel step with the modifier held
    float dragTwistPerPixel = 0.5f;  // right-drag: degrees per pixel to the right, clockwise

    size_t PointersDown() const { return pointers_.size(); }

  private:
    struct Pointer {
        int id = 0;
        Vec2 position;
        Vec2 start;                         // where it went down
        GestureSurface* surface = nullptr;  // the pannable area it went down on
        bool joined = false;                // it pans or pinches that area: no tap
        Component* widget = nullptr;  // the Button, Toggle or Slider it pressed; null: a gesture
        float grabOffset = 0;         // slider: pointer x minus the handle's centre at the press
        bool secondary = false;
    };
    void Down(Engine& engine, Scene& scene, const PointerEvent& e);
    void Move(Engine& engine, Scene& scene, const PointerEvent& e);
    void Up(Engine& engine, Scene& scene, const PointerEvent& e);
    void Wheel(Engine& engine, Scene& scene, const PointerEvent& e);
    void Release(Scene& scene, Pointer& p);
    void ReleaseWidget(Scene& scene, Pointer& p);
    // The press of `p` becomes part of a gesture of its surface.
    static void LetGo(Pointer& p);
    void Deliver(Engine& engine, Scene& scene, const GestureEvent& g, GestureSurface* surface);
    Pointer* Find(int id);

    std::vector<Pointer> pointers_;  // in the order they went down
};

}  // namespace pt
