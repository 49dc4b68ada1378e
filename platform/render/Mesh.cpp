/*
 * Builds unit spheres and tori, sets up the camera projection, shades vertices and picks how
 * finely to tessellate. The renderer turns an object's radius in pixels into a segment count, asks
 * for a mesh of that count, then scales, rotates and shades its vertices. No state is kept between
 * calls but two constant light vectors.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Scene3D.h"

namespace pt {

namespace {
// Rounds to the nearest integer, then up to an even one: 9 becomes 10, and 10 stays.
int EvenAtLeast(float v, int low) {
    int n = static_cast<int>(std::lround(v));
    n += n & 1;
    return std::max(n, low);
}
}  // namespace

UnitMesh MakeSphere(int slices, int stacks) {
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    UnitMesh m;
    for (int i = 0; i <= stacks; ++i) {
        float theta = kPi * static_cast<float>(i) / static_cast<float>(stacks);
        float y = std::cos(theta), r = std::sin(theta);
        // Runs to `slices` inclusive: the last column repeats the first, so a + 1 below never has
        // to wrap round.
        for (int j = 0; j <= slices; ++j) {
            float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
            Vec3 p{r * std::cos(phi), y, r * std::sin(phi)};
            m.positions.push_back(p);
            // At radius 1 about the origin a point is its own outward normal.
            m.normals.push_back(p);
        }
    }
    int row = slices + 1;
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            int a = i * row + j, b = a + row;
            // The pole rows collapse to one point: one triangle per quad there.
            if (i != 0) m.indices.insert(m.indices.end(), {a, a + 1, b});
            if (i != stacks - 1) m.indices.insert(m.indices.end(), {a + 1, b + 1, b});
        }
    }
    return m;
}

UnitMesh MakeTorus(int segments, int sides, float tubeRatio) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    UnitMesh m;
    for (int i = 0; i <= segments; ++i) {
        float u = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float cu = std::cos(u), su = std::sin(u);
        for (int j = 0; j <= sides; ++j) {
            float v = 2 * kPi * static_cast<float>(j) / static_cast<float>(sides);
            float cv = std::cos(v), sv = std::sin(v);
            m.positions.push_back(
                {cu * (1 + tubeRatio * cv), su * (1 + tubeRatio * cv), tubeRatio * sv});
            // Leaves out tubeRatio, so the normal has unit length however thin the tube is.
            m.normals.push_back({cu * cv, su * cv, sv});
        }
    }
    int row = sides + 1;
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            int a = i * row + j, b = a + row;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    return m;
}

// Expects a unit quaternion: nothing here divides by its length, so another length would distort
// the mesh.
Mat3 Mat3::FromQuat(Quat q) {
    Mat3 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y - z * w);
    r.m[0][2] = 2 * (x * z + y * w);
    r.m[1][0] = 2 * (x * y + z * w);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z - x * w);
    r.m[2][0] = 2 * (x * z - y * w);
    r.m[2][1] = 2 * (y * z + x * w);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

ViewProjection MakeViewProjection(const Transform& cameraTransform, const Camera& camera,
                                  Vec2 screenSize) {
    ViewProjection vp;
    vp.cameraPosition = cameraTransform.Position();
    vp.toView = cameraTransform.Rotation().Normalized().Inverse();
    // The clamp keeps the tangent below finite and above zero. At 60 degrees and 720 rows, focal
    // is 360 / tan(30°), about 624 pixels.
    float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f) * kDegToRad;
    vp.focal = screenSize.y * 0.5f / std::tan(fov * 0.5f);
    vp.centre = {screenSize.x * 0.5f, screenSize.y * 0.5f};
    // Kept above zero because ToScreen divides by the depth of points beyond this plane.
    vp.nearPlane = std::max(camera.nearPlane, 1e-4f);
    vp.farPlane = camera.farPlane;
    return vp;
}

Color ShadeVertex(Color base, Vec3 n) {
    static const Vec3 toLight = Vec3{-0.45f, 0.55f, -0.70f}.Normalized();
    // Takes the eye to lie along -z for every vertex, so the highlight depends on the normal
    // alone.
    static const Vec3 halfway = (toLight + Vec3{0, 0, -1}).Normalized();
    float diffuse = std::max(0.0f, Vec3::Dot(n, toLight));
    float facing = std::max(0.0f, -n.z);
    // Powers by squaring: this runs for every vertex of every frame.
    float h = std::max(0.0f, Vec3::Dot(n, halfway));
    float h3 = h * h * h, h6 = h3 * h3, h12 = h6 * h6;
    // The cosine to the 24th power. A normal straight at the eye gets k of about 0.77 below: 0.24
    // plus 0.76 times a diffuse of 0.70, with no rim.
    float specular = h12 * h12 * 0.35f;
    float edge = 1 - facing;
    float rim = edge * edge * edge * 0.22f;
    float k = 0.24f + 0.76f * diffuse + rim;
    auto ch = [&](float c) { return std::min(1.0f, c * k + specular); };
    return {ch(base.r), ch(base.g), ch(base.b), base.a};
}

int SphereSlicesFor(float pixelRadius, int maxSegments) {
    // A radius of 10 pixels gives 9, made 10; the floor of 8 holds even when maxSegments is
    // smaller.
    return std::min(EvenAtLeast(4 + pixelRadius * 0.5f, 8), std::max(8, maxSegments));
}

int TorusSegmentsFor(float pixelRadius, int minSegments) {
    // About one segment per 10 pixels of circumference keeps the ring round.
    int n = EvenAtLeast(2 * kPi * pixelRadius / 10, 24);
    // A radius of 100 pixels gives 63, made 64. The cap of 160 also cuts a larger minSegments.
    return std::clamp(std::max(n, minSegments), 3, 160);
}

}  // namespace pt
