// Placement of a scene object relative to its parent: position, rotation as a
// quaternion and scale. World values are derived on demand from the parents,
// so moving a parent moves everything below it without bookkeeping.
#pragma once

#include "platform/core/Math.h"

namespace pt {

class Object;

enum class Space { Self, World };

class Transform {
  public:
    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale{1, 1, 1};

    explicit Transform(Object* owner) : owner_(owner) {}

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 LossyScale() const;

    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { localRotation = Quat::Euler(deg); }

    // Turns by `degrees` about `axis`, given in the object's own axes or the world's.
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    // Orbits `point` about the world `axis`, turning the object with the orbit.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }
    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }

    void Reset() {
        localPosition = {};
        localRotation = {};
        localScale = {1, 1, 1};
    }

  private:
    const Transform* ParentTransform() const;
    Object* owner_;
};

}  // namespace pt
