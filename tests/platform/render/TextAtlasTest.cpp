// The atlas that packs text lines into shared pages: a copy from a region
// shows exactly what a copy of a texture of its own would (no pixel of a
// neighbour, none off by one), and a region's room is reused only after the
// frame that may still name it has been drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/TextAtlas.h"
#include "platform/render/TextureBlit.h"

namespace pt {
namespace {

constexpr int kTargetW = 160, kTargetH = 120;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A line stand-in whose every pixel differs from its neighbours' and from
// every other pattern's: a copy from the wrong place or one that bleeds
// shows up as a wrong colour.
SurfacePtr Pattern(int w, int h, int seed) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return s;
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = (x + y) % 3 == 0 ? 160 : 255;
            const std::uint32_t r = static_cast<std::uint32_t>(seed * 53) & 255;
            const std::uint32_t g = static_cast<std::uint32_t>(x * 29 + y * 7 + 40) & 255;
            const std::uint32_t b = static_cast<std::uint32_t>(y * 31 + x * 3 + seed * 17) & 255;
            px[y * (s->pitch / 4) + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return s;
}

// A renderer drawing into a target texture it can read back.
struct Drawing {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;

    ~Drawing() {
        if (target) SDL_DestroyTexture(target);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
    }
    bool Ready() {
        if (!renderer) return false;
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   kTargetW, kTargetH);
        return target && SDL_SetRenderTarget(renderer, target) == 0;
    }
    void Clear() {
        SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
        SDL_RenderClear(renderer);
    }
    std::vector<std::uint32_t> Read() {
        std::vector<std::uint32_t> px(static_cast<size_t>(kTargetW) * kTargetH);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(),
                                       kTargetW * 4),
                  0)
            << SDL_GetError();
        return px;
    }
};

// Where each case draws its copy, in target pixels.
struct CopyCase {
    const char* what;
    float x, y, scale;
};

// Every region is copied as the window copies text (whole pixels, unscaled)
// and enlarged, which reaches its edge texels from further out; each
// against the same pixels in a texture of their own.
void CopiesMatchOwnTextures(Drawing& d, const std::string& name) {
    ASSERT_TRUE(d.Ready()) << name << ": " << SDL_GetError();
    SDL_Renderer* renderer = d.renderer;
    // A small page, so that regions sit side by side and on the page's edges.
    TextAtlas atlas(renderer, 48, 40, 2);
    struct Placed {
        SurfacePtr pixels;
        AtlasRegion region;
    };
    std::vector<Placed> placed;
    const int sizes[][2] = {{13, 9}, {7, 9}, {20, 9}, {1, 1}, {5, 12}, {30, 5}, {9, 9}, {46, 3}};
    for (int i = 0; i < 8; ++i) {
        Placed p{Pattern(sizes[i][0], sizes[i][1], i + 1), {}};
        ASSERT_TRUE(p.pixels);
        ASSERT_TRUE(atlas.Place(p.pixels.get(), p.region)) << name << ": region " << i;
        placed.push_back(std::move(p));
    }
    ASSERT_GE(atlas.PageCount(), 1u);
    const CopyCase cases[] = {{"unscaled", 3, 4, 1}, {"three times", 2, 1, 3}, {"twice", 5, 7, 2}};
    for (const CopyCase& c : cases)
        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            SDL_Texture* own = SDL_CreateTextureFromSurface(renderer, p.pixels.get());
            ASSERT_NE(own, nullptr) << SDL_GetError();
            SDL_SetTextureBlendMode(own, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(own, SDL_ScaleModeNearest);
            const SDL_FRect dst{c.x, c.y, static_cast<float>(p.region.w) * c.scale,
                                static_cast<float>(p.region.h) * c.scale};
            d.Clear();
            ASSERT_EQ(SDL_RenderCopyF(renderer, own, nullptr, &dst), 0) << SDL_GetError();
            const std::vector<std::uint32_t> want = d.Read();
            SDL_DestroyTexture(own);
            const SDL_Rect src{p.region.x, p.region.y, p.region.w, p.region.h};
            d.Clear();
            ASSERT_EQ(SDL_RenderCopyF(renderer, p.region.texture, &src, &dst), 0) << SDL_GetError();
            const std::vector<std::uint32_t> got = d.Read();
            int wrong = 0;
            for (size_t k = 0; k < want.size(); ++k)
                if (want[k] != got[k] && wrong++ < 3)
                    ADD_FAILURE() << name << ", " << c.what << ", region " << i << " ("
                                  << p.region.w << "x" << p.region.h << " at " << p.region.x << ","
                                  << p.region.y << "): pixel " << k % kTargetW << ","
                                  << k / kTargetW << " expected " << std::hex << want[k] << " got "
                                  << got[k] << std::dec;
            EXPECT_EQ(wrong, 0) << name << ", " << c.what << ", region " << i;
        }
}

TEST(TextAtlasTest, SoftwareCopiesFromRegionsMatchOwnTextures) {
    Drawing d;
    d.surface = SDL_CreateRGBSurfaceWithFormat(0, kTargetW, kTargetH, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(d.surface, nullptr);
    d.renderer = SDL_CreateSoftwareRenderer(d.surface);
    ASSERT_NE(d.renderer, nullptr) << SDL_GetError();
    CopiesMatchOwnTextures(d, "software");
}

// The window's renderer samples a page on the GPU (or a GL driver's
// rasteriser), where a region's neighbours are a texel away.
TEST(TextAtlasTest, WindowCopiesFromRegionsMatchOwnTextures) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(display && *display) && !(wayland && *wayland))
        GTEST_SKIP() << "no DISPLAY: run under xvfb-run -a to check the window";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    struct VideoQuit {
        ~VideoQuit() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } quit;  // after the window and renderer below are gone
    Drawing d;
    d.window = SDL_CreateWindow("atlas", 0, 0, kTargetW, kTargetH, SDL_WINDOW_HIDDEN);
    ASSERT_NE(d.window, nullptr) << SDL_GetError();
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED);
    if (!d.renderer) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
    ASSERT_NE(TextAtlas::ForRenderer(d.renderer), nullptr) << "a GPU renderer gets an atlas";
    CopiesMatchOwnTextures(d, "window");
}

struct Box {
    int x0, y0, x1, y1;
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A region with its border.
Box Room(const AtlasRegion& r) {
    return {r.x - 1, r.y - 1, r.x + r.w + 1, r.y + r.h + 1};
}

TEST(TextAtlasTest, RoomIsReusedOnlyAfterTheFrameIsDrawn) {
    Drawing keep;
    keep.surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(keep.surface, nullptr);
    keep.renderer = SDL_CreateSoftwareRenderer(keep.surface);
    ASSERT_NE(keep.renderer, nullptr) << SDL_GetError();
    EXPECT_EQ(TextAtlas::ForRenderer(keep.renderer), nullptr)
        << "the software renderer copies texture pixels itself: no pages";

    // One 32 x 32 page: three shelves of three 8 x 8 lines (10 x 10 with borders).
    TextAtlas atlas(keep.renderer, 32, 32, 1);
    SurfacePtr line = Pattern(8, 8, 1);
    std::vector<AtlasRegion> live;
    for (AtlasRegion r; atlas.Place(line.get(), r);) live.push_back(r);
    ASSERT_EQ(live.size(), 9u);
    for (size_t i = 0; i < live.size(); ++i) {
        const Box a = Room(live[i]);
        EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= 32 && a.y1 <= 32) << "region " << i;
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(a.Meets(Room(live[j]))) << i << " and " << j;
            EXPECT_NE(live[i].serial, live[j].serial) << i << " and " << j;
        }
    }
    SurfacePtr tooWide = Pattern(31, 2, 2);
    AtlasRegion r;
    EXPECT_FALSE(atlas.Place(tooWide.get(), r)) << "wider than a page with its border";

    // The first shelf let go of: its room stays taken until the frame is drawn.
    for (int i = 0; i < 3; ++i) atlas.Retire(live[static_cast<size_t>(i)]);
    EXPECT_FALSE(atlas.Place(line.get(), r)) << "reused while the frame may still name it";
    atlas.ReleaseRetired();
    EXPECT_EQ(atlas.RegionCount(), 6u);
    ASSERT_TRUE(atlas.Place(line.get(), r));
    EXPECT_TRUE(Room(r).Meets(Room(live[0]))) << "the freed shelf takes the new line";
    for (size_t j = 3; j < live.size(); ++j) EXPECT_FALSE(Room(r).Meets(Room(live[j])));

    // A shelf with one line left keeps its room; the last shelves, once
    // empty, give their height back for a taller line.
    for (size_t i = 3; i < 8; ++i) atlas.Retire(live[i]);
    atlas.ReleaseRetired();
    SurfacePtr tall = Pattern(4, 18, 3);
    EXPECT_FALSE(atlas.Place(tall.get(), r)) << "a shelf with a live line is not reused";
    atlas.Retire(live[8]);
    atlas.ReleaseRetired();
    ASSERT_TRUE(atlas.Place(tall.get(), r));
    EXPECT_EQ(r.y, 11) << "below the first shelf, in the room the others gave back";
}

}  // namespace
}  // namespace pt
