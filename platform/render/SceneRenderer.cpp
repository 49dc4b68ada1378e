#include "platform/render/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/WorkerPool.h"
#include "platform/render/LruCache.h"
#include "platform/render/Mesh.h"
#include "platform/render/ReadableTexture.h"
#include "platform/render/Scene3D.h"
#include "platform/render/SdlCheck.h"
#include "platform/render/SpriteTextures.h"
#include "platform/render/SurfaceFill.h"
#include "platform/render/TextAtlas.h"
#include "platform/render/TextPainter.h"
#include "platform/render/TextureBlit.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"

namespace pt {

namespace {

constexpr Color kNoCameraBackground{0.06f, 0.08f, 0.14f, 1};
constexpr size_t kMaxMeshes = 256;
// The software rasteriser works in fixed point; keep vertices well inside it.
constexpr float kMaxScreenCoord = 1e5f;
// Rings thinner than this on screen break up into dots.
constexpr float kMinTubePixels = 1.3f;
// Below this tube radius on screen a ring is drawn as a flat band.
constexpr float kRibbonBelowPixels = 2.5f;
// Redrawing what changed: how far ahead to look for the commands to line up
// again, and how many separate boxes to draw again at most.
constexpr size_t kResyncReach = 8;
constexpr size_t kMaxDamageBoxes = 6;
// Spheres up to this radius on screen are drawn from a picture made once per
// mesh, colour, size and quarter-pixel offset: an atom's many electrons and
// nucleons look alike, and a copy costs far less than their triangles.
constexpr float kMaxSpherePicturePixels = 48;
constexpr size_t kMaxSpherePictures = 1024;
constexpr size_t kSpherePictureBytes = 16 << 20;
// A damage box is drawn in bands on several threads only when its commands
// write at least this many pixels between them: waking the workers costs
// about a tenth of a millisecond, and below this (a 512-pixel square redrawn
// over the table in BM_DrawnInBands) the bands came out no faster. A first
// frame or a whole redraw writes 2-3 million.
constexpr std::int64_t kPixelsWorthSharing = 1500000;
// Bands a thread, so that one that starts late or is held up by the
// machine's other work holds up the frame by little; and their least height.
constexpr int kBandsPerThread = 4;
constexpr int kMinBandRows = 16;

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color8 ToColor8(Color c) {
    return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
}

// The vertices are handed to SDL as they are.
static_assert(sizeof(Color8) == sizeof(SDL_Color) &&
              offsetof(FillVertex, color) == 2 * sizeof(float));

// What the painter's sort orders. A sphere is convex, so its front faces
// never overlap each other: it sorts as one item at its nearest point, which
// also keeps an electron whole where its ring passes through it. A torus is
// not convex and wraps around other things; its triangles sort one by one.
struct DrawItem {
    enum class Kind { Triangles, Text, Picture, Band };
    float depth;
    int index;  // first entry in `triangles`, or the 3D text, sphere picture or band stretch number
    int count;  // triangles
    Kind kind;
    bool blend = false;  // soft edges or a see-through colour
};

struct TextItem {
    const TextMesh* mesh;
    Vec2 screen;
    int px;
};

struct PictureItem {
    std::shared_ptr<const PremultipliedImage> image;
    int x, y;
};

// A sphere's soft rim (see AddHalo): a ring of `2 * n` triangles whose inner
// vertices carry the rim's shade and outer ones fade to clear.
void AppendHalo(Vec2 c, float radiusPx, Color color, bool emissive,
                std::vector<FillVertex>& vertices, std::vector<int>& triangles) {
    int n = std::clamp(static_cast<int>(radiusPx * 1.5f), 12, 96);
    int base = static_cast<int>(vertices.size());
    for (int k = 0; k < n; ++k) {
        float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(n);
        Vec2 dir{std::cos(a), std::sin(a)};
        Color rim = emissive ? color : ShadeVertex(color, Vec3{dir.x, -dir.y, 0});
        Color8 inner = ToColor8(rim), outer = inner;
        outer.a = 0;
        for (auto [r, col] : {std::pair{radiusPx - 0.6f, inner}, std::pair{radiusPx + 0.7f, outer}})
            vertices.push_back({c.x + dir.x * r, c.y + dir.y * r, col});
    }
    for (int k = 0; k < n; ++k) {
        int i0 = base + 2 * k, o0 = i0 + 1;
        int i1 = base + 2 * ((k + 1) % n), o1 = i1 + 1;
        triangles.insert(triangles.end(), {i0, o0, i1, i1, o0, o1});
    }
}

// A sphere facing the eye with its rim, drawn at (c) in a square of `size`
// pixels. The mesh stands upright in it: turned, a sphere this small looks
// the same, only its facets' shading falls a little differently.
PremultipliedImage MakeSpherePicture(const UnitMesh& unit, Color color, bool emissive, float r,
                                     Vec2 c, int size) {
    std::vector<FillVertex> vertices;
    std::vector<int> body, halo;
    for (size_t i = 0; i < unit.positions.size(); ++i) {
        Vec3 p = unit.positions[i];
        vertices.push_back({c.x + p.x * r, c.y - p.y * r,
                            ToColor8(emissive ? color : ShadeVertex(color, unit.normals[i]))});
    }
    for (size_t k = 0; k + 2 < unit.indices.size(); k += 3) {
        int a = unit.indices[k], b = unit.indices[k + 1], d = unit.indices[k + 2];
        // The eye looks along +z from far enough that this is the back-face test.
        if (unit.normals[a].z + unit.normals[b].z + unit.normals[d].z >= 0) continue;
        body.insert(body.end(), {a, b, d});
    }
    AppendHalo(c, r, color, emissive, vertices, halo);
    return CaptureImage(size, size, [&](const PixelTarget& t) {
        FillTriangles(t, vertices.data(), body.data(), body.size(), false);
        FillTriangles(t, vertices.data(), halo.data(), halo.size(), true);
    });
}

// Pixel rectangle [x0, x1) x [y0, y1).
// The mask of a command that no RectMask cuts: far past any screen.
constexpr int kUnmasked = 1 << 24;

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    bool Meets(const PixelBox& o) const {
        return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool Holds(const PixelBox& o) const {
        return o.Empty() || (x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1);
    }
    PixelBox Join(const PixelBox& o) const {
        if (Empty()) return o;
        if (o.Empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    PixelBox Cut(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool operator==(const PixelBox&) const = default;
};

PixelBox BoxAround(float x0, float y0, float x1, float y1) {
    // One pixel of margin: soft edges and rounding reach past the exact bounds.
    auto lo = [](float v) {
        return static_cast<int>(std::max(std::floor(v), -kMaxScreenCoord)) - 1;
    };
    auto hi = [](float v) { return static_cast<int>(std::min(std::ceil(v), kMaxScreenCoord)) + 1; };
    return {lo(x0), lo(y0), hi(x1), hi(y1)};
}

// The box around points met one at a time.
struct PointBounds {
    float x0 = kMaxScreenCoord, y0 = kMaxScreenCoord, x1 = -kMaxScreenCoord, y1 = -kMaxScreenCoord;
    void Add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    PixelBox Box() const { return BoxAround(x0, y0, x1, y1); }
};

// Whether `count` entries from `i` of `a` are byte for byte those from `j` of `b`.
template <typename T>
bool SameEntries(const std::vector<T>& a, int i, const std::vector<T>& b, int j, int count) {
    return count == 0 || std::memcmp(&a[static_cast<size_t>(i)], &b[static_cast<size_t>(j)],
                                     sizeof(T) * static_cast<size_t>(count)) == 0;
}

// One step of a frame. The frame is built as a list of these first and drawn
// after, so that on a surface that keeps its pixels between frames only the
// part where this list differs from the last one is drawn again.
struct Command {
    enum class Kind : std::uint8_t { Clear, Fill, Blit, Triangles, Picture, Bands };
    Kind kind = Kind::Fill;
    // Clipping it to any rectangle leaves every pixel inside as drawing it
    // whole would (not so for scaled copies, whose source SDL re-rounds).
    bool exact = true;
    bool blend = false;        // Triangles
    PixelBox box;              // every pixel it may touch
    Color8 color;              // Clear, Fill; Blit: the tint
    int radius = 0;            // Fill: rounded corners
    TextureBlit blit;          // Blit
    int first = 0, count = 0;  // Triangles: corners in the frame's corner list; Bands: stretches
    std::shared_ptr<const PremultipliedImage> image;  // Picture, its corner at the box's
    // Pixels outside this are left alone (a RectMask above it); everywhere by default.
    PixelBox mask{-kUnmasked, -kUnmasked, kUnmasked, kUnmasked};

    // What it may touch once its mask has cut it.
    PixelBox Visible() const { return box.Cut(mask); }

    bool SameAs(const Command& o, const std::vector<FillVertex>& corners,
                const std::vector<FillVertex>& otherCorners, const std::vector<BandStretch>& bands,
                const std::vector<BandStretch>& otherBands) const {
        if (kind != o.kind || exact != o.exact || blend != o.blend || box != o.box ||
            mask != o.mask || radius != o.radius || count != o.count ||
            std::memcmp(&color, &o.color, sizeof color))
            return false;
        if (kind == Kind::Blit)
            return blit.serial == o.blit.serial && blit.x == o.blit.x && blit.y == o.blit.y &&
                   blit.w == o.blit.w && blit.h == o.blit.h;
        if (kind == Kind::Picture) return image == o.image;
        if (kind == Kind::Bands) return SameEntries(bands, first, otherBands, o.first, count);
        if (kind == Kind::Triangles)
            return SameEntries(corners, first, otherCorners, o.first, count);
        return true;
    }
};

// A command as one damage box draws it, inside `clip`. A copy that is
// drawn into the surface by our own code carries its texture's pixels,
// locked before any band starts.
struct Step {
    const Command* command = nullptr;
    PixelBox clip;
    const std::uint32_t* pixels = nullptr;
    int pitch = 0;
};

static_assert(sizeof(FillVertex) == 12, "corners are compared byte for byte");
static_assert(sizeof(BandStretch) == 48, "band stretches are compared byte for byte");

}  // namespace

struct SceneRenderer::Impl {
    SDL_Renderer* renderer;
    std::unique_ptr<TextAtlas> atlas;  // before what places regions in it, which it outlives
    TextPainter text;
    SpriteTextures sprites;
    LruCache<UnitMesh> meshes{kMaxMeshes, kMaxMeshes};
    LruCache<std::shared_ptr<const PremultipliedImage>> spherePictures{kMaxSpherePictures,
                                                                       kSpherePictureBytes};
    RenderStats last;

    // Scratch of the 3D pass, kept between frames to spare allocations.
    std::vector<FillVertex> vertices;
    std::vector<Vec3> viewPos;
    std::vector<Vec3> viewNormal;
    std::vector<int> triangles;  // vertex indices, three per triangle
    std::vector<DrawItem> items;
    std::vector<TextItem> texts;
    std::vector<PictureItem> pictures;
    std::vector<BandStretch> stretches;  // of thin rings, in scene order
    std::vector<int> batch;
    std::vector<int> bandBatch;
    struct RingPoint {
        Vec3 view;
        Vec3 outward;
    };
    std::vector<RingPoint> ring;
    std::vector<BandEnd> ends;

    SDL_Surface* direct = nullptr;  // XRGB8888 target of a software renderer, or null

    // This frame's commands and the last frame's, with the triangle corners they name.
    std::vector<Command> commands, lastCommands;
    std::vector<FillVertex> corners, lastCorners;
    std::vector<BandStretch> bands, lastBands;
    std::vector<FillVertex> bandCorners;  // scratch: bands as triangles for SDL
    std::vector<float> rectCorners;       // scratch: rectangles as triangles for SDL
    std::vector<int> rectIndices;
    std::vector<TextureBlit> placed;
    // Drawing: one damage box's steps, and the textures they hold locked.
    struct LockedPixels {
        const std::uint32_t* pixels = nullptr;
        int pitch = 0;
    };
    std::vector<Step> steps;
    std::unordered_map<SDL_Texture*, LockedPixels> lockedTextures;
    // Of one DrawInBands: the next band to take, and how many are drawn.
    struct BandProgress {
        std::atomic<int> next{0}, drawn{0};
    };
    int bandsWanted = 0;                                          // 0: as many as pay
    PixelBox mask{-kUnmasked, -kUnmasked, kUnmasked, kUnmasked};  // of the interface being built
    bool haveLast = false;
    PixelBox lastScreen;

    Impl(SDL_Renderer* r, SDL_Surface* s, int bands)
        : renderer(r),
          atlas(TextAtlas::ForRenderer(r)),
          text(r, atlas.get()),
          sprites(r, text, atlas.get()),
          bandsWanted(std::max(bands, 0)) {
        UseSurface(s);
    }

    void UseSurface(SDL_Surface* s) {
        direct = s && s->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(s) ? s : nullptr;
        haveLast = false;
    }

    // The keys of the meshes and sphere pictures, written into buffers that
    // keep their room: an atom asks for one of each per electron every frame.
    std::string meshKey, pictureKey;

    const UnitMesh& Mesh(const std::string& key, const std::function<UnitMesh()>& make) {
        if (UnitMesh* m = meshes.Get(key)) return *m;
        return meshes.Put(key, make(), 1);
    }

    // 3D ---------------------------------------------------------------

    void AddMesh(const MeshRenderer& m, const ViewProjection& vp) {
        const Transform& t = m.GetTransform();
        Vec3 pos = t.Position();
        Quat rot = t.Rotation().Normalized();
        Vec3 sc = t.LossyScale();
        float maxScale = std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
        if (maxScale <= 0 || m.radius <= 0) return;
        Vec3 centre = vp.ToView(pos);
        bool torus = m.shape == MeshRenderer::Shape::Torus;
        float extent = (m.radius + (torus ? m.tubeRadius : 0)) * maxScale;
        if (centre.z + extent < vp.nearPlane || centre.z - extent > vp.farPlane) return;
        float lodZ = std::max(centre.z, vp.nearPlane);
        float radiusPx = vp.PixelsAt(m.radius * maxScale, lodZ);

        if (torus) {
            float tubePx = vp.PixelsAt(std::max(m.tubeRadius, 0.0f) * maxScale, lodZ);
            if (tubePx < kRibbonBelowPixels) {
                AddRibbon(m, vp, rot, sc, centre, TorusSegmentsFor(radiusPx, m.segments));
                return;
            }
        }
        const UnitMesh* unit;
        if (!torus) {
            int slices = SphereSlicesFor(radiusPx, m.segments);
            int stacks = std::max(slices / 2, 4);
            std::string& key = meshKey;
            key.assign(1, 's');
            AppendBytes(key, slices);
            AppendBytes(key, stacks);
            unit = &Mesh(key, [&] { return MakeSphere(slices, stacks); });
            // Pictures are copied straight into a surface of our own, opaque
            // ones only, and whole spheres in front of the near plane.
            if (direct && m.color.a >= 1 && radiusPx >= 1.5f &&
                radiusPx <= kMaxSpherePicturePixels && centre.z - extent > vp.nearPlane) {
                Vec2 s = vp.ToScreen(centre);
                if (std::fabs(s.x) < kMaxScreenCoord && std::fabs(s.y) < kMaxScreenCoord) {
                    AddSpherePicture(*unit, key, m, s, radiusPx, centre.z - m.radius * maxScale);
                    return;
                }
            }
        } else {
            int segments = TorusSegmentsFor(radiusPx, m.segments);
            float tube = std::max(m.tubeRadius, 0.0f);
            float tubePx = vp.PixelsAt(tube * maxScale, lodZ);
            if (tubePx < kMinTubePixels) tube = kMinTubePixels * lodZ / vp.focal / maxScale;
            int sides = tubePx < 4 ? 6 : 10;
            long ratio = std::lround(tube / m.radius * 4000);
            meshKey.assign(1, 't');
            AppendBytes(meshKey, segments);
            AppendBytes(meshKey, sides);
            AppendBytes(meshKey, ratio);
            unit = &Mesh(meshKey, [&] {
                return MakeTorus(segments, sides, static_cast<float>(ratio) / 4000);
            });
        }

        Mat3 toView = Mat3::FromQuat(vp.toView * rot);
        Vec3 scale = sc * m.radius;
        int base = static_cast<int>(vertices.size());
        Color color = m.color;
        for (size_t i = 0; i < unit->positions.size(); ++i) {
            Vec3 v = toView * Vec3::Scale(unit->positions[i], scale) + centre;
            Vec3 n = toView * unit->normals[i];
            viewPos.push_back(v);
            viewNormal.push_back(n);
            FillVertex sv;
            if (v.z > vp.nearPlane) {
                Vec2 s = vp.ToScreen(v);
                sv.x = s.x;
                sv.y = s.y;
            }
            sv.color = ToColor8(m.emissive ? color : ShadeVertex(color, n));
            vertices.push_back(sv);
        }
        size_t firstTriangle = triangles.size();
        for (size_t k = 0; k + 2 < unit->indices.size(); k += 3) {
            int a = base + unit->indices[k], b = base + unit->indices[k + 1],
                c = base + unit->indices[k + 2];
            const Vec3 &pa = viewPos[a], &pb = viewPos[b], &pc = viewPos[c];
            if (pa.z <= vp.nearPlane || pb.z <= vp.nearPlane || pc.z <= vp.nearPlane) continue;
            // Back faces: the mean normal points away from the eye at the origin.
            Vec3 n = viewNormal[a] + viewNormal[b] + viewNormal[c];
            if (Vec3::Dot(n, pa + pb + pc) >= 0) continue;
            bool far = false;
            for (int idx : {a, b, c})
                far |= std::fabs(vertices[idx].x) > kMaxScreenCoord ||
                       std::fabs(vertices[idx].y) > kMaxScreenCoord;
            if (far) continue;
            if (torus)
                items.push_back({(pa.z + pb.z + pc.z) / 3, static_cast<int>(triangles.size()), 1,
                                 DrawItem::Kind::Triangles, color.a < 1});
            triangles.insert(triangles.end(), {a, b, c});
        }
        int count = static_cast<int>((triangles.size() - firstTriangle) / 3);
        if (!torus && count > 0) {
            float nearest = centre.z - m.radius * maxScale;
            items.push_back({nearest, static_cast<int>(firstTriangle), count,
                             DrawItem::Kind::Triangles, color.a < 1});
            AddHalo(m, vp, centre, radiusPx, nearest);
        }
    }

    // The rasteriser does not smooth edges, so a sphere gets a thin rim that
    // fades out over about a pixel: round, soft silhouettes at any size.
    void AddHalo(const MeshRenderer& m, const ViewProjection& vp, Vec3 centre, float radiusPx,
                 float depth) {
        if (radiusPx < 1.5f || centre.z <= vp.nearPlane) return;
        int first = static_cast<int>(triangles.size());
        AppendHalo(vp.ToScreen(centre), radiusPx, m.color, m.emissive, vertices, triangles);
        viewPos.resize(vertices.size(), centre);
        viewNormal.resize(vertices.size(), Vec3{});
        items.push_back({depth, first, static_cast<int>(triangles.size() - first) / 3,
                         DrawItem::Kind::Triangles, true});
    }

    // A small opaque sphere with its rim as one picture, sorted at its nearest point.
    void AddSpherePicture(const UnitMesh& unit, const std::string& meshKey, const MeshRenderer& m,
                          Vec2 screen, float radiusPx, float depth) {
        // The centre to a quarter pixel and the radius to an eighth: it still
        // moves and grows smoothly, and an orbit's worth of frames reuses a few.
        const float qx = std::round(screen.x * 4) / 4, qy = std::round(screen.y * 4) / 4;
        const float fx = qx - std::floor(qx), fy = qy - std::floor(qy);
        const long eighths = std::lround(radiusPx * 8);
        const float r = static_cast<float>(eighths) / 8;
        const Color8 c8 = ToColor8(m.color);
        const Color color{c8.r / 255.0f, c8.g / 255.0f, c8.b / 255.0f, 1};
        const int half = static_cast<int>(std::ceil(r + 0.7f)) + 2;
        const int size = 2 * half + 1;
        std::string& key = pictureKey;
        key = meshKey;
        AppendBytes(key, eighths);
        for (std::uint8_t b : {static_cast<std::uint8_t>(fx * 4), static_cast<std::uint8_t>(fy * 4),
                               c8.r, c8.g, c8.b, static_cast<std::uint8_t>(m.emissive)})
            AppendBytes(key, b);
        std::shared_ptr<const PremultipliedImage> image;
        if (auto* hit = spherePictures.Get(key)) {
            image = *hit;
        } else {
            image = std::make_shared<const PremultipliedImage>(MakeSpherePicture(
                unit, color, m.emissive, r,
                {static_cast<float>(half) + fx, static_cast<float>(half) + fy}, size));
            spherePictures.Put(key, image,
                               static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
        }
        items.push_back({depth, static_cast<int>(pictures.size()), 0, DrawItem::Kind::Picture});
        pictures.push_back({std::move(image), static_cast<int>(std::floor(qx)) - half,
                            static_cast<int>(std::floor(qy)) - half});
    }

    // A ring too thin to show its roundness is drawn as a band facing the
    // camera: six triangles a segment instead of a dozen or more, no gaps
    // where a real tube of a pixel or two would break up, and soft edges.
    void AddRibbon(const MeshRenderer& m, const ViewProjection& vp, Quat rot, Vec3 sc, Vec3 centre,
                   int segments) {
        Mat3 toView = Mat3::FromQuat(vp.toView * rot);
        Vec3 scale = sc * m.radius;
        float maxScale = std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
        ring.clear();
        for (int i = 0; i < segments; ++i) {
            float u = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            Vec3 radial{std::cos(u), std::sin(u), 0};
            Vec3 v = toView * Vec3::Scale(radial, scale) + centre;
            Vec3 out = (toView * radial).Normalized();
            ring.push_back({v, out});
        }
        ends.clear();
        for (int i = 0; i < segments; ++i) {
            const RingPoint& p = ring[static_cast<size_t>(i)];
            const RingPoint& prev = ring[static_cast<size_t>((i + segments - 1) % segments)];
            const RingPoint& next = ring[static_cast<size_t>((i + 1) % segments)];
            bool visible =
                p.view.z > vp.nearPlane && prev.view.z > vp.nearPlane && next.view.z > vp.nearPlane;
            Vec2 s = visible ? vp.ToScreen(p.view) : Vec2{};
            Vec2 d = visible ? vp.ToScreen(next.view) - vp.ToScreen(prev.view) : Vec2{1, 0};
            float len = d.Length();
            Vec2 across = len > 1e-6f ? Vec2{-d.y / len, d.x / len} : Vec2{0, 1};
            float half =
                std::max(vp.PixelsAt(m.tubeRadius * maxScale, std::max(p.view.z, vp.nearPlane)),
                         kMinTubePixels);
            // Lit as the side of the tube that faces the eye, leaning outward.
            Vec3 eye = (-p.view).Normalized();
            Color8 col = ToColor8(
                m.emissive ? m.color : ShadeVertex(m.color, (p.outward * 0.5f + eye).Normalized()));
            ends.push_back({s.x, s.y, across.x, across.y, half, col});
        }
        for (int i = 0; i < segments; ++i) {
            int j = (i + 1) % segments;
            const Vec3 &a = ring[static_cast<size_t>(i)].view,
                       &b = ring[static_cast<size_t>(j)].view;
            if (a.z <= vp.nearPlane || b.z <= vp.nearPlane) continue;
            items.push_back({(a.z + b.z) * 0.5f, static_cast<int>(stretches.size()), 1,
                             DrawItem::Kind::Band, true});
            stretches.push_back({ends[static_cast<size_t>(i)], ends[static_cast<size_t>(j)]});
        }
    }

    void AddText(const TextMesh& tm, const ViewProjection& vp) {
        if (tm.text.empty() || tm.color.a <= 0) return;
        Vec3 v = vp.ToView(tm.GetTransform().Position());
        if (v.z <= vp.nearPlane || v.z > vp.farPlane) return;
        int px = static_cast<int>(std::lround(vp.PixelsAt(tm.characterSize, v.z)));
        if (px < 4) return;
        items.push_back({v.z, static_cast<int>(texts.size()), 0, DrawItem::Kind::Text});
        texts.push_back({&tm, vp.ToScreen(v), std::min(px, 256)});
    }

    PixelTarget Direct() const {
        return {static_cast<std::uint32_t*>(direct->pixels), direct->pitch / 4, direct->w,
                direct->h};
    }

    void FlushTriangles(bool translucent) {
        if (batch.empty()) return;
        Command c;
        c.kind = Command::Kind::Triangles;
        c.blend = translucent;
        c.first = static_cast<int>(corners.size());
        c.count = static_cast<int>(batch.size());
        PointBounds bounds;
        for (int i : batch) {
            const FillVertex& v = vertices[static_cast<size_t>(i)];
            corners.push_back(v);
            bounds.Add(v.x, v.y);
        }
        c.box = bounds.Box();
        commands.push_back(c);
        batch.clear();
    }

    void FlushBands() {
        if (bandBatch.empty()) return;
        Command c;
        c.kind = Command::Kind::Bands;
        c.blend = true;
        c.first = static_cast<int>(bands.size());
        c.count = static_cast<int>(bandBatch.size());
        PointBounds bounds;
        for (int i : bandBatch) {
            const BandStretch& b = stretches[static_cast<size_t>(i)];
            bands.push_back(b);
            for (const BandEnd* e : {&b.from, &b.to})
                for (float side : {-1.0f, 1.0f}) {
                    const float o = side * (e->half + kBandFadeOut);
                    bounds.Add(e->x + e->acrossX * o, e->y + e->acrossY * o);
                }
        }
        c.box = bounds.Box();
        commands.push_back(c);
        bandBatch.clear();
    }

    // Whatever is waiting to become a command, in the order it came.
    void FlushBatches(bool translucent) {
        FlushTriangles(translucent);
        FlushBands();
    }

    static void SetBlit(Command& c, const TextureBlit& b) {
        c.blit = b;
        c.box = BoxAround(b.x, b.y, b.x + b.w, b.y + b.h);
        c.exact = b.w == static_cast<float>(b.textureW) && b.h == static_cast<float>(b.textureH) &&
                  b.x == std::floor(b.x) && b.y == std::floor(b.y);
    }

    void AddBlit(const TextureBlit& b, Color tint) {
        Command c;
        c.kind = Command::Kind::Blit;
        SetBlit(c, b);
        c.color = ToColor8(tint);
        c.mask = mask;
        commands.push_back(c);
    }

    void Draw3D(Scene& scene, Vec2 size) {
        const Camera* camera = nullptr;
        for (Component* c : scene.Components()) {
            auto* cam = ComponentCast<Camera>(c);
            if (cam && cam->enabled && cam->GetObject().ActiveInHierarchy()) {
                camera = cam;
                break;
            }
        }
        Command clear;
        clear.kind = Command::Kind::Clear;
        clear.color = ToColor8(camera ? camera->background : kNoCameraBackground);
        clear.color.a = 255;
        clear.box = {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
        commands.push_back(clear);
        if (!camera) return;

        ViewProjection vp = MakeViewProjection(camera->GetTransform(), *camera, size);
        vertices.clear();
        viewPos.clear();
        viewNormal.clear();
        triangles.clear();
        items.clear();
        texts.clear();
        pictures.clear();
        stretches.clear();
        for (Component* c : scene.Components()) {
            if (!c || !c->enabled) continue;
            if (auto* m = ComponentCast<MeshRenderer>(c)) {
                if (m->GetObject().ActiveInHierarchy()) AddMesh(*m, vp);
            } else if (auto* tm = ComponentCast<TextMesh>(c)) {
                if (tm->GetObject().ActiveInHierarchy()) AddText(*tm, vp);
            }
        }
        // Painter's order: farthest first; ties keep scene order so frames repeat exactly.
        std::stable_sort(items.begin(), items.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
        bool translucent = false;
        for (const DrawItem& it : items) {
            if (it.kind == DrawItem::Kind::Band) {
                FlushTriangles(translucent);
                bandBatch.push_back(it.index);
                continue;
            }
            FlushBands();
            if (it.kind == DrawItem::Kind::Text) {
                FlushTriangles(translucent);
                const TextItem& t = texts[it.index];
                TextureBlit b;
                if (t.mesh->color.a > 0 &&
                    text.PlaceCentred(t.mesh->text, t.px, t.mesh->bold, t.screen, 1, b)) {
                    AddBlit(b, t.mesh->color);
                    ++last.uiItems;
                }
                continue;
            }
            if (it.kind == DrawItem::Kind::Picture) {
                FlushTriangles(translucent);
                const PictureItem& p = pictures[static_cast<size_t>(it.index)];
                Command c;
                c.kind = Command::Kind::Picture;
                c.box = {p.x, p.y, p.x + p.image->width, p.y + p.image->height};
                c.image = p.image;
                commands.push_back(std::move(c));
                continue;
            }
            // Opaque runs draw without blending, which the software renderer does faster.
            if (it.blend != translucent) FlushTriangles(translucent);
            translucent = it.blend;
            auto first = triangles.begin() + it.index;
            batch.insert(batch.end(), first, first + 3 * it.count);
        }
        FlushBatches(translucent);
        // A band stretch counts as the six triangles a renderer without bands draws.
        last.triangles = static_cast<int>(triangles.size() / 3 + 6 * stretches.size());
    }

    // Interface ----------------------------------------------------------

    // A filled rectangle in whole pixels, its corners rounded by `radiusPx`.
    void FillRect(const Rect& rect, Color c, float radiusPx) {
        const PixelBox box = FillBox(rect);
        const int w = box.x1 - box.x0, h = box.y1 - box.y0;
        if (w <= 0 || h <= 0 || c.a <= 0) return;
        ++last.uiItems;
        Command f;
        f.kind = Command::Kind::Fill;
        f.box = box;
        f.color = ToColor8(c);
        f.radius = std::min(static_cast<int>(std::lround(radiusPx)), std::min(w, h) / 2);
        f.mask = mask;
        commands.push_back(f);
    }

    void DrawPicture(const SpritePtr& sprite, const Rect& rect, Color c, bool preserveAspect,
                     float cornerPx) {
        if (c.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
        if (!sprite || sprite->kind == Sprite::Kind::Solid) {
            FillRect(rect, c, cornerPx);
            return;
        }
        int dw = static_cast<int>(std::lround(rect.w)), dh = static_cast<int>(std::lround(rect.h));
        const SpriteTexture* tex = sprites.Get(sprite, dw, dh);
        if (!tex) return;
        SDL_FRect dst{rect.x, rect.y, rect.w, rect.h};
        if (preserveAspect && tex->w > 0 && tex->h > 0) {
            float k =
                std::min(rect.w / static_cast<float>(tex->w), rect.h / static_cast<float>(tex->h));
            dst.w = static_cast<float>(tex->w) * k;
            dst.h = static_cast<float>(tex->h) * k;
            dst.x = rect.x + (rect.w - dst.w) * 0.5f;
            dst.y = rect.y + (rect.h - dst.h) * 0.5f;
        }
        AddBlit({tex->texture, tex->serial, dst.x, dst.y, dst.w, dst.h, 0, 0, tex->w, tex->h}, c);
        ++last.uiItems;
    }

    // The sizes the painter fitted the best-fit texts to, in the order the
    // frame asks for them. A frame asks what the last one did, in the same
    // order, unless something changed; one comparison then answers instead
    // of the painter's keyed lookup. A text that comes or goes puts the
    // rest out of step for a frame, when the painter answers them again.
    struct FitAnswer {
        std::string text;
        int largest = 0, smallest = 0;
        float w = 0, h = 0;
        bool bold = false, wrap = false;
        int px = 0;
    };
    std::vector<FitAnswer> fitAnswers;
    size_t fitsAsked = 0;  // this frame

    int FitSize(const Text& t, int largest, int smallest, const Rect& rect) {
        if (fitsAsked < fitAnswers.size()) {
            const FitAnswer& a = fitAnswers[fitsAsked];
            if (a.largest == largest && a.smallest == smallest && a.w == rect.w && a.h == rect.h &&
                a.bold == t.bold && a.wrap == t.wrap && a.text == t.text) {
                ++fitsAsked;
                return a.px;
            }
        } else {
            fitAnswers.emplace_back();
        }
        FitAnswer& a = fitAnswers[fitsAsked++];
        a.px = text.FitSize(t.text, largest, smallest, t.bold, t.wrap, rect);
        a.text = t.text;
        a.largest = largest;
        a.smallest = smallest;
        a.w = rect.w;
        a.h = rect.h;
        a.bold = t.bold;
        a.wrap = t.wrap;
        return a.px;
    }

    // A button's graphics take its state's tint.
    static Color Tint(const Object& o) {
        Color tint = Color::White();
        if (auto* b = o.GetEnabledComponent<Button>())
            tint = !b->interactable ? b->disabledTint : b->pressed ? b->pressedTint : tint;
        return tint;
    }

    // A fill's whole pixels: those the rectangle covers at least half of.
    static PixelBox FillBox(const Rect& rect) {
        return {static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
                static_cast<int>(std::lround(rect.x + rect.w)),
                static_cast<int>(std::lround(rect.y + rect.h))};
    }

    // The large plain opaque fills the interface draws (square cornered, of
    // one colour), each cut by its mask, with how many graphics come before
    // it: what a later one holds whole would be painted over, so it is
    // neither drawn nor, for a text, drawn into a texture (the table over the
    // atom view's texts). Found before the interface is built, in its order.
    // Only panels of a quarter of the screen or more: smaller fills seldom
    // hide anything, and every graphic is checked against each one.
    struct Cover {
        int order;
        PixelBox box;
    };
    std::vector<Cover> covers;
    int graphicsMet = 0;  // while building: the graphics met so far

    void FindCovers(const Object& o, PixelBox clip, std::int64_t leastArea, int& order) {
        if (!o.ActiveSelf() || OffToggleOfCheckmark(o)) return;
        for (auto& c : o.Components()) {
            auto* g = ComponentCast<const Graphic>(c.get());
            if (!g || !g->enabled) continue;
            ++order;
            auto* img = ComponentCast<const Image>(g);
            if (!img || (img->sprite && img->sprite->kind != Sprite::Kind::Solid)) continue;
            if (ToColor8(Mul(img->color, Tint(o))).a != 255 ||
                std::lround(img->cornerRadius * InterfaceScale(o)) > 0)
                continue;
            const PixelBox box = FillBox(InterfaceRect(o)).Cut(clip);
            if (!box.Empty() && std::int64_t{box.x1 - box.x0} * (box.y1 - box.y0) >= leastArea)
                covers.push_back({order, box});
        }
        if (o.GetEnabledComponent<RectMask>()) clip = clip.Cut(FillBox(InterfaceRect(o)));
        for (auto& child : o.Children()) FindCovers(*child, clip, leastArea, order);
    }

    // Whether a fill drawn after graphic `order` holds all of `box`.
    bool PaintedOver(int order, const PixelBox& box) const {
        for (auto it = covers.rbegin(); it != covers.rend() && it->order > order; ++it)
            if (it->box.Holds(box)) return true;
        return false;
    }
    bool PaintedOver(int order, const Rect& r) const {
        return PaintedOver(order, BoxAround(r.x, r.y, r.x + r.w, r.y + r.h));
    }

    void DrawUi(const Object& o) {
        if (!o.ActiveSelf() || OffToggleOfCheckmark(o)) return;
        const Color tint = Tint(o);
        bool laidOut = false;
        Rect rect;
        float scale = 1;
        for (auto& c : o.Components()) {
            auto* g = ComponentCast<const Graphic>(c.get());
            if (!g || !g->enabled) continue;
            const int order = ++graphicsMet;
            if (!laidOut) {
                rect = InterfaceRect(o);
                scale = InterfaceScale(o);
                laidOut = true;
            }
            if (auto* img = ComponentCast<const Image>(g)) {
                if (PaintedOver(order, rect)) continue;
                DrawPicture(img->sprite, rect, Mul(img->color, tint), img->preserveAspect,
                            img->cornerRadius * scale);
            } else if (auto* raw = ComponentCast<const RawImage>(g)) {
                if (PaintedOver(order, rect)) continue;
                DrawPicture(raw->texture, rect, raw->color, false, 0);
            } else if (auto* t = ComponentCast<const Text>(g)) {
                int px = static_cast<int>(std::lround(t->fontSize * scale));
                if (t->bestFit)
                    px = FitSize(*t, px, static_cast<int>(std::lround(t->minFontSize * scale)),
                                 rect);
                if (t->color.a <= 0) continue;
                // Lines may reach past the box: only what they would cover counts.
                if (PaintedOver(order, rect) &&
                    PaintedOver(
                        order, text.BlockBounds(t->text, px, t->bold, t->wrap, rect, t->alignment)))
                    continue;
                placed.clear();
                last.uiItems +=
                    text.PlaceBlock(t->text, px, t->bold, t->wrap, rect, t->alignment, placed);
                for (const TextureBlit& b : placed) AddBlit(b, t->color);
            }
        }
        const PixelBox outer = mask;
        if (o.GetEnabledComponent<RectMask>()) {
            if (!laidOut) rect = InterfaceRect(o);
            // Whole pixels the rectangle covers at least half of, as the fills round them.
            mask = mask.Cut(FillBox(rect));
        }
        for (auto& child : o.Children()) DrawUi(*child);
        mask = outer;
    }

    // Drawing the commands ---------------------------------------------------

    bool sdlQueued = false;  // SDL holds copies that must land before a direct fill

    void FlushSdl() {
        if (!sdlQueued) return;
        if (SDL_RenderFlush(renderer) != 0) LogSdlError("SDL_RenderFlush failed");
        sdlQueued = false;
    }

    PixelTarget Clipped(const PixelBox& clip) const {
        PixelTarget t = Direct();
        t.clipX0 = clip.x0;
        t.clipY0 = clip.y0;
        t.clipX1 = clip.x1;
        t.clipY1 = clip.y1;
        return t;
    }

    // Copies blend; the blend mode is set each time because an atlas page
    // also holds the white pixel, which opaque fills draw without.
    bool Tint(SDL_Texture* t, Color8 s) {
        if (SDL_SetTextureColorMod(t, s.r, s.g, s.b) != 0 || SDL_SetTextureAlphaMod(t, s.a) != 0 ||
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND) != 0) {
            LogSdlError("SDL_SetTextureColorMod failed");
            return false;
        }
        return true;
    }

    // Triangles in one colour each corner, drawn as copies of the white
    // pixel (see SpriteTextures::White); `colorStride` 0 gives all one colour.
    // On a GPU renderer (the one with an atlas) opaque ones blend as well:
    // an opaque colour blends to exactly itself, and a GL driver keeps a copy
    // of its drawing state for every switch of blending between draws, which
    // the interface's fills and texts otherwise make at almost every draw.
    void DrawSolid(const float* xy, int xyStride, const Color8* colors, int colorStride,
                   int vertexCount, const int* indices, int indexCount, bool blend) {
        SDL_Texture* white = sprites.White();
        const SDL_BlendMode mode = blend || atlas ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        if (white ? SDL_SetTextureBlendMode(white, mode) != 0
                  : SDL_SetRenderDrawBlendMode(renderer, mode) != 0)
            LogSdlError("SDL_SetRenderDrawBlendMode failed");
        if (SDL_RenderGeometryRaw(renderer, white, xy, xyStride,
                                  reinterpret_cast<const SDL_Color*>(colors), colorStride,
                                  white ? sprites.WhiteCentre() : nullptr, 0, vertexCount, indices,
                                  indexCount, indices ? static_cast<int>(sizeof(int)) : 0) != 0)
            LogSdlError("SDL_RenderGeometry failed");
    }

    // Whole-pixel rectangles in one colour, each as two triangles.
    void FillRectsWithSdl(const SDL_Rect* rects, int count, Color8 color) {
        rectCorners.clear();
        rectIndices.clear();
        for (int i = 0; i < count; ++i) {
            const SDL_Rect& r = rects[i];
            if (r.w <= 0 || r.h <= 0) continue;
            const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
            const float x1 = static_cast<float>(r.x + r.w), y1 = static_cast<float>(r.y + r.h);
            const int base = static_cast<int>(rectCorners.size() / 2);
            rectCorners.insert(rectCorners.end(), {x0, y0, x1, y0, x1, y1, x0, y1});
            rectIndices.insert(rectIndices.end(),
                               {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        if (rectIndices.empty()) return;
        DrawSolid(rectCorners.data(), static_cast<int>(2 * sizeof(float)), &color, 0,
                  static_cast<int>(rectCorners.size() / 2), rectIndices.data(),
                  static_cast<int>(rectIndices.size()), color.a != 255);
    }

    // The SDL way to a rounded rectangle: three bands and the four quarters of a disc.
    void FillWithSdl(const Command& c) {
        const int x0 = c.box.x0, y0 = c.box.y0, x1 = c.box.x1, y1 = c.box.y1, r = c.radius;
        const int w = x1 - x0, h = y1 - y0;
        if (r < 1) {
            SDL_Rect all{x0, y0, w, h};
            FillRectsWithSdl(&all, 1, c.color);
            return;
        }
        SDL_Rect bands[3] = {
            {x0 + r, y0, w - 2 * r, r}, {x0, y0 + r, w, h - 2 * r}, {x0 + r, y1 - r, w - 2 * r, r}};
        FillRectsWithSdl(bands, 3, c.color);
        SDL_Texture* disc = sprites.Disc(r);
        if (!disc || !Tint(disc, c.color)) return;
        SDL_Rect quarters[4][2] = {{{0, 0, r, r}, {x0, y0, r, r}},
                                   {{r, 0, r, r}, {x1 - r, y0, r, r}},
                                   {{0, r, r, r}, {x0, y1 - r, r, r}},
                                   {{r, r, r, r}, {x1 - r, y1 - r, r, r}}};
        for (auto& q : quarters)
            if (SDL_RenderCopy(renderer, disc, &q[0], &q[1]) != 0)
                LogSdlError("SDL_RenderCopy failed");
    }

    void DrawWithSdl(const FillVertex* v, int count, bool blend) {
        DrawSolid(&v->x, static_cast<int>(sizeof(FillVertex)), &v->color,
                  static_cast<int>(sizeof(FillVertex)), count, nullptr, 0, blend);
    }

    // Whether the command is drawn into the surface by our own code, which
    // then needs nothing from SDL but, for a copy, its texture's pixels:
    // locked here (once per texture) and kept in `s` until UnlockSteps.
    bool PrepareDirect(Step& s) {
        const Command& c = *s.command;
        if (!direct) return false;
        if (c.kind != Command::Kind::Blit) return true;
        // Scaled or between pixels, SDL re-rounds the source; far away, our ints would overflow.
        const float limit = kMaxScreenCoord;
        if (!c.exact || std::fabs(c.blit.x) > limit || std::fabs(c.blit.y) > limit) return false;
        auto [at, fresh] = lockedTextures.try_emplace(c.blit.texture);
        if (fresh && !LockReadable(c.blit.texture, at->second.pixels, at->second.pitch)) {
            lockedTextures.erase(at);
            return false;
        }
        // The copy's own pixels: the whole texture, or its region of a shared page.
        s.pixels = at->second.pixels + c.blit.sourceY * at->second.pitch + c.blit.sourceX;
        s.pitch = at->second.pitch;
        return true;
    }

    void UnlockSteps() {
        for (auto& [texture, pixels] : lockedTextures) UnlockReadable(texture);
        lockedTextures.clear();
    }

    // Pixel work only, no call into SDL: any thread may run it for any rows
    // of the surface, and clipped to any box it leaves every pixel inside as
    // drawing it whole would.
    void DrawDirect(const Step& s, const PixelBox& clip) const {
        const Command& c = *s.command;
        const PixelTarget t = Clipped(clip);
        switch (c.kind) {
            case Command::Kind::Clear:
                FillRoundedRect(t, c.box.x0, c.box.y0, c.box.x1, c.box.y1,
                                {c.color.r, c.color.g, c.color.b, 255}, 0);
                break;
            case Command::Kind::Fill:
                FillRoundedRect(t, c.box.x0, c.box.y0, c.box.x1, c.box.y1,
                                {c.color.r, c.color.g, c.color.b, c.color.a}, c.radius);
                break;
            case Command::Kind::Blit:
                BlendTinted(t, s.pixels, s.pitch, c.blit.textureW, c.blit.textureH,
                            static_cast<int>(c.blit.x), static_cast<int>(c.blit.y), c.color);
                break;
            case Command::Kind::Picture:
                BlendImage(t, *c.image, c.box.x0, c.box.y0);
                break;
            case Command::Kind::Bands:
                FillBands(t, &bands[static_cast<size_t>(c.first)], static_cast<size_t>(c.count));
                break;
            case Command::Kind::Triangles:
                FillTriangleList(t, &corners[static_cast<size_t>(c.first)],
                                 static_cast<size_t>(c.count), c.blend);
                break;
        }
    }

    // Through SDL's renderer, clipped by its clip rectangle: everything in a
    // window, and the copies a surface of our own leaves to SDL.
    void RunWithSdl(const Command& c) {
        switch (c.kind) {
            case Command::Kind::Clear:
                if (SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, 255) != 0 ||
                    SDL_RenderClear(renderer) != 0)
                    LogSdlError("SDL_RenderClear failed");
                break;
            case Command::Kind::Fill:
                FillWithSdl(c);
                break;
            case Command::Kind::Blit: {
                if (!Tint(c.blit.texture, c.color)) break;
                const SDL_Rect src{c.blit.sourceX, c.blit.sourceY, c.blit.textureW,
                                   c.blit.textureH};
                SDL_FRect dst{c.blit.x, c.blit.y, c.blit.w, c.blit.h};
                if (SDL_RenderCopyF(renderer, c.blit.texture, &src, &dst) != 0)
                    LogSdlError("SDL_RenderCopyF failed");
                sdlQueued = true;
                break;
            }
            case Command::Kind::Picture:
                break;  // made only for a surface of our own
            case Command::Kind::Bands: {
                const BandStretch* b = &bands[static_cast<size_t>(c.first)];
                bandCorners.clear();
                for (int i = 0; i < c.count; ++i) AppendBandTriangles(b[i], bandCorners);
                DrawWithSdl(bandCorners.data(), static_cast<int>(bandCorners.size()), true);
                break;
            }
            case Command::Kind::Triangles:
                DrawWithSdl(&corners[static_cast<size_t>(c.first)], c.count, c.blend);
                break;
        }
    }

    // How `box` is shared out: in `bands` bands of rows, each running every
    // step clipped to its rows (so each pixel still sees the same operations
    // in the same order), by `threads` threads that take the next band left
    // until none is.
    struct Sharing {
        int bands = 1, threads = 1;
    };
    Sharing ShareOut(const Step* steps, size_t count, const PixelBox& box) const {
        const int rows = std::max(box.y1 - box.y0, 1);
        const int threads = WorkerPool::Shared().Workers() + 1;
        if (bandsWanted > 0) {
            const int bands = std::min(bandsWanted, rows);
            return {bands, std::min(bands, threads)};
        }
        if (threads <= 1) return {};
        std::int64_t pixels = 0;
        for (size_t i = 0; i < count; ++i) {
            const PixelBox b = steps[i].command->Visible().Cut(steps[i].clip);
            if (!b.Empty()) pixels += std::int64_t{b.x1 - b.x0} * (b.y1 - b.y0);
        }
        if (pixels < kPixelsWorthSharing) return {};
        const int bands = std::clamp(rows / kMinBandRows, 1, threads * kBandsPerThread);
        return {bands, std::min(bands, threads)};
    }

    // Steps that are all drawn by our own code, shared out over `box`'s rows.
    void DrawInBands(const Step* steps, size_t count, const PixelBox& box) {
        const Sharing share = ShareOut(steps, count, box);
        if (share.bands <= 1) {
            for (size_t i = 0; i < count; ++i) DrawDirect(steps[i], steps[i].clip);
            return;
        }
        // Jobs still queued from the last call take nothing more; let them go first.
        helpers.reset();
        auto progress = std::make_shared<BandProgress>();
        auto drawBands = [this, steps, count, box, n = share.bands, progress] {
            const int rows = box.y1 - box.y0;
            for (int k; (k = progress->next.fetch_add(1, std::memory_order_relaxed)) < n;) {
                const PixelBox strip{-kUnmasked, box.y0 + rows * k / n, kUnmasked,
                                     box.y0 + rows * (k + 1) / n};
                for (size_t i = 0; i < count; ++i) {
                    const PixelBox clip = steps[i].clip.Cut(strip);
                    if (steps[i].command->Visible().Meets(clip)) DrawDirect(steps[i], clip);
                }
                progress->drawn.fetch_add(1, std::memory_order_release);
            }
        };
        helpers = std::make_unique<WorkerBatch>();
        for (int t = 1; t < share.threads; ++t) helpers->Run([drawBands](int) { drawBands(); });
        drawBands();
        // Waiting without sleeping: on a busy machine a thread that sleeps
        // here can wait a long while for a core again.
        while (progress->drawn.load(std::memory_order_acquire) < share.bands)
            std::this_thread::yield();
    }

    // What must be drawn again: the boxes of the commands that are not in
    // both this frame and the last. The commands found in both come in the
    // same order in each, so outside those boxes every pixel would come out
    // as it already is. The result is a few boxes that do not overlap, so no
    // pixel is drawn twice.
    std::vector<PixelBox> Damage(const PixelBox& screen) const {
        std::vector<PixelBox> boxes;
        auto mark = [&](const Command& c) {
            PixelBox b = c.Visible().Cut(screen);
            if (!b.Empty()) boxes.push_back(b);
        };
        auto same = [&](size_t i, size_t j) {
            return commands[i].SameAs(lastCommands[j], corners, lastCorners, bands, lastBands);
        };
        const size_t n = commands.size(), m = lastCommands.size();
        size_t i = 0, j = 0;
        while (i < n && j < m) {
            if (same(i, j)) {
                ++i, ++j;
                continue;
            }
            // A few commands more or fewer (a label shown or hidden) line up again nearby.
            bool lined = false;
            for (size_t k = 1; k <= kResyncReach && !lined; ++k) {
                if (i + k < n && same(i + k, j)) {
                    for (size_t x = i; x < i + k; ++x) mark(commands[x]);
                    i += k;
                    lined = true;
                } else if (j + k < m && same(i, j + k)) {
                    for (size_t x = j; x < j + k; ++x) mark(lastCommands[x]);
                    j += k;
                    lined = true;
                }
            }
            if (!lined) {
                mark(commands[i++]);
                mark(lastCommands[j++]);
            }
        }
        for (; i < n; ++i) mark(commands[i]);
        for (; j < m; ++j) mark(lastCommands[j]);
        // Boxes that meet become one (the batches of a moving 3D model all do).
        std::vector<PixelBox> merged;
        for (const PixelBox& b : boxes) {
            PixelBox grown = b;
            for (bool joined = true; joined;) {
                joined = false;
                for (size_t k = 0; k < merged.size(); ++k)
                    if (merged[k].Meets(grown)) {
                        grown = grown.Join(merged[k]);
                        merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(k));
                        joined = true;
                        break;
                    }
            }
            merged.push_back(grown);
        }
        boxes = std::move(merged);
        // A command that cannot be drawn in part is drawn whole, and so is
        // everything under and over it there; boxes that meet become one.
        for (bool changed = true; changed;) {
            changed = false;
            for (PixelBox& d : boxes)
                for (const Command& c : commands) {
                    PixelBox b = c.Visible().Cut(screen);
                    if (!c.exact && b.Meets(d) && !d.Holds(b)) {
                        d = d.Join(b);
                        changed = true;
                    }
                }
            for (size_t a = 0; a < boxes.size() && !changed; ++a)
                for (size_t b = a + 1; b < boxes.size() && !changed; ++b)
                    if (boxes[a].Meets(boxes[b]) || boxes.size() > kMaxDamageBoxes) {
                        boxes[a] = boxes[a].Join(boxes[b]);
                        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
                        changed = true;
                    }
        }
        return boxes;
    }

    void Build(Scene& scene, Vec2 size) {
        // Made before anything is drawn: placing it in an atlas page while
        // draws that read the page are queued makes a GL driver finish them first.
        if (!direct) sprites.White();
        commands.clear();
        corners.clear();
        bands.clear();
        fitsAsked = 0;
        Draw3D(scene, size);
        const std::vector<Object*> canvases = CanvasesInDrawOrder(scene);
        covers.clear();
        const std::int64_t quarter =
            static_cast<std::int64_t>(size.x) * static_cast<std::int64_t>(size.y) / 4;
        int order = 0;
        for (Object* canvas : canvases) FindCovers(*canvas, mask, quarter, order);
        graphicsMet = 0;
        for (Object* canvas : canvases) DrawUi(*canvas);
        // Answers past this frame's questions are kept for none.
        fitAnswers.resize(std::min(fitAnswers.size(), fitsAsked));
    }

    // The text lines placed while their textures were still being drawn get
    // them; a line that could not be drawn is not drawn, as if never placed.
    void FinishText() {
        text.FinishLines();
        sprites.FinishPlates();
        int dropped = 0;
        for (Command& c : commands) {
            if (c.kind != Command::Kind::Blit || c.blit.texture) continue;
            const TextPainter::FinishedLine line = text.Finished(c.blit.serial);
            if (!line.texture) {
                ++dropped;
                continue;
            }
            TextureBlit b = c.blit;
            b.texture = line.texture;
            b.sourceX = line.sourceX;
            b.sourceY = line.sourceY;
            if (line.w != b.textureW || line.h != b.textureH) {
                // Not expected (a line's measure is the size of its surface):
                // drawn where it was placed, as large as it came out.
                b.w *= static_cast<float>(line.w) / static_cast<float>(b.textureW);
                b.h *= static_cast<float>(line.h) / static_cast<float>(b.textureH);
                b.textureW = line.w;
                b.textureH = line.h;
            }
            SetBlit(c, b);
        }
        if (dropped == 0) return;
        commands.erase(std::remove_if(commands.begin(), commands.end(),
                                      [](const Command& c) {
                                          return c.kind == Command::Kind::Blit && !c.blit.texture;
                                      }),
                       commands.end());
        last.uiItems -= dropped;
    }

    void Execute(Vec2 size) {
        const PixelBox screen{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
        // Only pixels of our own keep the last frame (a surface, or a window
        // drawn in software); a GL window's back buffer does not.
        const bool keepsPixels = direct != nullptr;
        std::vector<PixelBox> damage;
        if (keepsPixels && haveLast && lastScreen == screen)
            damage = Damage(screen);
        else
            damage = {screen};
        bool clipped = false;
        auto clipTo = [&](const PixelBox& b) {
            FlushSdl();
            SDL_Rect clip{b.x0, b.y0, std::max(b.x1 - b.x0, 0), std::max(b.y1 - b.y0, 0)};
            if (SDL_RenderSetClipRect(renderer, &clip) != 0)
                LogSdlError("SDL_RenderSetClipRect failed");
            clipped = true;
        };
        for (const PixelBox& d : damage) {
            PixelBox current = d;
            if (keepsPixels) clipTo(d);
            steps.clear();
            for (const Command& c : commands) {
                if (!c.Visible().Meets(d)) continue;
                // A masked command draws only inside its mask, in this box.
                steps.push_back({&c, d.Cut(c.mask)});
            }
            // Runs of steps drawn by our own code go in bands; each step SDL
            // draws comes between them, in its place in the order.
            for (size_t i = 0; i < steps.size();) {
                size_t end = i;
                while (end < steps.size() && PrepareDirect(steps[end])) ++end;
                if (end > i) {
                    FlushSdl();
                    DrawInBands(&steps[i], end - i, d);
                    UnlockSteps();
                    i = end;
                    continue;
                }
                const Step& s = steps[i++];
                if (s.clip != current) {
                    clipTo(s.clip);
                    current = s.clip;
                }
                RunWithSdl(*s.command);
            }
            FlushSdl();
        }
        if (SDL_RenderFlush(renderer) != 0) LogSdlError("SDL_RenderFlush failed");
        if (clipped && SDL_RenderSetClipRect(renderer, nullptr) != 0)
            LogSdlError("SDL_RenderSetClipRect failed");
        std::swap(commands, lastCommands);
        std::swap(corners, lastCorners);
        std::swap(bands, lastBands);
        haveLast = keepsPixels;
        lastScreen = screen;
        text.ReleaseRetired();
        sprites.ReleaseRetired();
        if (atlas) atlas->ReleaseRetired();
    }

    // The jobs of the last DrawInBands on other threads. Last, so that it
    // goes first and waits for them before anything they might look at goes.
    std::unique_ptr<WorkerBatch> helpers;
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SDL_Surface* surface, int bands)
    : impl_(std::make_unique<Impl>(renderer, surface, bands)) {}

void SceneRenderer::UseSurface(SDL_Surface* surface) {
    impl_->UseSurface(surface);
}
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(Scene& scene, Vec2 size) {
    impl_->last = {};
    LayoutInterface(scene, size);
    impl_->Build(scene, size);
    impl_->FinishText();
    impl_->Execute(size);
}

RenderStats SceneRenderer::Stats() const {
    RenderStats s = impl_->last;
    s.textTextures = impl_->text.TextureCount();
    s.textTextureBytes = impl_->text.TextureBytes();
    s.spriteTextures = impl_->sprites.Count();
    s.fonts = impl_->text.FontCount();
    return s;
}

}  // namespace pt
