/*
 * Derives world placement by recursing up the chain of parents, with nothing cached, so a read
 * costs one step per ancestor. The world setters do the reverse: they express the wanted value in
 * the parent's space and store only local fields. Without an owner or a parent, local and world
 * values coincide.
 */
#include "platform/core/Transform.h"

#include "platform/core/Object.h"

namespace pt {

const Transform* Transform::ParentTransform() const {
    Object* p = owner_ ? owner_->Parent() : nullptr;
    return p ? &p->transform : nullptr;
}

Vec3 Transform::Position() const {
    const Transform* p = ParentTransform();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = ParentTransform();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::Rotation() const {
    const Transform* p = ParentTransform();
    return p ? (p->Rotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(Quat world) {
    const Transform* p = ParentTransform();
    localRotation = p ? (p->Rotation().Inverse() * world).Normalized() : world.Normalized();
}

Vec3 Transform::LossyScale() const {
    const Transform* p = ParentTransform();
    return p ? Vec3::Scale(p->LossyScale(), localScale) : localScale;
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    Quat q = Quat::AngleAxis(degrees, axis);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) {
        localRotation = (localRotation * q).Normalized();
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move: unrotated, with scale 2 and position (1,0,0), the point
    // (3,0,0) becomes (7,0,0).
    Vec3 p = localPosition + localRotation * Vec3::Scale(localScale, local);
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* parent = ParentTransform();
    Vec3 p = parent ? parent->InverseTransformPoint(world) : world;
    Vec3 v = localRotation.Inverse() * (p - localPosition);
    // An axis scaled to zero cannot be inverted; it yields 0 instead of a division by zero.
    auto safe = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return {v.x * safe(localScale.x), v.y * safe(localScale.y), v.z * safe(localScale.z)};
}

}  // namespace pt
