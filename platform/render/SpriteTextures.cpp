/*
 * Turns sprites into renderer textures and keeps them in a cache keyed by address and revision,
 * plus the drawn size for text. Files and pixel arrays go through an SDL surface, while text
 * plates are painted pixel by pixel, either here or by the text drawer's worker straight into a
 * locked texture. A plate made on the worker must be finished and unlocked with FinishPlates
 * before it is drawn with. Evicted textures wait in a list that ReleaseRetired destroys once no
 * plate is locked. White discs by radius and a single white pixel are made on demand as well.
 */
#include "platform/render/SpriteTextures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/ImageFiles.h"
#include "platform/render/LruCache.h"
#include "platform/render/ReadableTexture.h"
#include "platform/render/SdlCheck.h"
#include "platform/render/TextAtlas.h"
#include "platform/render/TextPainter.h"
#include "platform/render/TextureBlit.h"

namespace pt {

namespace {

constexpr size_t kMaxSpriteTextures = 1024;
// The largest plate, 2048 x 2048, is charged 16,777,280 bytes, so nine fit in this budget and a
// tenth would pass it by 640.
constexpr size_t kMaxSpriteBytes = size_t{160} << 20;
// Serves as both limits of the disc cache, because each disc is charged 1.
constexpr size_t kMaxCorners = 64;
constexpr int kMaxPlateSide = 2048;

struct Entry {
    SpriteTexture tex;
    std::weak_ptr<Sprite> owner;  // a new sprite at a freed address must not reuse this
};

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

SDL_Surface* NewArgbSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) LogSdlError("SDL_CreateRGBSurfaceWithFormat failed");
    return s;
}

// Unpremultiplied "over": text of colour `c` with coverage `cov` onto `dst`.
void Over(std::uint32_t& dst, Color c, float cov) {
    float sa = c.a * cov;
    // Leaving here also protects the division below: with `sa` above 0 the resulting alpha `oa` is
    // above 0 too.
    if (sa <= 0) return;
    float da = static_cast<float>(dst >> 24) / 255.0f;
    float dr = static_cast<float>((dst >> 16) & 255) / 255.0f;
    float dg = static_cast<float>((dst >> 8) & 255) / 255.0f;
    float db = static_cast<float>(dst & 255) / 255.0f;
    float oa = sa + da * (1 - sa);
    // Each colour is weighted by its own alpha and divided by the total, as the pixels are not
    // premultiplied. White at coverage 0.5 over opaque black gives alpha 1 and a channel of 0.5,
    // stored as 128.
    auto mix = [&](float s, float d) { return (s * sa + d * da * (1 - sa)) / oa; };
    dst = (std::uint32_t{ColorByte(oa)} << 24) | (std::uint32_t{ColorByte(mix(c.r, dr))} << 16) |
          (std::uint32_t{ColorByte(mix(c.g, dg))} << 8) | ColorByte(mix(c.b, db));
}

void SetPictureModes(SDL_Texture* t) {
    if (SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND) != 0)
        LogSdlError("SDL_SetTextureBlendMode failed");
    if (SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear) != 0)
        LogSdlError("SDL_SetTextureScaleMode failed");
}

// The surface stays the caller's to free, and `what` serves the log line alone. Failing to set a
// mode is logged but does not lose the texture.
SDL_Texture* ToTexture(SDL_Renderer* r, SDL_Surface* s, const char* what) {
    SDL_Texture* t = MakeReadableTexture(r, s);
    if (!t) {
        LogSdlError(std::string("SDL_CreateTextureFromSurface failed for ") + what);
        return nullptr;
    }
    SetPictureModes(t);
    return t;
}

// The faces of the painter itself, on the thread that has them.
struct PainterFaces final : LineFaces {
    TextPainter& text;
    explicit PainterFaces(TextPainter& t) : text(t) {}
    float Measure(std::string_view line, int px, bool bold) override {
        return text.Measure(line, px, bold);
    }
    int LineSkip(int px, bool bold) override { return text.LineSkip(px, bold); }
    SDL_Surface* RenderLineSurface(const std::string& line, int px, bool bold) override {
        return text.RenderLineSurface(line, px, bold);
    }
};

// What a plate is drawn from, kept apart from the sprite for a worker.
struct PlateStyle {
    std::string text;
    Color textColor, plateColor;
    float cornerRadius = 0;
};

// Copies the text and colours, so a plate still being drawn does not depend on the sprite staying
// alive or unchanged.
PlateStyle StyleOf(const Sprite& sprite) {
    return {sprite.text, sprite.textColor, sprite.plateColor, sprite.cornerRadius};
}

// Draws text on a rounded plate into the `w` x `h` ARGB pixels `px`, which
// it all writes (`pitch` in pixels).
void DrawTextPlate(const PlateStyle& sprite, int w, int h, std::uint32_t* px, int pitch,
                   LineFaces& text) {
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The corner radius is a fraction of the shorter side, at most half of it: 0.25 on a 200 x 80
    // plate gives 20 pixels, and 0.5 gives fully round ends.
    float radius = Clamp01(std::min(sprite.cornerRadius, 0.5f)) * std::min(fw, fh);
    Color plate = sprite.plateColor;
    // The plate: a rounded rectangle, anti-aliased by its signed distance,
    // a touch lighter at the top so it reads as a raised button. Its
    // coverage is the same in row y as in row h-1-y and at column x as at
    // w-1-x (the centre sits on a whole or half pixel, so the distances are
    // exact mirrors), so it is worked out for one quarter and a row's colour
    // once; -1 marks a pixel left clear.
    std::vector<float> across(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        float cx = static_cast<float>(x) + 0.5f;
        // How far the column's centre lies beyond the part between the corner arcs, negative
        // inside it. With width 200 and radius 20, column 0 gives 99.5 - 80 = 19.5.
        across[static_cast<size_t>(x)] = std::fabs(cx - fw * 0.5f) - (fw * 0.5f - radius);
    }
    std::vector<int> alpha(static_cast<size_t>(w));
    const int halfW = (w + 1) / 2;
    auto rowColour = [&](int y) {
        float cy = static_cast<float>(y) + 0.5f;
        // Runs from about 1.06 at the top to 0.94 at the bottom; the clamps below keep bright
        // colours from passing 1.
        float shade = 1.06f - 0.12f * cy / fh;
        return (std::uint32_t{ColorByte(Clamp01(plate.r * shade))} << 16) |
               (std::uint32_t{ColorByte(Clamp01(plate.g * shade))} << 8) |
               ColorByte(Clamp01(plate.b * shade));
    };
    // Rounding up takes in the middle row of an odd height.
    for (int y = 0; y < (h + 1) / 2; ++y) {
        float cy = static_cast<float>(y) + 0.5f;
        float qy = std::fabs(cy - fh * 0.5f) - (fh * 0.5f - radius);
        float oy = std::max(qy, 0.0f);
        for (int x = 0; x < halfW; ++x) {
            float qx = across[static_cast<size_t>(x)];
            float ox = std::max(qx, 0.0f);
            // Negative inside the plate, positive outside. On a 200 x 80 plate with radius 20,
            // pixel (0, 0) has 19.5 on both axes, so d is about 7.6 and the pixel is clear; at the
            // left edge in row 39, d is -0.5 and coverage is full.
            float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
            float cov = Clamp01(0.5f - d);
            int a = cov > 0 && plate.a > 0 ? ColorByte(plate.a * cov) : -1;
            alpha[static_cast<size_t>(x)] = a;
            alpha[static_cast<size_t>(w - 1 - x)] = a;
        }
        // Both rows share the alphas, but each needs its own colour because the shade depends on
        // the row.
        for (int row : {y, h - 1 - y}) {
            const std::uint32_t rgb = rowColour(row);
            std::uint32_t* line = px + row * pitch;
            for (int x = 0; x < w; ++x) {
                int a = alpha[static_cast<size_t>(x)];
                line[x] = a < 0 ? 0 : (static_cast<std::uint32_t>(a) << 24) | rgb;
            }
            // In an odd height the middle row is its own mirror, as row 2 of 5, and need not be
            // written twice.
            if (row == h - 1 - row) break;
        }
    }

    // The label: bold, centred, as large as the plate allows.
    std::vector<std::string> lines;
    // Empty lines are kept and take up height, so a text ending in a newline has an empty last
    // line.
    for (size_t start = 0;;) {
        size_t nl = sprite.text.find('\n', start);
        lines.push_back(sprite.text.substr(start, nl == std::string::npos ? nl : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    bool any = std::any_of(lines.begin(), lines.end(), [](auto& l) { return !l.empty(); });
    if (!any) return;
    float n = static_cast<float>(lines.size());
    // One line takes 46% of the height; several share 78% of it, at 1.17 times the size per line.
    // A height of 80 gives size 36 for one line and 26 for two.
    int size = static_cast<int>(n == 1 ? fh * 0.46f : fh * 0.78f / (n * 1.17f));
    float pad = std::max(fh * 0.16f, radius * 0.6f);
    float avail = std::max(1.0f, fw - 2 * pad);
    float widest = 0;
    // On a very low plate the size truncates to 0, hence the floor of 1 for measuring.
    for (auto& l : lines) widest = std::max(widest, text.Measure(l, std::max(size, 1), true));
    // Shrinks in proportion, taking width to grow evenly with size: 200 pixels wide at size 36
    // with 174.4 available gives 31.
    if (widest > avail) size = static_cast<int>(static_cast<float>(size) * avail / widest);
    // This floor can make the label larger than the plate, and `top` may then be negative; the
    // bounds checks in the copy loop cut off what sticks out.
    size = std::max(size, 6);
    float skip = static_cast<float>(text.LineSkip(size, true));
    float top = (fh - skip * n) * 0.5f;
    for (size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* t = text.RenderLineSurface(lines[i], size, true);
        // A line without a surface still keeps its place, since the offset of the next ones comes
        // from their index.
        if (!t) continue;
        // `glyphs` may be `t` itself, so it is freed separately below only when a conversion made
        // a new surface.
        SDL_Surface* glyphs = t->format->format == SDL_PIXELFORMAT_ARGB8888
                                  ? t
                                  : SDL_ConvertSurfaceFormat(t, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!glyphs) {
            LogSdlError("SDL_ConvertSurfaceFormat failed");
        } else if (SDL_LockSurface(glyphs) == 0) {
            int ox = static_cast<int>(std::lround((fw - static_cast<float>(glyphs->w)) * 0.5f));
            int oy = static_cast<int>(std::lround(top + skip * static_cast<float>(i)));
            auto* g = static_cast<const std::uint32_t*>(glyphs->pixels);
            int gp = glyphs->pitch / 4;
            for (int y = 0; y < glyphs->h; ++y) {
                int dy = oy + y;
                if (dy < 0 || dy >= h) continue;
                for (int x = 0; x < glyphs->w; ++x) {
                    int dx = ox + x;
                    if (dx < 0 || dx >= w) continue;
                    // Only the glyph's alpha is used, as coverage; the colour comes from the
                    // style.
                    float cov = static_cast<float>(g[y * gp + x] >> 24) / 255.0f;
                    if (cov > 0) Over(px[dy * pitch + dx], sprite.textColor, cov);
                }
            }
            SDL_UnlockSurface(glyphs);
        } else {
            LogSdlError("SDL_LockSurface failed");
        }
        if (glyphs && glyphs != t) SDL_FreeSurface(glyphs);
        SDL_FreeSurface(t);
    }
}

int PlateSide(int side) {
    return std::clamp(side, 1, kMaxPlateSide);
}

}  // namespace

// The sides are clamped to 1..2048, so the surface may differ from the size asked for. The caller
// frees it; null means a logged failure.
SDL_Surface* MakeTextPlate(const Sprite& sprite, int w, int h, TextPainter& text) {
    w = PlateSide(w);
    h = PlateSide(h);
    SDL_Surface* s = NewArgbSurface(w, h);
    if (!s) return nullptr;
    if (SDL_LockSurface(s) != 0) {
        LogSdlError("SDL_LockSurface failed");
        SDL_FreeSurface(s);
        return nullptr;
    }
    PainterFaces faces(text);
    DrawTextPlate(StyleOf(sprite), w, h, static_cast<std::uint32_t*>(s->pixels), s->pitch / 4,
                  faces);
    SDL_UnlockSurface(s);
    return s;
}

struct SpriteTextures::Impl {
    SDL_Renderer* renderer;
    TextPainter& text;
    TextAtlas* atlas;
    // Evicted textures wait here because one of them may be a plate still locked and being drawn
    // into. Declared before `entries`, whose eviction callback fills it, so it is destroyed after
    // that cache.
    std::vector<SDL_Texture*> retired;
    LruCache<Entry> entries{kMaxSpriteTextures, kMaxSpriteBytes, [this](Entry& e) {
                                if (e.tex.texture) retired.push_back(e.tex.texture);
                            }};
    LruCache<SDL_Texture*> corners{kMaxCorners, kMaxCorners, [](SDL_Texture*& t) {
                                       if (t) SDL_DestroyTexture(t);
                                   }};

    // Plates' textures left locked while the text drawer draws them (see PlateOnWorker).
    std::vector<SDL_Texture*> locked;

    SDL_Texture* white = nullptr;
    // Set on the first attempt whether or not it succeeds, so a failure is not retried.
    bool whiteTried = false;
    bool whiteOwned = false;  // not when it is in an atlas page
    float whiteCentre[2] = {0.5f, 0.5f};

    Impl(SDL_Renderer* r, TextPainter& t, TextAtlas* a) : renderer(r), text(t), atlas(a) {}
    ~Impl() {
        // No worker may still be drawing into a texture destroyed below.
        if (!locked.empty()) text.FinishLines();
        // The order matters: ReleaseRetired does nothing while `locked` has textures, and it
        // destroys what clearing the entries has handed to `retired`.
        FinishPlates();
        entries.Clear();
        ReleaseRetired();
        if (white && whiteOwned) SDL_DestroyTexture(white);
    }
    void ReleaseRetired() {
        if (!locked.empty()) return;  // one of them may still be drawn into
        for (SDL_Texture* t : retired) SDL_DestroyTexture(t);
        retired.clear();
    }
    // Does not wait for the worker itself; the drawer must be done with these pixels before they
    // are unlocked.
    void FinishPlates() {
        for (SDL_Texture* t : locked) UnlockReadable(t);
        locked.clear();
    }

    // Where the text drawer runs on a worker and the renderer is a software
    // one, the plate's texture is made now and left locked, and the drawer
    // draws the plate into its pixels beside the frame's lines; false where
    // it cannot be so (the plate is then drawn here).
    bool PlateOnWorker(const Sprite& sp, int w, int h, SpriteTexture& out) {
        if (!text.DrawsOnWorker()) return false;
        std::uint32_t* pixels = nullptr;
        int pitch = 0;
        SDL_Texture* t = MakeWritableTexture(renderer, w, h, pixels, pitch);
        if (!t) return false;
        SetPictureModes(t);
        locked.push_back(t);
        // The style is captured by value, but `pixels` is a bare pointer into the texture, good
        // only until FinishPlates unlocks it.
        text.DrawWithFaces([style = StyleOf(sp), w, h, pixels, pitch](LineFaces& faces) {
            DrawTextPlate(style, w, h, pixels, pitch, faces);
        });
        // Handed out before the plate is necessarily drawn, so it can be cached at once.
        out = {t, w, h, NextTextureSerial()};
        return true;
    }

    // A solid sprite, or any failure, gives a result with a null texture.
    SpriteTexture Make(const Sprite& sp, int drawW, int drawH) {
        SpriteTexture out;
        SDL_Surface* s = nullptr;
        switch (sp.kind) {
            case Sprite::Kind::File: {
                std::string file = Resources::Resolve(sp.path);
                s = LoadImageFile(file);
                if (!s) LogSdlError("cannot load image '" + file + "'");
                break;
            }
            case Sprite::Kind::Text: {
                // The drawn size wins where it is given, axis by axis; otherwise the sprite's own
                // size is used.
                const int w = PlateSide(drawW > 0 ? drawW : sp.width);
                const int h = PlateSide(drawH > 0 ? drawH : sp.height);
                if (PlateOnWorker(sp, w, h, out)) return out;
                s = MakeTextPlate(sp, w, h, text);
                break;
            }
            case Sprite::Kind::Pixels: {
                size_t need = static_cast<size_t>(std::max(sp.width, 0)) *
                              static_cast<size_t>(std::max(sp.height, 0));
                // The surface below reads width x height words straight from the vector, so the
                // count must match exactly. Negative sides count as 0 and are turned away here.
                if (need == 0 || sp.pixels.size() != need) {
                    Log::Write("[render] sprite '" + sp.name + "' has " +
                               std::to_string(sp.pixels.size()) + " pixels for " +
                               std::to_string(sp.width) + " x " + std::to_string(sp.height));
                    break;
                }
                // The surface borrows the sprite's pixels without copying, so freeing it leaves
                // them alone. Each word is 0xRRGGBBAA: opaque red is 0xFF0000FF.
                s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(sp.pixels.data()),
                                                       sp.width, sp.height, 32, sp.width * 4,
                                                       SDL_PIXELFORMAT_RGBA8888);
                if (!s) LogSdlError("SDL_CreateRGBSurfaceWithFormatFrom failed");
                break;
            }
            case Sprite::Kind::Solid:
                break;
        }
        if (!s) return out;
        out.texture = ToTexture(renderer, s, sp.name.c_str());
        if (out.texture) {
            out.w = s->w;
            out.h = s->h;
            out.serial = NextTextureSerial();
        }
        SDL_FreeSurface(s);
        return out;
    }
};

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, TextPainter& text, TextAtlas* atlas)
    : impl_(std::make_unique<Impl>(renderer, text, atlas)) {}
SpriteTextures::~SpriteTextures() = default;

// The result points into the cache, so it should not be held on to across later calls, which may
// evict its entry.
const SpriteTexture* SpriteTextures::Get(const SpritePtr& sprite, int drawW, int drawH) {
    if (!sprite || sprite->kind == Sprite::Kind::Solid) return nullptr;
    bool sized = sprite->kind == Sprite::Kind::Text;
    std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(sprite.get())) + ":" +
                      std::to_string(sprite->revision);
    // Only plates are drawn for a given size, so each size gets its own entry; other kinds share
    // one texture at any size.
    if (sized) key += ":" + std::to_string(drawW) + "x" + std::to_string(drawH);
    if (Entry* e = impl_->entries.Get(key)) {
        // A failed sprite is cached with a null texture, so it is not loaded again on each call.
        // If the owner has gone or differs, a new entry is made under the same key.
        if (e->owner.lock() == sprite) return e->tex.texture ? &e->tex : nullptr;
    }
    Entry e{impl_->Make(*sprite, drawW, drawH), sprite};
    // Four bytes per pixel plus 64, so that even a failed entry of no size costs something; a 200
    // x 80 plate is charged 64,064.
    size_t bytes = static_cast<size_t>(e.tex.w) * static_cast<size_t>(e.tex.h) * 4 + 64;
    Entry& stored = impl_->entries.Put(key, e, bytes);
    return stored.tex.texture ? &stored.tex : nullptr;
}

// A white disc 2 x radius pixels wide, with its shape held in the alpha alone. The cache keeps
// ownership, and a failure is stored as null.
SDL_Texture* SpriteTextures::Disc(int radius) {
    radius = std::clamp(radius, 1, 1024);
    std::string key = std::to_string(radius);
    if (SDL_Texture** t = impl_->corners.Get(key)) return *t;
    SDL_Texture* tex = nullptr;
    int side = 2 * radius;
    if (SDL_Surface* s = NewArgbSurface(side, side)) {
        if (SDL_LockSurface(s) == 0) {
            auto* px = static_cast<std::uint32_t*>(s->pixels);
            float r = static_cast<float>(radius);
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    float dx = r - (static_cast<float>(x) + 0.5f);
                    float dy = r - (static_cast<float>(y) + 0.5f);
                    // Coverage falls from 1 to 0 over one pixel around the rim. With radius 8,
                    // pixel (0, 0) is 10.6 from the centre and clear, while (0, 7) is 7.52 away
                    // and gets alpha 251.
                    float cov = Clamp01(r - std::sqrt(dx * dx + dy * dy) + 0.5f);
                    px[y * (s->pitch / 4) + x] = (std::uint32_t{ColorByte(cov)} << 24) | 0xFFFFFFu;
                }
            }
            SDL_UnlockSurface(s);
            tex = ToTexture(impl_->renderer, s, "a rounded corner");
        } else {
            LogSdlError("SDL_LockSurface failed");
        }
        SDL_FreeSurface(s);
    }
    return impl_->corners.Put(key, tex, 1);
}

// Tries the atlas first and falls back to a texture of its own. Only the latter is destroyed with
// this object, which is what `whiteOwned` records.
SDL_Texture* SpriteTextures::White() {
    if (impl_->whiteTried) return impl_->white;
    impl_->whiteTried = true;
    SDL_Surface* s = NewArgbSurface(1, 1);
    if (!s) return nullptr;
    AtlasRegion region;
    if (SDL_FillRect(s, nullptr, 0xFFFFFFFFu) != 0) {
        LogSdlError("SDL_FillRect failed");
    } else if (impl_->atlas && impl_->atlas->Place(s, region)) {
        // Kept for the renderer's life. The page is sampled nearest too, and
        // the region's border is white as well.
        impl_->white = region.texture;
        // The middle of the texel as a fraction of the page: x = 10 in a page 1024 wide gives 10.5
        // / 1024, about 0.01025.
        impl_->whiteCentre[0] =
            (static_cast<float>(region.x) + 0.5f) / static_cast<float>(impl_->atlas->PageWidth());
        impl_->whiteCentre[1] =
            (static_cast<float>(region.y) + 0.5f) / static_cast<float>(impl_->atlas->PageHeight());
    } else {
        impl_->white = ToTexture(impl_->renderer, s, "the white pixel");
        impl_->whiteOwned = impl_->white != nullptr;
        // One texel needs no filtering, and nearest is the cheapest sampling
        // for a software GL driver, which fills every such pixel with it.
        if (impl_->white && SDL_SetTextureScaleMode(impl_->white, SDL_ScaleModeNearest) != 0)
            LogSdlError("SDL_SetTextureScaleMode failed");
    }
    SDL_FreeSurface(s);
    return impl_->white;
}

// Two floats, across then down. Call White first, since placing the pixel in an atlas page changes
// them.
const float* SpriteTextures::WhiteCentre() const {
    return impl_->whiteCentre;
}

void SpriteTextures::FinishPlates() {
    impl_->FinishPlates();
}

// Has no effect while plates are locked, so it belongs after FinishPlates.
void SpriteTextures::ReleaseRetired() {
    impl_->ReleaseRetired();
}

// Counts failed sprites too, but neither discs nor the white pixel.
size_t SpriteTextures::Count() const {
    return impl_->entries.Size();
}

}  // namespace pt
