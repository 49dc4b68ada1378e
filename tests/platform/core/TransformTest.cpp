/*
 * Checks the geometry of transforms: world placement through a parent, turning around a point, and
 * the way from Euler angles to a quaternion and back. Results are compared within a small
 * tolerance, since rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace pt {
namespace {

void ExpectNear(Vec3 got, Vec3 want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

TEST(TransformTest, WorldFollowsParents) {
    Scene scene("T");
    Object* parent = scene.CreateObject("P");
    parent->transform.localPosition = {1, 0, 0};
    parent->transform.localRotation = Quat::AngleAxis(90, {0, 0, 1});
    parent->transform.localScale = {2, 2, 2};
    Object* child = parent->AddChild("C");
    child->transform.localPosition = {1, 0, 0};
    // Scaled by 2, turned 90 degrees about z, then moved by the parent.
    ExpectNear(child->transform.Position(), {1, 2, 0});
    // Setting a world position has to undo the parent's placement. {5, 5, 5} less {1, 0, 0},
    // turned back by 90 degrees and halved, is a local {2.5, -2, 2.5}.
    child->transform.SetPosition({5, 5, 5});
    ExpectNear(child->transform.Position(), {5, 5, 5});
    ExpectNear(child->transform.LossyScale(), {2, 2, 2});
}

TEST(TransformTest, RotateAroundKeepsDistanceAndTurns) {
    Scene scene("T");
    Object* o = scene.CreateObject("O");
    o->transform.localPosition = {2, 0, 0};
    o->transform.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(o->transform.Position(), {0, 0, -2});
    // The object turns itself as well as moving round the point.
    EXPECT_NEAR(Quat::Angle(o->transform.Rotation(), Quat::Identity()), 90, 1e-3);
    o->transform.RotateAround({0, 0, 0}, {0, 0, 0}, 90);  // a zero axis turns nothing
    ExpectNear(o->transform.Position(), {0, 0, -2});
}

// Compares the rotations, not the angles, because different angles can describe the same turn,
// such as 350 and -10 degrees.
TEST(TransformTest, EulerAnglesRoundTrip) {
    struct Case {
        Vec3 in;
    } cases[] = {{{0, 0, 0}},  {{30, 0, 0}},   {{0, 45, 0}},
                 {{0, 0, 60}}, {{10, 20, 30}}, {{350, 100, 5}}};
    for (auto& c : cases) {
        Quat q = Quat::Euler(c.in);
        Quat back = Quat::Euler(q.EulerAngles());
        EXPECT_LT(Quat::Angle(q, back), 1e-2) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
    ExpectNear(Quat::Euler({0, 45, 0}).EulerAngles(), {0, 45, 0}, 1e-3f);
}

}  // namespace
}  // namespace pt
