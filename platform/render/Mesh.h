// Geometry and projection for the 3D pass, kept free of SDL so tests reach it.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace pt {

class Camera;
class Transform;

// A triangle mesh in unit size, shared by every object of the same shape.
struct UnitMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // outward, unit length
    std::vector<int> indices;   // three per triangle
    size_t TriangleCount() const { return indices.size() / 3; }
};

// Radius 1 about the origin: `slices` around the y axis, `stacks` pole to pole.
UnitMesh MakeSphere(int slices, int stacks);
// Ring radius 1 in the XY plane about the z axis, tube radius `tubeRatio`:
// `segments` around the ring, `sides` around the tube.
UnitMesh MakeTorus(int segments, int sides, float tubeRatio);

// Rotation as a 3x3 matrix, applied to many vertices at once.
struct Mat3 {
    float m[3][3]{};
    static Mat3 FromQuat(Quat q);
    Vec3 operator*(Vec3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

// World to camera space (x right, y up, z forward) and on to window pixels.
struct ViewProjection {
    Vec3 cameraPosition;
    Quat toView;      // inverse of the camera's rotation
    float focal = 1;  // pixels per unit of x/z
    Vec2 centre;      // window pixels
    float nearPlane = 0.1f;
    float farPlane = 100;

    Vec3 ToView(Vec3 world) const { return toView * (world - cameraPosition); }
    // Only for points in front of the near plane.
    Vec2 ToScreen(Vec3 view) const {
        return {centre.x + view.x / view.z * focal, centre.y - view.y / view.z * focal};
    }
    // Size in pixels of `worldSize` at view depth `z`.
    float PixelsAt(float worldSize, float z) const { return worldSize * focal / z; }
};

ViewProjection MakeViewProjection(const Transform& cameraTransform, const Camera& camera,
                                  Vec2 screenSize);

// One soft light from the upper left, towards the viewer: ambient, Lambert,
// a soft highlight and a faint rim so the dark side still reads against the
// background. `normal` is in camera space.
Color ShadeVertex(Color base, Vec3 normal);

// Tessellation for a sphere of `pixelRadius` on screen: more where it shows,
// capped by the mesh's own segment count.
int SphereSlicesFor(float pixelRadius, int maxSegments);
int TorusSegmentsFor(float pixelRadius, int minSegments);

}  // namespace pt
