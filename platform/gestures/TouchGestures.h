// Touch-gesture components: put on a 3D object, they turn the gestures that
// no widget took (Engine::gestures) into movement of that object. A one-finger
// drag moves it in the plane facing the camera, a pinch scales it, a twist
// turns it about a settable axis. Each acts only while it is enabled and its
// object is shown.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace pt {

class Engine;

// Shared subscription handling: subscribes in Start, drops exactly its own
// listener when destroyed, and filters out gestures while switched off.
class GestureComponent : public Component {
  public:
    GestureComponent() = default;
    // A clone starts unsubscribed; its own Start subscribes it.
    GestureComponent(const GestureComponent& other) : Component(other) {}
    ~GestureComponent() override;

    // Runs once, in the first frame the object is shown and the component enabled.
    void Start() override;

    // True while a gesture would reach OnGesture.
    bool Listening() const;
    bool Subscribed() const { return listener_ != 0; }

  protected:
    virtual void OnGesture(const GestureEvent& gesture) = 0;

  private:
    void Receive(const GestureEvent& gesture);
    Engine* engine_ = nullptr;
    ListenerId listener_ = 0;
};

class TouchTranslate : public GestureComponent {
    PT_COMPONENT(TouchTranslate)
  public:
    void Describe(nlohmann::json& out) const override;

  protected:
    void OnGesture(const GestureEvent& gesture) override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(TouchTranslate, enabled)}; }
};

class TouchScale : public GestureComponent {
    PT_COMPONENT(TouchScale)
  public:
    // Uniform scale stays within these, so a pinch can neither lose the
    // object nor fill the screen with it.
    float minScale = 0.3f;
    float maxScale = 3.0f;
    void Describe(nlohmann::json& out) const override;

  protected:
    void OnGesture(const GestureEvent& gesture) override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(TouchScale, enabled), PT_FIELD(TouchScale, minScale),
                          PT_FIELD(TouchScale, maxScale)};
    }
};

class TouchRotate : public GestureComponent {
    PT_COMPONENT(TouchRotate)
  public:
    // World axis of the twist; zero turns nothing.
    Vec3 axis{0, 1, 0};
    void Describe(nlohmann::json& out) const override;

  protected:
    void OnGesture(const GestureEvent& gesture) override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() { return std::tuple{PT_FIELD(TouchRotate, enabled)}; }
};

// World offset for a drag of `deltaPixels` (y down) of something at `depth`
// in front of a perspective camera with vertical `fovDegrees`, on a screen
// `screenHeight` pixels high; `right` and `up` are the camera's axes.
Vec3 DragToWorld(Vec2 deltaPixels, float depth, float fovDegrees, float screenHeight, Vec3 right,
                 Vec3 up);

// New uniform scale after a pinch of `factor`, kept within [minScale, maxScale].
// A factor that is not a positive number leaves the scale as it is.
float PinchScale(float current, float factor, float minScale, float maxScale);

}  // namespace pt
