#include "platform/render/SurfaceFill.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pt {

namespace {

inline std::uint32_t Blend(std::uint32_t dst, Rgba8 c, int a) {
    int inv = 255 - a;
    int dr = static_cast<int>((dst >> 16) & 255), dg = static_cast<int>((dst >> 8) & 255),
        db = static_cast<int>(dst & 255);
    auto mix = [&](int s, int d) { return (s * a + d * inv + 127) / 255; };
    return (static_cast<std::uint32_t>(mix(c.r, dr)) << 16) |
           (static_cast<std::uint32_t>(mix(c.g, dg)) << 8) |
           static_cast<std::uint32_t>(mix(c.b, db));
}

#if defined(__SSE2__)
// (v + 1 + (v >> 8)) >> 8 is v / 255 for every v up to 255 * 255 + 127, which
// is as far as a blend of two channels goes; in 16-bit lanes.
inline __m128i DivideBy255(__m128i v) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)),
                          8);
}
#endif

// Coverage 0..255 of corner pixel (col, row) counted from the rectangle's
// outer corner, for a corner of radius r.
inline int CornerCoverage(int col, int row, int r) {
    float fr = static_cast<float>(r);
    float dx = fr - (static_cast<float>(col) + 0.5f), dy = fr - (static_cast<float>(row) + 0.5f);
    float c = std::clamp(fr - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
    return static_cast<int>(c * 255.0f + 0.5f);
}

// Fills [from, to) with one value, four pixels a store where SSE2 is there.
inline void FillSpan(std::uint32_t* row, int from, int to, std::uint32_t value) {
    int x = from;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (; x + 4 <= to; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), four);
#endif
    for (; x < to; ++x) row[x] = value;
}

// Blends one colour over [from, to). A run of equal pixels (a cleared
// background, a filled box below) blends to one value, worked out once.
inline void BlendSpan(std::uint32_t* row, int from, int to, Rgba8 c, int a) {
    if (from >= to) return;
    std::uint32_t in = row[from], out = Blend(in, c, a);
    int x = from;
#if defined(__SSE2__)
    // Four equal to the last pixel met are stored at once; four that are
    // not go one by one.
    for (; x + 4 <= to;) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, _mm_set1_epi32(static_cast<int>(in)))) ==
            0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                             _mm_set1_epi32(static_cast<int>(out)));
            x += 4;
            continue;
        }
        for (const int end = x + 4; x < end; ++x) {
            if (row[x] != in) {
                in = row[x];
                out = Blend(in, c, a);
            }
            row[x] = out;
        }
    }
#endif
    for (; x < to; ++x) {
        if (row[x] != in) {
            in = row[x];
            out = Blend(in, c, a);
        }
        row[x] = out;
    }
}

}  // namespace

void FillRoundedRect(const PixelTarget& t, int x0, int y0, int x1, int y1, Rgba8 c, int radius) {
    if (c.a <= 0 || x1 <= x0 || y1 <= y0) return;
    int w = x1 - x0, h = y1 - y0;
    int r = std::clamp(radius, 0, std::min(w, h) / 2);
    std::uint32_t solid = (static_cast<std::uint32_t>(c.r) << 16) |
                          (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
    int cy0 = std::max({y0, 0, t.clipY0}), cy1 = std::min({y1, t.height, t.clipY1});
    int cx0 = std::max({x0, 0, t.clipX0}), cx1 = std::min({x1, t.width, t.clipX1});
    auto span = [&](std::uint32_t* row, int from, int to) {
        if (from >= to) return;
        if (c.a >= 255)
            FillSpan(row, from, to, solid);
        else
            BlendSpan(row, from, to, c, c.a);
    };
    for (int y = cy0; y < cy1; ++y) {
        std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
        // Corner rows: the row of the coverage table, mirrored for the bottom.
        int cornerRow = y - y0 < r ? y - y0 : y1 - 1 - y < r ? y1 - 1 - y : -1;
        if (cornerRow < 0) {
            span(row, cx0, cx1);
            continue;
        }
        auto corner = [&](int x, int cornerCol) {
            int a = c.a * CornerCoverage(cornerCol, cornerRow, r) / 255;
            if (a >= 255)
                row[x] = solid;
            else if (a > 0)
                row[x] = Blend(row[x], c, a);
        };
        int leftEnd = std::min(cx1, x0 + r), rightStart = std::max(cx0, x1 - r);
        for (int x = cx0; x < leftEnd; ++x) corner(x, x - x0);
        span(row, std::max(cx0, x0 + r), std::min(cx1, x1 - r));
        for (int x = std::max(rightStart, leftEnd); x < cx1; ++x) corner(x, x1 - 1 - x);
    }
}

namespace {

struct Fixed {
    std::int64_t x, y;
};

constexpr int kSub = 16;  // sub-pixel steps

// std::lround inline (a library call per corner showed in thin triangles):
// a float widened to double takes the added half exactly at any size the
// filler meets; anything past that goes to the library.
inline std::int64_t RoundHalfAway(float v) {
    const double d = v;
    if (!(std::fabs(d) < 0x1p52)) return std::lround(v);
    return static_cast<std::int64_t>(d + (d < 0 ? -0.5 : 0.5));
}

inline Fixed Snap(const FillVertex& v) {
    return {RoundHalfAway(v.x * kSub), RoundHalfAway(v.y * kSub)};
}

// Twice the signed area of (a, b, p); positive when p is left of a->b in
// window coordinates (y down), i.e. inside a clockwise-on-screen triangle.
inline std::int64_t Edge(Fixed a, Fixed b, Fixed p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Top-left rule for y-down coordinates and the winding used below.
inline bool TopLeft(Fixed a, Fixed b) {
    return (a.y == b.y && b.x < a.x) || b.y < a.y;
}

void FillOne(const PixelTarget& t, const FillVertex* v0, const FillVertex* v1, const FillVertex* v2,
             bool blend) {
    Fixed p0 = Snap(*v0), p1 = Snap(*v1), p2 = Snap(*v2);
    // Wholly outside the clip: nothing to set up (a frame drawn in bands of
    // rows meets most triangles in one band only).
    if (std::max({p0.y, p1.y, p2.y}) / kSub < t.clipY0 ||
        std::min({p0.y, p1.y, p2.y}) / kSub >= t.clipY1)
        return;
    std::int64_t area = Edge(p0, p1, p2);
    if (area == 0) return;
    if (area < 0) {
        std::swap(p1, p2);
        std::swap(v1, v2);
        area = -area;
    }
    std::int64_t minX = std::min({p0.x, p1.x, p2.x}), maxX = std::max({p0.x, p1.x, p2.x});
    std::int64_t minY = std::min({p0.y, p1.y, p2.y}), maxY = std::max({p0.y, p1.y, p2.y});
    int x0 = static_cast<int>(std::max<std::int64_t>(minX / kSub, 0));
    int x1 = static_cast<int>(std::min<std::int64_t>(maxX / kSub + 1, t.width));
    int y0 = static_cast<int>(std::max<std::int64_t>(minY / kSub, 0));
    int y1 = static_cast<int>(std::min<std::int64_t>(maxY / kSub + 1, t.height));
    if (x0 >= x1 || y0 >= y1) return;
    // Edge k is opposite vertex k; its value weighs vertex k.
    const Fixed e[3][2] = {{p1, p2}, {p2, p0}, {p0, p1}};
    std::int64_t bias[3];
    for (int k = 0; k < 3; ++k) bias[k] = TopLeft(e[k][0], e[k][1]) ? 0 : -1;
    const Color8* c[3] = {&v0->color, &v1->color, &v2->color};
    bool flat = !blend && c[0]->r == c[1]->r && c[0]->r == c[2]->r && c[0]->g == c[1]->g &&
                c[0]->g == c[2]->g && c[0]->b == c[1]->b && c[0]->b == c[2]->b;
    std::uint32_t flatPixel =
        (std::uint32_t{c[0]->r} << 16) | (std::uint32_t{c[0]->g} << 8) | c[0]->b;
    // Colour is linear across the triangle: its value at the first pixel of
    // a row, then a constant step per pixel.
    double inv = 1.0 / static_cast<double>(area);
    auto channel = [&](int k, int i) -> float {
        const Color8& col = *c[k];
        return static_cast<float>(i == 0 ? col.r : i == 1 ? col.g : i == 2 ? col.b : col.a);
    };
    // Pixel centre steps: edge values and colours change by constants along
    // x and along y, so rows are walked by additions only.
    std::int64_t stepX[3], stepY[3], w[3];
    Fixed first{static_cast<std::int64_t>(x0) * kSub + kSub / 2,
                static_cast<std::int64_t>(y0) * kSub + kSub / 2};
    for (int k = 0; k < 3; ++k) {
        stepX[k] = -(e[k][1].y - e[k][0].y) * kSub;
        stepY[k] = (e[k][1].x - e[k][0].x) * kSub;
        w[k] = Edge(e[k][0], e[k][1], first) + bias[k];
    }
    float grad[4], gradY[4], rowStart[4];
    for (int i = 0; i < 4; ++i) {
        double gx = 0, gy = 0, v = 0;
        for (int k = 0; k < 3; ++k) {
            gx += channel(k, i) * static_cast<double>(stepX[k]) * inv;
            gy += channel(k, i) * static_cast<double>(stepY[k]) * inv;
            v += channel(k, i) * static_cast<double>(w[k] - bias[k]) * inv;
        }
        grad[i] = static_cast<float>(gx);
        gradY[i] = static_cast<float>(gy);
        rowStart[i] = static_cast<float>(v);
    }
    // The edge walk in `I`: 32-bit arithmetic where every value provably fits
    // (almost every triangle: it divides several times faster), 64-bit else.
    auto walk = [&](auto zero) {
        using I = decltype(zero);
        I sx[3], sy[3], wr[3];
        for (int k = 0; k < 3; ++k) {
            sx[k] = static_cast<I>(stepX[k]);
            sy[k] = static_cast<I>(stepY[k]);
            wr[k] = static_cast<I>(w[k]);
        }
        auto fillRow = [&](int y) {
            // The span of this row where all three edge values are >= 0.
            I xs = static_cast<I>(x0), xe = static_cast<I>(x1 - 1);
            for (int k = 0; k < 3; ++k) {
                I st = sx[k];
                if (st > 0) {
                    if (wr[k] < 0)
                        xs = std::max<I>(xs, static_cast<I>(x0 + (-wr[k] + st - 1) / st));
                } else if (st < 0) {
                    if (wr[k] < 0) return;
                    xe = std::min<I>(xe, static_cast<I>(x0 + wr[k] / -st));
                } else if (wr[k] < 0) {
                    return;
                }
            }
            if (xs > xe) return;
            // Clipping only narrows what is written; the colours still start at
            // the span's first pixel so they come out as they would unclipped.
            I ws = std::max<I>(xs, static_cast<I>(t.clipX0));
            I we = std::min<I>(xe, static_cast<I>(std::min(t.clipX1, t.width) - 1));
            if (ws > we) return;
            std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
            if (flat) {
                std::fill(row + ws, row + we + 1, flatPixel);
                return;
            }
            float off = static_cast<float>(xs - x0);
#if defined(__SSE2__)
            // The four channels side by side: the same float additions as
            // one channel at a time, and truncation then saturation to
            // 0..255 is what the clamped conversion gives.
            __m128 step = _mm_loadu_ps(grad);
            __m128 col = _mm_add_ps(_mm_loadu_ps(rowStart), _mm_mul_ps(step, _mm_set1_ps(off)));
            for (I x = xs; x < ws; ++x) col = _mm_add_ps(col, step);
            const __m128 half = _mm_set1_ps(0.5f);
            for (I x = ws; x <= we; ++x) {
                __m128i q = _mm_cvttps_epi32(_mm_add_ps(col, half));
                q = _mm_packs_epi32(q, q);
                q = _mm_packus_epi16(q, q);
                auto rgba = static_cast<std::uint32_t>(_mm_cvtsi128_si32(q));
                int r = static_cast<int>(rgba & 255), g = static_cast<int>((rgba >> 8) & 255),
                    bl = static_cast<int>((rgba >> 16) & 255), al = static_cast<int>(rgba >> 24);
#else
            float colv[4];
            for (int i = 0; i < 4; ++i) colv[i] = rowStart[i] + grad[i] * off;
            for (I x = xs; x < ws; ++x)
                for (int i = 0; i < 4; ++i) colv[i] += grad[i];
            for (I x = ws; x <= we; ++x) {
                int r = std::clamp(static_cast<int>(colv[0] + 0.5f), 0, 255);
                int g = std::clamp(static_cast<int>(colv[1] + 0.5f), 0, 255);
                int bl = std::clamp(static_cast<int>(colv[2] + 0.5f), 0, 255);
                int al = std::clamp(static_cast<int>(colv[3] + 0.5f), 0, 255);
#endif
                if (!blend || al >= 255)
                    row[x] = (static_cast<std::uint32_t>(r) << 16) |
                             (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(bl);
                else if (al > 0)
                    row[x] = Blend(row[x], {r, g, bl, al}, al);
#if defined(__SSE2__)
                col = _mm_add_ps(col, step);
#else
                for (int i = 0; i < 4; ++i) colv[i] += grad[i];
#endif
            }
        };
        const int rowEnd = std::min(y1, t.clipY1);
        for (int y = y0; y < rowEnd; ++y) {
            if (y >= t.clipY0) fillRow(y);
            for (int k = 0; k < 3; ++k) wr[k] += sy[k];
            for (int i = 0; i < 4; ++i) rowStart[i] += gradY[i];
        }
    };
    // Along the walk an edge value moves from its first value by at most
    // its steps times the box's size.
    std::int64_t reach = 0;
    for (int k = 0; k < 3; ++k)
        reach = std::max(reach, std::abs(w[k]) + (std::abs(stepX[k]) + kSub) * (x1 - x0 + 1) +
                                    std::abs(stepY[k]) * (y1 - y0 + 1));
    if (reach < (std::int64_t{1} << 30))
        walk(std::int32_t{0});
    else
        walk(std::int64_t{0});
}

}  // namespace

void FillTriangleList(const PixelTarget& t, const FillVertex* corners, size_t cornerCount,
                      bool blend) {
    for (size_t i = 0; i + 2 < cornerCount; i += 3)
        FillOne(t, &corners[i], &corners[i + 1], &corners[i + 2], blend);
}

void FillTriangles(const PixelTarget& t, const FillVertex* vertices, const int* indices,
                   size_t indexCount, bool blend) {
    for (size_t i = 0; i + 2 < indexCount; i += 3)
        FillOne(t, &vertices[indices[i]], &vertices[indices[i + 1]], &vertices[indices[i + 2]],
                blend);
}

namespace {

// How far ahead of `e` along the band a point is (in units of no meaning
// beyond their sign): e.acrossY * (px - e.x) - e.acrossX * (py - e.y). Both
// stretches that share an end work it out from the same numbers by the same
// steps, so they agree on every pixel there to the last bit.
#if !defined(__SSE2__)
inline float AheadOf(const BandEnd& e, float px, float py) {
    return e.acrossY * (px - e.x) - e.acrossX * (py - e.y);
}
#endif

// std::floor and std::ceil to int, inline (without SSE4.1 they are library
// calls, several per row here), for values well inside the int range.
inline int FloorToInt(float v) {
    const int i = static_cast<int>(v);
    return i - (static_cast<float>(i) > v);
}
inline int CeilToInt(float v) {
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v);
}

// Narrows [lo, hi) to the pixels x where `inside(x)` holds, knowing that it
// holds from some x on (`rising`) or up to some x, and that `guess` is near there.
template <typename Inside>
void Narrow(int& lo, int& hi, bool rising, float guess, const Inside& inside) {
    if (lo >= hi) return;
    int x = std::clamp(
        FloorToInt(std::clamp(guess, static_cast<float>(lo), static_cast<float>(hi))), lo, hi - 1);
    if (rising) {
        if (inside(x)) {
            while (x > lo && inside(x - 1)) --x;
        } else {
            while (x < hi && !inside(x)) ++x;
        }
        lo = x;
    } else {
        if (inside(x)) {
            while (x + 1 < hi && inside(x + 1)) ++x;
        } else {
            while (x >= lo && !inside(x)) --x;
        }
        hi = x + 1;
    }
}

void FillBand(const PixelTarget& t, const BandStretch& band) {
    const BandEnd &a = band.from, &b = band.to;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    if (!(len2 > 1e-12f) || !std::isfinite(len2)) return;
    const float len = std::sqrt(len2);
    const float nx = -dy / len, ny = dx / len;  // across the centre line
    const float reach = std::max(a.half, b.half) + kBandFadeOut;
    // The pixels it may touch: its outer corners and a pixel to spare. Columns
    // are not clipped here: where a row's colours start must not depend on the clip.
    float minX = a.x, maxX = a.x, minY = a.y, maxY = a.y;
    for (const BandEnd* e : {&a, &b})
        for (float side : {-1.0f, 1.0f}) {
            const float o = side * (e->half + kBandFadeOut);
            const float cx = e->x + e->acrossX * o, cy = e->y + e->acrossY * o;
            minX = std::min(minX, cx), maxX = std::max(maxX, cx);
            minY = std::min(minY, cy), maxY = std::max(maxY, cy);
        }
    if (!(maxX - minX < 1e5f) || !(maxY - minY < 1e5f)) return;
    const int bx0 = std::max(static_cast<int>(std::floor(minX)) - 1, 0);
    const int bx1 = std::min(static_cast<int>(std::ceil(maxX)) + 2, t.width);
    // Rows whose centres lie within half a pixel of the corners.
    const int by0 = std::max({CeilToInt(minY - 1), 0, t.clipY0});
    const int by1 = std::min({FloorToInt(maxY) + 1, t.height, t.clipY1});
    const int wx0 = std::max(bx0, t.clipX0), wx1 = std::min(bx1, t.clipX1);
    if (wx0 >= wx1) return;
    const float invLen2 = 1 / len2, invRamp = 1 / (kBandFadeIn + kBandFadeOut);
    const float halfSlope = b.half - a.half;
    // Per row, where the reach and the two ends cross it: x = base + slope * (py - end.y).
    const bool steep = std::fabs(nx) > 1e-6f;
    const float reachSlope = steep ? -ny / nx : 0, reachHalf = steep ? std::fabs(reach / nx) : 0;
    const float reachSlack = steep ? 0.05f + 0.001f / std::fabs(nx) : 0;
#if !defined(__SSE2__)
    const float dAlong = dx * invLen2;
    const float endSlope[2] = {a.acrossY != 0 ? a.acrossX / a.acrossY : 0,
                               b.acrossY != 0 ? b.acrossX / b.acrossY : 0};
#endif
    const float base[4] = {static_cast<float>(a.color.r), static_cast<float>(a.color.g),
                           static_cast<float>(a.color.b), static_cast<float>(a.color.a)};
    const float slope[4] = {
        static_cast<float>(b.color.r - a.color.r), static_cast<float>(b.color.g - a.color.g),
        static_cast<float>(b.color.b - a.color.b), static_cast<float>(b.color.a - a.color.a)};
    for (int y = by0; y < by1; ++y) {
        const float py = static_cast<float>(y) + 0.5f, oy = py - a.y;
        int lo = bx0, hi = bx1;
        // Within reach of the centre line (roughly: the cover below decides).
        if (steep) {
            const float mid = a.x + reachSlope * oy;
            lo = std::max(lo, CeilToInt(mid - reachHalf - reachSlack - 0.5f));
            hi = std::min(hi, FloorToInt(mid + reachHalf + reachSlack - 0.5f) + 1);
        } else if (std::fabs(ny * oy) > reach) {
            continue;
        }
#if defined(__SSE2__)
        // Four pixels at a time and no branch per pixel: a pixel not ahead of
        // the first end and short of the second, or out of reach, gets no cover
        // and is left as it is.
        lo = std::max(lo, wx0);
        hi = std::min(hi, wx1);
        std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1), half = _mm_set1_ps(0.5f);
        const __m128 signBit = _mm_set1_ps(-0.0f);
        const __m128 aheadA = _mm_set1_ps(a.acrossX * (py - a.y)),
                     aheadB = _mm_set1_ps(b.acrossX * (py - b.y));
        const __m128 alongY = _mm_set1_ps(oy * dy), acrossY = _mm_set1_ps(oy * ny);
        const __m128i zeroI = _mm_setzero_si128(), byte = _mm_set1_epi32(255);
        for (int x = lo; x < hi; x += 4) {
            // Four pixels straight from the row where they are all in it, else through a copy.
            const bool whole = x + 4 <= t.width;
            const int n = std::min(4, hi - x);
            alignas(16) std::uint32_t there[4] = {0, 0, 0, 0};
            if (!whole)
                for (int i = 0; i < n; ++i) there[i] = row[x + i];
            const __m128i d = whole ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x))
                                    : _mm_load_si128(reinterpret_cast<const __m128i*>(there));
            const __m128 px = _mm_add_ps(
                _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x), _mm_setr_epi32(0, 1, 2, 3))),
                half);
            // How far ahead of each end (see AheadOf), lane by lane.
            const __m128 fromA = _mm_sub_ps(
                _mm_mul_ps(_mm_set1_ps(a.acrossY), _mm_sub_ps(px, _mm_set1_ps(a.x))), aheadA);
            const __m128 fromB = _mm_sub_ps(
                _mm_mul_ps(_mm_set1_ps(b.acrossY), _mm_sub_ps(px, _mm_set1_ps(b.x))), aheadB);
            const __m128 owned = _mm_and_ps(_mm_cmpge_ps(fromA, zero), _mm_cmplt_ps(fromB, zero));
            const __m128 ox = _mm_sub_ps(px, _mm_set1_ps(a.x));
            const __m128 at = _mm_min_ps(
                _mm_max_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(ox, _mm_set1_ps(dx)), alongY),
                                      _mm_set1_ps(invLen2)),
                           zero),
                one);
            const __m128 across =
                _mm_andnot_ps(signBit, _mm_add_ps(_mm_mul_ps(ox, _mm_set1_ps(nx)), acrossY));
            __m128 cover =
                _mm_mul_ps(_mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_set1_ps(a.half),
                                                            _mm_mul_ps(_mm_set1_ps(halfSlope), at)),
                                                 _mm_set1_ps(kBandFadeOut)),
                                      across),
                           _mm_set1_ps(invRamp));
            cover = _mm_and_ps(owned, _mm_min_ps(_mm_max_ps(cover, zero), one));
            auto channel = [&](int i) {
                return _mm_cvttps_epi32(_mm_add_ps(
                    _mm_add_ps(_mm_set1_ps(base[i]), _mm_mul_ps(_mm_set1_ps(slope[i]), at)), half));
            };
            const __m128i al =
                _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(cover, _mm_cvtepi32_ps(channel(3))), half));
            // Blend: (colour * al + there * (255 - al) + 127) / 255, which is the colour at 255.
            const __m128i al16 = _mm_packs_epi32(al, al);
            const __m128i inv16 = _mm_sub_epi16(_mm_set1_epi16(255), al16);
            auto mix = [&](__m128i s, __m128i t) {
                return DivideBy255(_mm_add_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(s, al16), _mm_mullo_epi16(t, inv16)),
                    _mm_set1_epi16(127)));
            };
            const __m128i rg = mix(_mm_packs_epi32(channel(0), channel(1)),
                                   _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(d, 16), byte),
                                                   _mm_and_si128(_mm_srli_epi32(d, 8), byte)));
            const __m128i bb = mix(_mm_packs_epi32(channel(2), channel(2)),
                                   _mm_packs_epi32(_mm_and_si128(d, byte), _mm_and_si128(d, byte)));
            const __m128i out =
                _mm_or_si128(_mm_or_si128(_mm_slli_epi32(_mm_unpacklo_epi16(rg, zeroI), 16),
                                          _mm_slli_epi32(_mm_unpackhi_epi16(rg, zeroI), 8)),
                             _mm_unpacklo_epi16(bb, zeroI));
            // Pixels past the span (the clip's edge) are kept as well.
            const __m128i keep =
                _mm_or_si128(_mm_cmpeq_epi32(al, zeroI),
                             _mm_cmpgt_epi32(_mm_setr_epi32(1, 2, 3, 4), _mm_set1_epi32(n)));
            const __m128i result =
                _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, out));
            if (whole) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), result);
            } else {
                _mm_store_si128(reinterpret_cast<__m128i*>(there), result);
                for (int i = 0; i < n; ++i) row[x + i] = there[i];
            }
        }
#else
        // Ahead of the first end and short of the second, decided exactly.
        for (int end = 0; end < 2 && lo < hi; ++end) {
            const BandEnd& e = end == 0 ? a : b;
            auto inside = [&](int x) {
                const float ahead = AheadOf(e, static_cast<float>(x) + 0.5f, py);
                return end == 0 ? ahead >= 0 : ahead < 0;
            };
            if (e.acrossY == 0) {
                if (!inside(lo)) hi = lo;
                continue;
            }
            const float guess = e.x + endSlope[end] * (py - e.y) - 0.5f;
            Narrow(lo, hi, (e.acrossY > 0) == (end == 0), guess, inside);
        }
        if (lo >= hi) continue;
        std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
        const float ox = static_cast<float>(lo) + 0.5f - a.x;
        float along = (ox * dx + oy * dy) * invLen2;
        float across = ox * nx + oy * ny;
        for (int x = lo; x < hi; ++x, along += dAlong, across += nx) {
            if (x < wx0 || x >= wx1) continue;
            const float at = std::clamp(along, 0.0f, 1.0f);
            const float cover =
                (a.half + halfSlope * at + kBandFadeOut - std::fabs(across)) * invRamp;
            if (!(cover > 0)) continue;
            auto mix = [&](int i) { return static_cast<int>(base[i] + slope[i] * at + 0.5f); };
            const int r = mix(0), g = mix(1), bl = mix(2), opaque = mix(3);
            const int al =
                static_cast<int>(std::min(cover, 1.0f) * static_cast<float>(opaque) + 0.5f);
            if (al >= 255)
                row[x] = (static_cast<std::uint32_t>(r) << 16) |
                         (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(bl);
            else if (al > 0)
                row[x] = Blend(row[x], {r, g, bl, al}, al);
        }
#endif
    }
}

}  // namespace

void FillBands(const PixelTarget& t, const BandStretch* bands, size_t count) {
    for (size_t i = 0; i < count; ++i) FillBand(t, bands[i]);
}

void AppendBandTriangles(const BandStretch& band, std::vector<FillVertex>& corners) {
    // Four corners across each end: clear, core, core, clear.
    FillVertex across[2][4];
    const BandEnd* ends[2] = {&band.from, &band.to};
    for (int e = 0; e < 2; ++e) {
        const BandEnd& p = *ends[e];
        Color8 clear = p.color;
        clear.a = 0;
        const std::pair<float, Color8> offsets[4] = {{-(p.half + kBandFadeOut), clear},
                                                     {-(p.half - kBandFadeIn), p.color},
                                                     {p.half - kBandFadeIn, p.color},
                                                     {p.half + kBandFadeOut, clear}};
        for (int k = 0; k < 4; ++k)
            across[e][k] = {p.x + p.acrossX * offsets[k].first, p.y + p.acrossY * offsets[k].first,
                            offsets[k].second};
    }
    for (int k = 0; k < 3; ++k) {
        const FillVertex &a0 = across[0][k], &a1 = across[0][k + 1], &b0 = across[1][k],
                         &b1 = across[1][k + 1];
        corners.insert(corners.end(), {a0, b0, a1, a1, b0, b1});
    }
}

PremultipliedImage CaptureImage(int width, int height,
                                const std::function<void(const PixelTarget&)>& draw) {
    PremultipliedImage out;
    if (width <= 0 || height <= 0) return out;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<std::uint32_t> black(n, 0), white(n, 0xFFFFFFu);
    draw({black.data(), width, width, height});
    draw({white.data(), width, width, height});
    out.width = width;
    out.height = height;
    out.pixels.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Over black a channel shows colour * alpha; over white that plus 255 * (1 - alpha).
        int sum = 0;
        for (int shift = 0; shift < 24; shift += 8)
            sum += static_cast<int>((white[i] >> shift) & 255) -
                   static_cast<int>((black[i] >> shift) & 255);
        int alpha = std::clamp(255 - (sum + 1) / 3, 0, 255);
        out.pixels[i] =
            alpha == 0 ? 0 : (static_cast<std::uint32_t>(alpha) << 24) | (black[i] & 0xFFFFFFu);
    }
    return out;
}

void BlendImage(const PixelTarget& t, const PremultipliedImage& image, int x, int y) {
    const int cx0 = std::max({x, 0, t.clipX0}),
              cx1 = std::min({x + image.width, t.width, t.clipX1});
    const int cy0 = std::max({y, 0, t.clipY0}),
              cy1 = std::min({y + image.height, t.height, t.clipY1});
    for (int py = cy0; py < cy1; ++py) {
        std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(py) * t.pitch;
        const std::uint32_t* src =
            image.pixels.data() + static_cast<std::ptrdiff_t>(py - y) * image.width - x;
        int px = cx0;
#if defined(__SSE2__)
        // Four at a time, the same integer steps as below: clear pixels keep
        // what is there, the rest get colour + there * (255 - alpha) / 255.
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255),
                      rgb = _mm_set1_epi32(0xFFFFFF), half = _mm_set1_epi16(127);
        for (; px + 4 <= cx1; px += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + px));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + px));
            const __m128i alpha = _mm_srli_epi32(s, 24);
            __m128i inv = _mm_sub_epi32(full, alpha);
            inv = _mm_packs_epi32(inv, inv);
            inv = _mm_unpacklo_epi16(inv, inv);
            const __m128i invLo = _mm_unpacklo_epi32(inv, inv),
                          invHi = _mm_unpackhi_epi32(inv, inv);
            const __m128i lo = DivideBy255(
                _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), invLo), half));
            const __m128i hi = DivideBy255(
                _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), invHi), half));
            const __m128i mixed =
                _mm_and_si128(_mm_adds_epu8(_mm_and_si128(s, rgb), _mm_packus_epi16(lo, hi)), rgb);
            const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + px),
                             _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed)));
        }
#endif
        for (; px < cx1; ++px) {
            const std::uint32_t s = src[px];
            const int alpha = static_cast<int>(s >> 24);
            if (alpha == 0) continue;
            if (alpha == 255) {
                row[px] = s & 0xFFFFFFu;
                continue;
            }
            const std::uint32_t d = row[px];
            const int inv = 255 - alpha;
            std::uint32_t outPixel = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                int v = static_cast<int>((s >> shift) & 255) +
                        (static_cast<int>((d >> shift) & 255) * inv + 127) / 255;
                outPixel |= static_cast<std::uint32_t>(std::min(v, 255)) << shift;
            }
            row[px] = outPixel;
        }
    }
}

}  // namespace pt

namespace pt {

namespace {

// SDL's untinted blit of a blended picture. With MMX (every x86-64) each
// byte, the top one too, becomes s * a / 256 + d * (255 - a) / 256, rounded
// down, the top byte's source counted as 255; elsewhere SDL's portable
// blitter moves each channel by (s - d) * a / 256 and keeps a top byte of its
// own. Clear pixels are left and opaque ones copied in both.
inline std::uint32_t PlainOver(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
#if defined(__MMX__)
    std::uint32_t out = 0;
    for (std::uint32_t shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sv = shift == 24 ? 255 : (s >> shift) & 255;
        out |= ((sv * a >> 8) + (((d >> shift) & 255) * (255 - a) >> 8)) << shift;
    }
    return out;
#else
    std::uint32_t s1 = s & 0xff00ff, d1 = d & 0xff00ff;
    d1 = (d1 + ((s1 - d1) * a >> 8)) & 0xff00ff;
    const std::uint32_t s2 = s & 0xff00,
                        d2 = ((d & 0xff00) + (((s2 - (d & 0xff00)) * a) >> 8)) & 0xff00;
    const std::uint32_t top = a + ((d >> 24) * (a ^ 0xFF) >> 8);
    return d1 | d2 | (top << 24);
#endif
}

// SDL's tinted blit: colour and alpha multiplied by the tint, the colour by
// its alpha, then colour + d * (255 - alpha) / 255, each division rounded
// down; the top byte is cleared, clear pixels included. A tint of 255 leaves
// a channel as it is, so one formula serves every tint.
inline std::uint32_t TintedOver(std::uint32_t s, std::uint32_t d, Color8 m) {
    const std::uint32_t a = ((s >> 24) * m.a) / 255;
    auto channel = [&](std::uint32_t shift, std::uint32_t mod) {
        const std::uint32_t c = (((s >> shift) & 255) * mod / 255) * a / 255;
        return (c + (255 - a) * ((d >> shift) & 255) / 255) << shift;
    };
    return channel(16, m.r) | channel(8, m.g) | channel(0, m.b);
}

#if defined(__SSE2__)
// Four pixels of TintedOver, in 16-bit lanes of two pixels each.
inline __m128i TintedOver4(__m128i s, __m128i d, __m128i mod) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    auto half = [&](__m128i s16, __m128i d16) {
        s16 = DivideBy255(_mm_mullo_epi16(s16, mod));
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        s16 = DivideBy255(_mm_mullo_epi16(s16, a));
        return _mm_add_epi16(s16, DivideBy255(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a))));
    };
    const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0xFFFFFF));
}
#endif

#if defined(__SSE2__) && defined(__MMX__)
// Four pixels of PlainOver.
inline __m128i PlainOver4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255),
                  topLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    auto half = [&](__m128i s16, __m128i d16) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        const __m128i sa = _mm_or_si128(_mm_andnot_si128(topLane, a), topLane);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sa), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a)), 8));
    };
    const __m128i mixed =
        _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                         half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero),
                  opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    const __m128i kept = _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s));
    return _mm_or_si128(kept, _mm_andnot_si128(_mm_or_si128(clear, opaque), mixed));
}
#endif

}  // namespace

void BlendTinted(const PixelTarget& t, const std::uint32_t* pixels, int pitch, int width,
                 int height, int x, int y, Color8 tint) {
    const int cx0 = std::max({x, 0, t.clipX0}), cx1 = std::min({x + width, t.width, t.clipX1});
    const int cy0 = std::max({y, 0, t.clipY0}), cy1 = std::min({y + height, t.height, t.clipY1});
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
#if defined(__SSE2__)
    const __m128i mod =
        _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
#endif
    for (int py = cy0; py < cy1; ++py) {
        std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(py) * t.pitch;
        const std::uint32_t* src = pixels + static_cast<std::ptrdiff_t>(py - y) * pitch - x;
        int px = cx0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(),
                      alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; px + 4 <= cx1; px += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + px));
            __m128i* at = reinterpret_cast<__m128i*>(row + px);
            const __m128i d = _mm_loadu_si128(at);
            // Most of a line of text is clear: what is there stays (its top byte cleared when
            // tinted).
            const bool clear =
                _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBits), zero)) == 0xFFFF;
            if (plain) {
#if defined(__MMX__)
                if (!clear) _mm_storeu_si128(at, PlainOver4(s, d));
#else
                if (!clear)
                    for (int i = 0; i < 4; ++i) row[px + i] = PlainOver(src[px + i], row[px + i]);
#endif
            } else {
                _mm_storeu_si128(at, clear ? _mm_and_si128(d, _mm_set1_epi32(0xFFFFFF))
                                           : TintedOver4(s, d, mod));
            }
        }
#endif
        for (; px < cx1; ++px)
            row[px] = plain ? PlainOver(src[px], row[px]) : TintedOver(src[px], row[px], tint);
    }
}

}  // namespace pt
