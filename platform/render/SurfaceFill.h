// Filling rectangles straight into a 32-bit XRGB pixel buffer. SDL's own fill
// uses streaming stores that turn slow on rows that do not start on a cache
// line, which is every cell of a grid: the headless backend fills here
// instead, about twenty times faster for a table of cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace pt {

struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int width = 0, height = 0;
    // Only pixels inside [clipX0, clipX1) x [clipY0, clipY1) are written;
    // each of them gets exactly the value an unclipped fill gives it.
    int clipX0 = 0, clipY0 = 0, clipX1 = 1 << 30, clipY1 = 1 << 30;
};

// Channels 0..255; alpha 255 overwrites, less blends over what is there.
struct Rgba8 {
    int r = 0, g = 0, b = 0, a = 255;
};

struct Color8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A corner of a 3D triangle on screen: window pixels and its colour.
struct FillVertex {
    float x = 0, y = 0;
    Color8 color;
};

// Fills [x0, x1) x [y0, y1), clipped to the target, its corners rounded by
// `radius` pixels with anti-aliased edges.
void FillRoundedRect(const PixelTarget& t, int x0, int y0, int x1, int y1, Rgba8 c, int radius);

// Triangles with colours interpolated from their corners, blended by their alpha when `blend` is
// on. Corners snap to 1/16 pixel and pixel centres on a shared edge belong to exactly one triangle,
// so strips of see-through triangles show no seams. SDL's software renderer makes a scratch surface
// for every blended triangle; this is many times faster for the soft edges of the 3D model.
void FillTriangles(const PixelTarget& t, const FillVertex* vertices, const int* indices,
                   size_t indexCount, bool blend);
// The same for triangles given as three corners each, one after the other.
void FillTriangleList(const PixelTarget& t, const FillVertex* corners, size_t cornerCount,
                      bool blend);

// One stretch of a thin band facing the eye (a ring seen from afar): its
// centre line runs from one end to the other; across it a solid core out to
// `half - kBandFadeIn` fades to clear at `half + kBandFadeOut`. Stretches that
// follow each other share an end, and the line through that end along its
// `across` direction gives each pixel there to exactly one of the two.
constexpr float kBandFadeIn = 0.4f, kBandFadeOut = 0.6f;
struct BandEnd {
    float x = 0, y = 0;              // window pixels, on the centre line
    float acrossX = 0, acrossY = 1;  // unit length, across the band
    float half = 1;
    Color8 color;
};
struct BandStretch {
    BandEnd from, to;
};

// The stretches straight into the target, blended by their soft edges, clipped.
void FillBands(const PixelTarget& t, const BandStretch* bands, size_t count);
// The same stretch as six triangles (three corners each, one after the other)
// for a renderer that draws triangles only: faded edge, core, faded edge.
void AppendBandTriangles(const BandStretch& band, std::vector<FillVertex>& corners);

// A small picture drawn once and copied many times: 0xAARRGGBB, colour already multiplied by alpha.
struct PremultipliedImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// Draws `draw` onto black and onto white and recovers from the two what it
// covers and with what colour, so that BlendImage later gives (to rounding)
// what drawing it straight onto any background would.
PremultipliedImage CaptureImage(int width, int height,
                                const std::function<void(const PixelTarget&)>& draw);

// `image` over the target with its top-left corner at (x, y), clipped to the target.
void BlendImage(const PixelTarget& t, const PremultipliedImage& image, int x, int y);

// A `width` x `height` ARGB picture (0xAARRGGBB, `pitch` pixels a row, not
// premultiplied) with its top-left corner at (x, y), its colour and alpha
// multiplied by `tint` and blended by its alpha, clipped to the target. Every
// pixel, its unused top byte included, gets what SDL's software renderer
// gives it for a blended ARGB texture with that colour and alpha modulation:
// SDL blends an untinted copy by other formulas than a tinted one, and so does
// this, so a text line looks the same whichever of the two copies it.
void BlendTinted(const PixelTarget& t, const std::uint32_t* pixels, int pitch, int width,
                 int height, int x, int y, Color8 tint);

}  // namespace pt
