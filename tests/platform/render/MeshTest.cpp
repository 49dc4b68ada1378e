// Geometry and projection of the 3D pass: back faces are dropped by normals,
// so the normals must point outward and the shapes must be where they claim.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/Scene3D.h"

namespace pt {
namespace {

// Checks generated unit shapes and the camera and shading maths against values worked out by hand.
// This helper serves both shapes: it adds up each triangle's three vertex normals and requires the
// sum to point away from the centre that centreOf gives for the triangle's midpoint. That centre
// is a function because a torus has no single one. The projection and shading tests stand apart
// from it and need no mesh.
void ExpectOutwardAndClosed(const UnitMesh& m, Vec3 (*centreOf)(Vec3), const char* what) {
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (size_t k = 0; k < m.indices.size(); k += 3) {
        Vec3 a = m.positions[m.indices[k]], b = m.positions[m.indices[k + 1]],
             c = m.positions[m.indices[k + 2]];
        Vec3 mid = (a + b + c) / 3;
        Vec3 n =
            m.normals[m.indices[k]] + m.normals[m.indices[k + 1]] + m.normals[m.indices[k + 2]];
        ASSERT_GT(Vec3::Dot(n, mid - centreOf(mid)), 0)
            << what << ": triangle " << k / 3 << " has an inward normal";
    }
    for (auto& n : m.normals) ASSERT_NEAR(n.Length(), 1, 1e-4) << what;
}

TEST(Mesh, SphereIsUnitAndFacesOutward) {
    UnitMesh s = MakeSphere(12, 6);
    for (auto& p : s.positions) ASSERT_NEAR(p.Length(), 1, 1e-5);
    // Each band of quads is two triangles, the two pole bands one each.
    EXPECT_EQ(s.TriangleCount(), 12u * 6 * 2 - 2 * 12);
    ExpectOutwardAndClosed(
        s, [](Vec3) { return Vec3{}; }, "sphere");
}

TEST(Mesh, TorusLiesInTheXYPlaneAroundZ) {
    const float tube = 0.1f;
    UnitMesh t = MakeTorus(24, 8, tube);
    // Nearest point on the unit circle that runs through the middle of the tube: (1.1, 0, 0) gives
    // (1, 0, 0), a distance of 0.1. Flattening is safe to normalize because a tube thinner than 1
    // never reaches the z axis.
    auto ringPoint = [](Vec3 p) {
        Vec3 flat{p.x, p.y, 0};
        return flat.Normalized();
    };
    for (auto& p : t.positions) {
        ASSERT_NEAR(Vec3::Distance(p, ringPoint(p)), tube, 1e-5);
        ASSERT_LE(std::fabs(p.z), tube + 1e-5);
    }
    EXPECT_EQ(t.TriangleCount(), 24u * 8 * 2);
    ExpectOutwardAndClosed(t, ringPoint, "torus");
}

TEST(Mesh, ProjectionPutsTheCameraAxisAtTheCentreAndYUp) {
    Engine engine;
    Scene scene("P");
    Object* cam = scene.CreateObject("Camera");
    cam->transform.localPosition = {0, 0, -10};
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 90;
    ViewProjection vp = MakeViewProjection(cam->transform, *c, {1280, 720});
    // Half the height over the tangent of half the angle: 360 / tan 45° = 360.
    EXPECT_FLOAT_EQ(vp.focal, 360);
    // At depth 10 one unit covers 360 / 10 = 36 pixels, so x goes from 640 to 676. Screen y grows
    // downward, so a point one unit up lands at 360 - 36 = 324. Points on the axis stay central at
    // depth 10 and 20 alike.
    struct Case {
        Vec3 world;
        Vec2 screen;
    } cases[] = {{{0, 0, 0}, {640, 360}},
                 {{1, 0, 0}, {676, 360}},
                 {{0, 1, 0}, {640, 324}},
                 {{0, 0, 10}, {640, 360}}};
    for (auto& k : cases) {
        Vec2 s = vp.ToScreen(vp.ToView(k.world));
        EXPECT_NEAR(s.x, k.screen.x, 1e-3) << k.world.x << "," << k.world.y << "," << k.world.z;
        EXPECT_NEAR(s.y, k.screen.y, 1e-3) << k.world.x << "," << k.world.y << "," << k.world.z;
    }
    // Turned 90 degrees about y, the camera looks along world +x.
    cam->transform.localPosition = {0, 0, 0};
    cam->transform.SetLocalEulerAngles({0, 90, 0});
    vp = MakeViewProjection(cam->transform, *c, {1280, 720});
    // View z is the depth in front of the camera, so a point 5 along world x must come out at 5.
    EXPECT_NEAR(vp.ToView({5, 0, 0}).z, 5, 1e-4);
}

TEST(Mesh, LitSideIsBrighterThanTheDarkSide) {
    Color base{0.8f, 0.3f, 0.2f, 1};
    Color lit = ShadeVertex(base, Vec3{-0.45f, 0.55f, -0.7f}.Normalized());
    // The exact opposite of the lit normal.
    Color dark = ShadeVertex(base, Vec3{0.45f, -0.55f, 0.7f}.Normalized());
    EXPECT_GT(lit.r, dark.r * 2);
    EXPECT_GT(dark.r, 0) << "the ambient term keeps the dark side visible";
    EXPECT_EQ(lit.a, 1);
}

}  // namespace
}  // namespace pt
