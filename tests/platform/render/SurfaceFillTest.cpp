// The headless backend's own fills and copies: rounded rectangles, triangles
// and tinted pictures straight into the pixel buffer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/render/ReadableTexture.h"
#include "platform/render/SurfaceFill.h"

namespace pt {
namespace {

class Canvas32 {
  public:
    Canvas32(int w, int h, std::uint32_t fill)
        : w_(w), h_(h), px_(static_cast<size_t>(w * h), fill) {}
    PixelTarget Target() { return {px_.data(), w_, w_, h_}; }
    std::uint32_t At(int x, int y) const { return px_[static_cast<size_t>(y * w_ + x)]; }
    int Count(std::uint32_t v) const {
        int n = 0;
        for (auto p : px_) n += p == v;
        return n;
    }

  private:
    int w_, h_;
    std::vector<std::uint32_t> px_;
};

TEST(FillRoundedRect, SquareCornersFillExactlyAndClipToTheTarget) {
    Canvas32 c(20, 10, 0);
    FillRoundedRect(c.Target(), 15, -5, 30, 5, {255, 0, 0, 255}, 0);
    EXPECT_EQ(c.Count(0xFF0000), 5 * 5) << "only the part inside the target is filled";
    EXPECT_EQ(c.At(15, 0), 0xFF0000u);
    EXPECT_EQ(c.At(14, 0), 0u);
}

TEST(FillRoundedRect, RoundedCornersStayClearAndTheMiddleIsSolid) {
    Canvas32 c(40, 40, 0);
    FillRoundedRect(c.Target(), 0, 0, 40, 40, {0, 0, 255, 255}, 12);
    EXPECT_EQ(c.At(0, 0), 0u);
    EXPECT_EQ(c.At(39, 39), 0u);
    EXPECT_EQ(c.At(20, 20), 0x0000FFu);
    EXPECT_EQ(c.At(20, 0), 0x0000FFu) << "the straight edge between the corners is solid";
    std::uint32_t edge = c.At(3, 3);  // on the arc: partly covered
    EXPECT_GT(edge & 0xFF, 0u);
    EXPECT_LT(edge & 0xFF, 255u);
}

TEST(FillRoundedRect, HalfAlphaBlendsWithWhatIsBelow) {
    Canvas32 c(4, 4, 0x000000);
    FillRoundedRect(c.Target(), 0, 0, 4, 4, {255, 255, 255, 128}, 0);
    EXPECT_EQ(c.At(1, 1), 0x808080u);
}

// Rows of every length from 1 to 9 at every start from 0 to 4, opaque and
// see-through, over a background of runs of equal pixels and single odd
// ones: each pixel inside is its own blend of what was below it, each
// pixel outside is left alone.
TEST(FillRoundedRect, EveryPixelOfASpanIsBlendedFromWhatWasBelowIt) {
    constexpr int kW = 16;
    auto background = [](int x) -> std::uint32_t {
        return x % 5 == 3 ? 0x10E0A0u : x < 7 ? 0x203040u : 0xC08020u;
    };
    auto over = [](std::uint32_t d, Rgba8 c) {
        auto mix = [&](int s, std::uint32_t shift) {
            int dv = static_cast<int>((d >> shift) & 255);
            return static_cast<std::uint32_t>((s * c.a + dv * (255 - c.a) + 127) / 255) << shift;
        };
        return mix(c.r, 16) | mix(c.g, 8) | mix(c.b, 0);
    };
    for (Rgba8 colour : {Rgba8{250, 10, 90, 255}, Rgba8{250, 10, 90, 77}})
        for (int from = 0; from <= 4; ++from)
            for (int len = 1; len <= 9; ++len) {
                std::vector<std::uint32_t> px(kW);
                for (int x = 0; x < kW; ++x) px[static_cast<size_t>(x)] = background(x);
                FillRoundedRect({px.data(), kW, kW, 1}, from, 0, from + len, 1, colour, 0);
                for (int x = 0; x < kW; ++x) {
                    const bool inside = x >= from && x < from + len;
                    const std::uint32_t want = !inside           ? background(x)
                                               : colour.a == 255 ? 0xFA0A5Au
                                                                 : over(background(x), colour);
                    EXPECT_EQ(px[static_cast<size_t>(x)], want)
                        << "alpha " << colour.a << ", span " << from << "+" << len << ", x " << x;
                }
            }
}

// Two see-through triangles sharing a diagonal: every pixel of the square is
// blended exactly once, so the diagonal shows no seam and no gap.
TEST(FillTriangles, SharedEdgesAreCoveredOnce) {
    Canvas32 c(16, 16, 0);
    Color8 half{255, 255, 255, 128};
    FillVertex v[4] = {{2, 2, half}, {13, 2, half}, {2, 13, half}, {13, 13, half}};
    int idx[6] = {0, 1, 2, 2, 1, 3};
    FillTriangles(c.Target(), v, idx, 6, true);
    EXPECT_EQ(c.Count(0x808080), 11 * 11);
    EXPECT_EQ(c.Count(0), 16 * 16 - 11 * 11);
}

TEST(FillTriangles, ColoursBlendAcrossTheTriangleAndWindingDoesNotMatter) {
    Canvas32 a(32, 32, 0), b(32, 32, 0);
    FillVertex v[3] = {
        {0, 0, {255, 0, 0, 255}}, {32, 0, {0, 255, 0, 255}}, {0, 32, {0, 0, 255, 255}}};
    int cw[3] = {0, 1, 2}, ccw[3] = {0, 2, 1};
    FillTriangles(a.Target(), v, cw, 3, false);
    FillTriangles(b.Target(), v, ccw, 3, false);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << "," << y;
    std::uint32_t nearRed = a.At(0, 0), mid = a.At(10, 10);
    EXPECT_GT((nearRed >> 16) & 255, 230u);
    EXPECT_GT((mid >> 8) & 255, 60u) << "green reaches the middle";
    EXPECT_GT(mid & 255, 60u) << "blue reaches the middle";
    EXPECT_EQ(a.At(31, 31), 0u) << "outside the diagonal";
}

// A ring of band stretches around (32, 32), `n` of them, as a thin ring seen from afar gives.
std::vector<BandStretch> Ring(int n, float radius, Color8 a, Color8 b) {
    std::vector<BandEnd> ends;
    for (int i = 0; i < n; ++i) {
        const float u = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        // Across = the centre line's direction turned a quarter, as from the neighbours.
        ends.push_back({32 + radius * std::cos(u), 32 + radius * std::sin(u), -std::cos(u),
                        -std::sin(u), 1.3f, i % 2 ? a : b});
    }
    std::vector<BandStretch> ring;
    for (int i = 0; i < n; ++i)
        ring.push_back({ends[static_cast<size_t>(i)], ends[static_cast<size_t>((i + 1) % n)]});
    return ring;
}

int Channel(std::uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 255);
}

// See-through stretches blend every pixel once: no darker seam where two
// meet, no gap between them, and drawn in parts through clips they come out
// as drawn whole.
TEST(FillBands, StretchesSharingAnEndCoverItsPixelsOnceAndClipExactly) {
    for (int n : {7, 24, 160}) {
        const Color8 half{255, 255, 255, 128};
        const std::vector<BandStretch> ring = Ring(n, 20, half, half);
        Canvas32 whole(64, 64, 0);
        FillBands(whole.Target(), ring.data(), ring.size());
        int covered = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                ASSERT_LE(Channel(whole.At(x, y), 0), 0x80)
                    << n << ": drawn twice at " << x << "," << y;
                covered += whole.At(x, y) == 0x808080u;
            }
        // The core along every stretch's centre line.
        for (const BandStretch& b : ring)
            for (float k : {0.25f, 0.5f, 0.75f}) {
                const int x = static_cast<int>(b.from.x + (b.to.x - b.from.x) * k);
                const int y = static_cast<int>(b.from.y + (b.to.y - b.from.y) * k);
                EXPECT_EQ(whole.At(x, y), 0x808080u) << n << ": gap at " << x << "," << y;
            }
        // A core 1.8 px wide around a circumference of 126 px.
        EXPECT_GT(covered, 180) << n;
        Canvas32 parts(64, 64, 0);
        for (auto [x0, y0, x1, y1] : {std::array{0, 0, 33, 29}, std::array{33, 0, 64, 29},
                                      std::array{0, 29, 17, 64}, std::array{17, 29, 64, 64}}) {
            PixelTarget t = parts.Target();
            t.clipX0 = x0, t.clipY0 = y0, t.clipX1 = x1, t.clipY1 = y1;
            FillBands(t, ring.data(), ring.size());
        }
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(parts.At(x, y), whole.At(x, y)) << n << ": " << x << "," << y;
    }
}

// A renderer that draws only triangles gets the same band as six triangles a
// stretch; the two differ only in how the soft edges round.
TEST(FillBands, AsTrianglesTheyLookTheSame) {
    const std::vector<BandStretch> ring = Ring(48, 24, {230, 120, 40, 255}, {60, 200, 220, 255});
    Canvas32 bands(64, 64, 0x102030u), triangles(64, 64, 0x102030u);
    FillBands(bands.Target(), ring.data(), ring.size());
    std::vector<FillVertex> corners;
    for (const BandStretch& b : ring) AppendBandTriangles(b, corners);
    ASSERT_EQ(corners.size(), ring.size() * 18);
    FillTriangleList(triangles.Target(), corners.data(), corners.size(), true);
    int worst = 0;
    long sum = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int shift = 0; shift < 24; shift += 8) {
                const int d =
                    std::abs(Channel(bands.At(x, y), shift) - Channel(triangles.At(x, y), shift));
                worst = std::max(worst, d);
                sum += d;
            }
    EXPECT_LE(worst, 64);
    EXPECT_LT(static_cast<double>(sum) / (64 * 64 * 3), 1.0);
    // About 3.8 px wide around 151 px.
    EXPECT_LT(bands.Count(0x102030u), 64 * 64 - 450) << "the ring was drawn";
}

// A captured picture copied onto a background gives what drawing straight
// onto it gives, to a level of rounding: opaque, soft and clear parts alike,
// and a copy half outside the target or its clip writes only inside.
TEST(CaptureImage, CopiedItMatchesDrawingStraightOntoAnyBackground) {
    const FillVertex v[] = {{1, 1, {200, 40, 10, 255}},  {13, 2, {20, 220, 60, 255}},
                            {6, 14, {30, 30, 240, 255}}, {0, 0, {250, 250, 0, 0}},
                            {16, 0, {250, 250, 0, 160}}, {8, 16, {250, 250, 0, 90}}};
    const int body[] = {0, 1, 2}, soft[] = {3, 4, 5};
    auto draw = [&](const PixelTarget& t) {
        FillTriangles(t, v, body, 3, false);
        FillTriangles(t, v, soft, 3, true);
    };
    const PremultipliedImage picture = CaptureImage(16, 16, draw);
    for (std::uint32_t background : {0x000000u, 0xFFFFFFu, 0x3060A0u, 0xC01020u}) {
        Canvas32 straight(24, 24, background), copied(24, 24, background);
        PixelTarget s = straight.Target();
        // The same drawing moved by (4, 5), as the copy is placed.
        FillVertex moved[6];
        for (int i = 0; i < 6; ++i) moved[i] = {v[i].x + 4, v[i].y + 5, v[i].color};
        FillTriangles(s, moved, body, 3, false);
        FillTriangles(s, moved, soft, 3, true);
        BlendImage(copied.Target(), picture, 4, 5);
        int worst = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                for (int shift = 0; shift < 24; shift += 8)
                    worst = std::max(worst,
                                     std::abs(static_cast<int>((straight.At(x, y) >> shift) & 255) -
                                              static_cast<int>((copied.At(x, y) >> shift) & 255)));
        EXPECT_LE(worst, 2) << std::hex << background;
        EXPECT_NE(copied.Count(background), 24 * 24) << "nothing was copied";
    }
    Canvas32 edge(8, 8, 0x102030u);
    PixelTarget clipped = edge.Target();
    clipped.clipX1 = 5;
    BlendImage(clipped, picture, -6, -3);
    for (int y = 0; y < 8; ++y)
        for (int x = 5; x < 8; ++x) EXPECT_EQ(edge.At(x, y), 0x102030u) << x << "," << y;
    EXPECT_NE(edge.Count(0x102030u), 64) << "the part inside the clip was not copied";
}

// A picture with every alpha from clear to opaque over a background whose
// unused top bytes are set, tinted and placed in a table of ways (partly off
// the surface, inside a clip): each of the surface's 32-bit pixels equals
// what SDL's software renderer writes there for the same copy.
TEST(BlendTinted, EveryPixelIsWhatSdlsSoftwareCopyMakesOfIt) {
    constexpr int kW = 48, kH = 20, kPicW = 37, kPicH = 9;
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, kPicW, kPicH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < kPicH; ++y)
        for (int x = 0; x < kPicW; ++x) {
            // Rows 0 and 1 are clear and opaque throughout; the rest run through every alpha.
            const std::uint32_t alpha = y == 0 ? 0 : y == 1 ? 255 : (y * kPicW + x) * 7 % 256;
            static_cast<std::uint32_t*>(picture->pixels)[y * picture->pitch / 4 + x] =
                (alpha << 24) | (next() >> 8);
        }
    std::vector<std::uint32_t> background(kW * kH);
    for (auto& p : background) p = next();

    struct Case {
        Color8 tint;
        int x, y;
        SDL_Rect clip;  // w 0: none
    };
    const Color8 white{255, 255, 255, 255}, seeThrough{255, 255, 255, 128}, black{0, 0, 0, 255},
        pink{250, 10, 90, 255}, faintPink{250, 10, 90, 77};
    const Case cases[] = {
        {white, 3, 4, {}},
        {seeThrough, 3, 4, {}},
        {black, 3, 4, {}},
        {pink, 3, 4, {}},
        {faintPink, 3, 4, {}},
        {white, -5, -3, {}},
        {pink, 20, 15, {}},
        {white, 2, 2, {7, 5, 13, 4}},
        {faintPink, 2, 2, {7, 5, 13, 4}},
        {black, -2, 1, {0, 0, 30, 20}},
    };
    for (const Case& c : cases) {
        SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(screen, nullptr);
        for (int y = 0; y < kH; ++y)
            std::copy_n(&background[static_cast<size_t>(y * kW)], kW,
                        static_cast<std::uint32_t*>(screen->pixels) + y * screen->pitch / 4);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
        ASSERT_NE(renderer, nullptr);
        SDL_Texture* texture = MakeReadableTexture(renderer, picture);
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND), 0);
        ASSERT_EQ(SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b), 0);
        ASSERT_EQ(SDL_SetTextureAlphaMod(texture, c.tint.a), 0);
        if (c.clip.w > 0) {
            ASSERT_EQ(SDL_RenderSetClipRect(renderer, &c.clip), 0);
        }
        const SDL_Rect to{c.x, c.y, kPicW, kPicH};
        ASSERT_EQ(SDL_RenderCopy(renderer, texture, nullptr, &to), 0);
        ASSERT_EQ(SDL_RenderFlush(renderer), 0);

        std::vector<std::uint32_t> ours = background;
        PixelTarget target{ours.data(), kW, kW, kH};
        if (c.clip.w > 0) {
            target.clipX0 = c.clip.x;
            target.clipY0 = c.clip.y;
            target.clipX1 = c.clip.x + c.clip.w;
            target.clipY1 = c.clip.y + c.clip.h;
        }
        const std::uint32_t* pixels = nullptr;
        int pitch = 0;
        ASSERT_TRUE(LockReadable(texture, pixels, pitch));
        BlendTinted(target, pixels, pitch, kPicW, kPicH, c.x, c.y, c.tint);
        UnlockReadable(texture);

        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t sdl =
                    static_cast<std::uint32_t*>(screen->pixels)[y * screen->pitch / 4 + x];
                const std::uint32_t mine = ours[static_cast<size_t>(y * kW + x)];
                if (sdl != mine && ++wrong <= 3)
                    ADD_FAILURE() << "tint " << int{c.tint.r} << "," << int{c.tint.g} << ","
                                  << int{c.tint.b} << "," << int{c.tint.a} << " at " << c.x << ","
                                  << c.y << ", pixel " << x << "," << y << ": SDL " << std::hex
                                  << sdl << ", ours " << mine << std::dec;
            }
        EXPECT_EQ(wrong, 0) << "tint alpha " << int{c.tint.a} << " at " << c.x << "," << c.y;
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(screen);
    }
    SDL_FreeSurface(picture);
}

}  // namespace
}  // namespace pt
