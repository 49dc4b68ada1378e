// The interface pass: layout of every canvas, hit-testing, and the input
// system that turns pointer events into clicks, slider drags and gestures.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace pt {

// Writes RectTransform::screenRect of every shown interface object for a window size.
void LayoutInterface(Scene& scene, Vec2 screenSize);

// The topmost shown interface object at `point` that stops pointers (a Graphic
// with raycastTarget), or null. Objects drawn later are on top.
Object* HitTest(Scene& scene, Vec2 point);

// The Button, Toggle or Slider that a press on `hit` reaches: the hit object's
// own, or the nearest one among its parents. Null when there is none.
Component* ClickableFor(Object* hit);

// Joins the frame: each frame it lays out the interface and delivers the
// queued pointer events (clicks on release inside the same widget, slider
// drags, and the gestures that no widget took, to Engine::gestures).
class InterfaceInput : public EngineSystem {
  public:
    void BeginFrame(Engine& engine, Scene& scene) override;
    Vec2 screenSize{1280, 720};
    // ... state of pointers in flight lives in the implementation
};

}  // namespace pt
