#include "platform/render/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/LruCache.h"
#include "platform/render/Mesh.h"
#include "platform/render/Scene3D.h"
#include "platform/render/SdlCheck.h"
#include "platform/render/SpriteTextures.h"
#include "platform/render/SurfaceFill.h"
#include "platform/render/TextPainter.h"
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

template <typename T>
T* Enabled(const Object& o) {
    for (auto& c : o.Components())
        if (auto p = dynamic_cast<T*>(c.get()); p && p->enabled) return p;
    return nullptr;
}

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color8 ToColor8(Color c) {
    return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
}

// The vertices are handed to SDL as they are.
static_assert(sizeof(Color8) == sizeof(SDL_Color) &&
              offsetof(FillVertex, color) == 2 * sizeof(float));

SDL_Color ToSdl(Color c) {
    return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
}

// What the painter's sort orders. A sphere is convex, so its front faces
// never overlap each other: it sorts as one item at its nearest point, which
// also keeps an electron whole where its ring passes through it. A torus is
// not convex and wraps around other things; its triangles sort one by one.
struct DrawItem {
    enum class Kind { Triangles, Text };
    float depth;
    int index;  // first entry in `triangles`, or the 3D text number
    int count;  // triangles
    Kind kind;
    bool blend = false;  // soft edges or a see-through colour
};

struct TextItem {
    const TextMesh* mesh;
    Vec2 screen;
    int px;
};

}  // namespace

struct SceneRenderer::Impl {
    SDL_Renderer* renderer;
    TextPainter text;
    SpriteTextures sprites;
    LruCache<UnitMesh> meshes{kMaxMeshes, kMaxMeshes};
    RenderStats last;

    // Scratch of the 3D pass, kept between frames to spare allocations.
    std::vector<FillVertex> vertices;
    std::vector<Vec3> viewPos;
    std::vector<Vec3> viewNormal;
    std::vector<int> triangles;  // vertex indices, three per triangle
    std::vector<DrawItem> items;
    std::vector<TextItem> texts;
    std::vector<int> batch;
    struct RingPoint {
        Vec3 view;
        Vec3 outward;
    };
    std::vector<RingPoint> ring;

    SDL_Surface* direct = nullptr;  // XRGB8888 target of a software renderer, or null

    Impl(SDL_Renderer* r, SDL_Surface* s) : renderer(r), text(r), sprites(r, text) {
        if (s && s->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(s)) direct = s;
    }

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
            unit = &Mesh("s" + std::to_string(slices) + ":" + std::to_string(stacks),
                         [&] { return MakeSphere(slices, stacks); });
        } else {
            int segments = TorusSegmentsFor(radiusPx, m.segments);
            float tube = std::max(m.tubeRadius, 0.0f);
            float tubePx = vp.PixelsAt(tube * maxScale, lodZ);
            if (tubePx < kMinTubePixels) tube = kMinTubePixels * lodZ / vp.focal / maxScale;
            int sides = tubePx < 4 ? 6 : 10;
            long ratio = std::lround(tube / m.radius * 4000);
            unit =
                &Mesh("t" + std::to_string(segments) + ":" + std::to_string(sides) + ":" +
                          std::to_string(ratio),
                      [&] { return MakeTorus(segments, sides, static_cast<float>(ratio) / 4000); });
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
        Vec2 c = vp.ToScreen(centre);
        int n = std::clamp(static_cast<int>(radiusPx * 1.5f), 12, 96);
        int base = static_cast<int>(vertices.size());
        for (int k = 0; k < n; ++k) {
            float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(n);
            Vec2 dir{std::cos(a), std::sin(a)};
            Color rim = m.emissive ? m.color : ShadeVertex(m.color, Vec3{dir.x, -dir.y, 0});
            Color8 inner = ToColor8(rim), outer = inner;
            outer.a = 0;
            for (auto [r, col] :
                 {std::pair{radiusPx - 0.6f, inner}, std::pair{radiusPx + 0.7f, outer}}) {
                FillVertex v{c.x + dir.x * r, c.y + dir.y * r, col};
                vertices.push_back(v);
                viewPos.push_back(centre);
                viewNormal.push_back({});
            }
        }
        int first = static_cast<int>(triangles.size());
        for (int k = 0; k < n; ++k) {
            int i0 = base + 2 * k, o0 = i0 + 1;
            int i1 = base + 2 * ((k + 1) % n), o1 = i1 + 1;
            triangles.insert(triangles.end(), {i0, o0, i1, i1, o0, o1});
        }
        items.push_back({depth, first, 2 * n, DrawItem::Kind::Triangles, true});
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
        int base = static_cast<int>(vertices.size());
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
            // Across the band: faded edge, solid core, faded edge.
            Color8 clear = col;
            clear.a = 0;
            const std::pair<float, Color8> across4[4] = {{-(half + 0.6f), clear},
                                                         {-(half - 0.4f), col},
                                                         {half - 0.4f, col},
                                                         {half + 0.6f, clear}};
            for (auto& [offset, c] : across4) {
                FillVertex sv{s.x + across.x * offset, s.y + across.y * offset, c};
                vertices.push_back(sv);
                viewPos.push_back(p.view);
                viewNormal.push_back(p.outward);
            }
        }
        for (int i = 0; i < segments; ++i) {
            int j = (i + 1) % segments;
            const Vec3 &a = ring[static_cast<size_t>(i)].view,
                       &b = ring[static_cast<size_t>(j)].view;
            if (a.z <= vp.nearPlane || b.z <= vp.nearPlane) continue;
            items.push_back({(a.z + b.z) * 0.5f, static_cast<int>(triangles.size()), 6,
                             DrawItem::Kind::Triangles, true});
            for (int k = 0; k < 3; ++k) {
                int a0 = base + 4 * i + k, a1 = a0 + 1, b0 = base + 4 * j + k, b1 = b0 + 1;
                triangles.insert(triangles.end(), {a0, b0, a1, a1, b0, b1});
            }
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
        if (direct) {
            if (SDL_RenderFlush(renderer) != 0) LogSdlError("SDL_RenderFlush failed");
            FillTriangles(Direct(), vertices.data(), batch.data(), batch.size(), translucent);
            batch.clear();
            return;
        }
        if (SDL_SetRenderDrawBlendMode(renderer,
                                       translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE) != 0)
            LogSdlError("SDL_SetRenderDrawBlendMode failed");
        const FillVertex* v = vertices.data();
        if (SDL_RenderGeometryRaw(renderer, nullptr, &v->x, sizeof(FillVertex),
                                  reinterpret_cast<const SDL_Color*>(&v->color), sizeof(FillVertex),
                                  nullptr, 0, static_cast<int>(vertices.size()), batch.data(),
                                  static_cast<int>(batch.size()), sizeof(int)) != 0)
            LogSdlError("SDL_RenderGeometry failed");
        batch.clear();
    }

    void Draw3D(Scene& scene, Vec2 size) {
        const Camera* camera = nullptr;
        for (Component* c : scene.Components()) {
            auto* cam = dynamic_cast<Camera*>(c);
            if (cam && cam->enabled && cam->GetObject().ActiveInHierarchy()) {
                camera = cam;
                break;
            }
        }
        SDL_Color bg = ToSdl(camera ? camera->background : kNoCameraBackground);
        if (SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255) != 0 ||
            SDL_RenderClear(renderer) != 0)
            LogSdlError("SDL_RenderClear failed");
        if (!camera) return;

        ViewProjection vp = MakeViewProjection(camera->GetTransform(), *camera, size);
        vertices.clear();
        viewPos.clear();
        viewNormal.clear();
        triangles.clear();
        items.clear();
        texts.clear();
        for (Component* c : scene.Components()) {
            if (!c || !c->enabled) continue;
            if (auto* m = dynamic_cast<MeshRenderer*>(c)) {
                if (m->GetObject().ActiveInHierarchy()) AddMesh(*m, vp);
            } else if (auto* tm = dynamic_cast<TextMesh*>(c)) {
                if (tm->GetObject().ActiveInHierarchy()) AddText(*tm, vp);
            }
        }
        // Painter's order: farthest first; ties keep scene order so frames repeat exactly.
        std::stable_sort(items.begin(), items.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
        bool translucent = false;
        for (const DrawItem& it : items) {
            if (it.kind == DrawItem::Kind::Text) {
                FlushTriangles(translucent);
                const TextItem& t = texts[it.index];
                if (text.DrawCentred(t.mesh->text, t.px, t.mesh->bold, t.mesh->color, t.screen))
                    ++last.uiItems;
                continue;
            }
            // Opaque runs draw without blending, which the software renderer does faster.
            if (it.blend != translucent) FlushTriangles(translucent);
            translucent = it.blend;
            auto first = triangles.begin() + it.index;
            batch.insert(batch.end(), first, first + 3 * it.count);
        }
        FlushTriangles(translucent);
        last.triangles = static_cast<int>(triangles.size() / 3);
    }

    // Interface ----------------------------------------------------------

    void SetDrawColor(Color c) {
        SDL_Color s = ToSdl(c);
        if (SDL_SetRenderDrawBlendMode(
                renderer, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND) != 0 ||
            SDL_SetRenderDrawColor(renderer, s.r, s.g, s.b, s.a) != 0)
            LogSdlError("SDL_SetRenderDrawColor failed");
    }

    bool Tint(SDL_Texture* t, Color c) {
        SDL_Color s = ToSdl(c);
        if (SDL_SetTextureColorMod(t, s.r, s.g, s.b) != 0 || SDL_SetTextureAlphaMod(t, s.a) != 0) {
            LogSdlError("SDL_SetTextureColorMod failed");
            return false;
        }
        return true;
    }

    // A filled rectangle in whole pixels, its corners rounded by `radiusPx`.
    void FillRect(const Rect& rect, Color c, float radiusPx) {
        int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(rect.y));
        int x1 = static_cast<int>(std::lround(rect.x + rect.w));
        int y1 = static_cast<int>(std::lround(rect.y + rect.h));
        int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0 || c.a <= 0) return;
        ++last.uiItems;
        int r = std::min(static_cast<int>(std::lround(radiusPx)), std::min(w, h) / 2);
        if (direct) {
            // Whatever SDL still holds queued must land first.
            if (SDL_RenderFlush(renderer) != 0) LogSdlError("SDL_RenderFlush failed");
            SDL_Color s = ToSdl(c);
            FillRoundedRect(Direct(), x0, y0, x1, y1, {s.r, s.g, s.b, s.a}, r);
            return;
        }
        SetDrawColor(c);
        if (r < 1) {
            SDL_Rect all{x0, y0, w, h};
            if (SDL_RenderFillRect(renderer, &all) != 0) LogSdlError("SDL_RenderFillRect failed");
            return;
        }
        SDL_Rect bands[3] = {
            {x0 + r, y0, w - 2 * r, r}, {x0, y0 + r, w, h - 2 * r}, {x0 + r, y1 - r, w - 2 * r, r}};
        if (SDL_RenderFillRects(renderer, bands, 3) != 0) LogSdlError("SDL_RenderFillRects failed");
        SDL_Texture* disc = sprites.Disc(r);
        if (!disc || !Tint(disc, c)) return;
        SDL_Rect quarters[4][2] = {{{0, 0, r, r}, {x0, y0, r, r}},
                                   {{r, 0, r, r}, {x1 - r, y0, r, r}},
                                   {{0, r, r, r}, {x0, y1 - r, r, r}},
                                   {{r, r, r, r}, {x1 - r, y1 - r, r, r}}};
        for (auto& q : quarters)
            if (SDL_RenderCopy(renderer, disc, &q[0], &q[1]) != 0)
                LogSdlError("SDL_RenderCopy failed");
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
        if (!Tint(tex->texture, c)) return;
        if (SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst) != 0)
            LogSdlError("SDL_RenderCopyF failed");
        else
            ++last.uiItems;
    }

    void DrawUi(const Object& o) {
        if (!o.ActiveSelf() || OffToggleOfCheckmark(o)) return;
        Color tint = Color::White();
        if (auto* b = Enabled<Button>(o))
            tint = !b->interactable ? b->disabledTint : b->pressed ? b->pressedTint : tint;
        bool laidOut = false;
        Rect rect;
        float scale = 1;
        for (auto& c : o.Components()) {
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !g->enabled) continue;
            if (!laidOut) {
                rect = InterfaceRect(o);
                scale = InterfaceScale(o);
                laidOut = true;
            }
            if (auto* img = dynamic_cast<const Image*>(g)) {
                DrawPicture(img->sprite, rect, Mul(img->color, tint), img->preserveAspect,
                            img->cornerRadius * scale);
            } else if (auto* raw = dynamic_cast<const RawImage*>(g)) {
                DrawPicture(raw->texture, rect, raw->color, false, 0);
            } else if (auto* t = dynamic_cast<const Text*>(g)) {
                int px = static_cast<int>(std::lround(t->fontSize * scale));
                if (t->bestFit)
                    px = text.FitSize(t->text, px,
                                      static_cast<int>(std::lround(t->minFontSize * scale)),
                                      t->bold, t->wrap, rect);
                last.uiItems +=
                    text.DrawBlock(t->text, px, t->bold, t->wrap, t->color, rect, t->alignment);
            }
        }
        for (auto& child : o.Children()) DrawUi(*child);
    }
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : impl_(std::make_unique<Impl>(renderer, surface)) {}
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(Scene& scene, Vec2 size) {
    impl_->last = {};
    LayoutInterface(scene, size);
    impl_->Draw3D(scene, size);
    for (Object* canvas : CanvasesInDrawOrder(scene)) impl_->DrawUi(*canvas);
    if (SDL_RenderFlush(impl_->renderer) != 0) LogSdlError("SDL_RenderFlush failed");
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
