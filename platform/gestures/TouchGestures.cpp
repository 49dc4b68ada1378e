#include "platform/gestures/TouchGestures.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Scene3D.h"

namespace pt {

namespace {
// Used when no backend is attached (unit tests, a scene built without a window).
constexpr float kDefaultScreenHeight = 720;
constexpr float kDefaultFieldOfView = 60;
// Something almost in the camera's plane would move by nothing per pixel;
// this keeps a drag useful there.
constexpr float kMinDragDepth = 0.5f;
}  // namespace

GestureComponent::~GestureComponent() {
    // The listener lives on the engine that was current at Start; only a
    // still-running one can hold it.
    if (listener_ != 0 && Engine::HasCurrent() && &Engine::Current() == engine_)
        engine_->gestures.Remove(listener_);
}

void GestureComponent::Start() {
    if (listener_ != 0) return;
    engine_ = &Engine::Current();
    listener_ = engine_->gestures.Add(std::string(TypeName()) + ".OnGesture",
                                      [this](const GestureEvent& g) { Receive(g); });
}

bool GestureComponent::Listening() const {
    return enabled && GetObject().ActiveInHierarchy();
}

void GestureComponent::Receive(const GestureEvent& gesture) {
    if (Listening()) OnGesture(gesture);
}

Vec3 DragToWorld(Vec2 deltaPixels, float depth, float fovDegrees, float screenHeight, Vec3 right,
                 Vec3 up) {
    if (screenHeight <= 0) return {};
    float worldHeight =
        2.0f * std::max(depth, kMinDragDepth) * std::tan(fovDegrees * 0.5f * kDegToRad);
    float unitsPerPixel = worldHeight / screenHeight;
    // Screen y grows downwards, world up is up.
    return right * (deltaPixels.x * unitsPerPixel) + up * (-deltaPixels.y * unitsPerPixel);
}

float PinchScale(float current, float factor, float minScale, float maxScale) {
    if (!(factor > 0) || !std::isfinite(factor)) return current;
    return std::clamp(current * factor, minScale, maxScale);
}

void TouchTranslate::OnGesture(const GestureEvent& gesture) {
    if (gesture.kind != GestureKind::Drag) return;
    Vec3 camPos{};
    Quat camRot{};
    float fov = kDefaultFieldOfView;
    if (Scene* scene = GetObject().GetScene()) {
        if (Camera* cam = scene->FindComponent<Camera>()) {
            camPos = cam->GetTransform().Position();
            camRot = cam->GetTransform().Rotation();
            fov = cam->fieldOfView;
        }
    }
    float screenHeight = kDefaultScreenHeight;
    if (Backend* backend = Engine::Current().GetBackend()) screenHeight = backend->ScreenSize().y;

    Vec3 pos = GetTransform().Position();
    Vec3 forward = camRot * Vec3{0, 0, 1};
    float depth = Vec3::Dot(pos - camPos, forward);
    Vec3 offset = DragToWorld(gesture.delta, depth, fov, screenHeight, camRot * Vec3{1, 0, 0},
                              camRot * Vec3{0, 1, 0});
    GetTransform().SetPosition(pos + offset);
}

void TouchScale::OnGesture(const GestureEvent& gesture) {
    if (gesture.kind != GestureKind::Pinch) return;
    float s = PinchScale(GetTransform().localScale.x, gesture.factor, minScale, maxScale);
    GetTransform().localScale = {s, s, s};
}

void TouchRotate::OnGesture(const GestureEvent& gesture) {
    if (gesture.kind != GestureKind::Twist) return;
    if (axis.Normalized() == Vec3{}) return;
    GetTransform().Rotate(axis, gesture.degrees, Space::World);
}

void TouchTranslate::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["subscribed"] = Subscribed();
    // What the gestures did to the object, since the dump has no transforms of its own.
    Vec3 p = GetTransform().Position();
    out["position"] = {p.x, p.y, p.z};
}

void TouchScale::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["subscribed"] = Subscribed();
    Vec3 k = GetTransform().localScale;
    out["localScale"] = {k.x, k.y, k.z};
}

void TouchRotate::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["subscribed"] = Subscribed();
    out["axis"] = {axis.x, axis.y, axis.z};
    Quat q = GetTransform().Rotation();
    out["rotation"] = {q.x, q.y, q.z, q.w};
    out["angleFromUnrotated"] = Quat::Angle({}, q);
}

}  // namespace pt
