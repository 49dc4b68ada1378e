// Text is laid out with the widths it is drawn with: one face serves every
// size, so a face that has measured at other sizes first must measure as a
// face opened at the size asked for does. Lines drawn on worker threads are
// placed before they are drawn, so their measure must be their size, and
// their pixels those the main thread draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/arabic/ArabicShaper.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/Resources.h"
#include "platform/render/ReadableTexture.h"
#include "platform/render/TextPainter.h"

namespace {

TEST(TextPainter, AFaceSetToASizeMeasuresAsOneOpenedAtIt) {
    const std::string saved = pt::Resources::Root();
    pt::Resources::SetRoot(PTABLE_RESOURCES);
    const std::vector<std::string> texts = {
        "Hydrogen", "Alkaline earth metal", "Fe 26 Iron", "Électrons: 2, 8, 14, 2",
        // Arabic as drawn: presentation forms in display order, with digits.
        "\xef\xbb\xa9\xef\xbb\xb3\xef\xba\xa0\xef\xbb\xa3 26", "\xef\xbb\xbb\xef\xbb\x9f"};
    constexpr int kSmallest = 6, kLargest = 48, kSizes = kLargest - kSmallest + 1;
    for (bool bold : {false, true}) {
        pt::TextPainter moved(nullptr);  // measuring needs no renderer
        // Sizes in a scattered order, so each is reached from another one.
        for (int i = 0; i < kSizes; ++i) {
            const int px = kSmallest + (i * 17) % kSizes;
            pt::TextPainter fresh(nullptr);
            for (const std::string& text : texts) {
                const float want = fresh.Measure(text, px, bold);
                ASSERT_GT(want, 0) << "the bundled font opens";
                EXPECT_EQ(moved.Measure(text, px, bold), want)
                    << '"' << text << "\" at " << px << " px" << (bold ? ", bold" : "");
            }
            EXPECT_EQ(moved.LineSkip(px, bold), fresh.LineSkip(px, bold)) << px << " px";
        }
    }
    pt::Resources::SetRoot(saved);
}

// A software renderer, whose textures can be read back.
struct SoftwareTarget {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
    ~SoftwareTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (screen) SDL_FreeSurface(screen);
    }
};

// Where `texture` and `surface` (both ARGB) differ, or "" when nowhere.
std::string PixelDifference(SDL_Texture* texture, SDL_Surface* surface) {
    const std::uint32_t* pixels = nullptr;
    int pitch = 0;
    if (!pt::LockReadable(texture, pixels, pitch)) return "the texture cannot be read";
    std::string where;
    for (int y = 0; y < surface->h && where.empty(); ++y) {
        const auto* want = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w && where.empty(); ++x)
            if (pixels[y * pitch + x] != want[x])
                where = "pixel " + std::to_string(x) + "," + std::to_string(y);
    }
    pt::UnlockReadable(texture);
    return where;
}

TEST(TextPainter, ALineDrawnOnAWorkerIsPlacedAtItsSizeWithTheMainThreadsPixels) {
    const std::string saved = pt::Resources::Root();
    pt::Resources::SetRoot(PTABLE_RESOURCES);
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    std::vector<std::string> texts = {"Hydrogen",
                                      "Alkaline earth metal",
                                      "Fe 26 Iron",
                                      "Électrons : 2, 8, 14, 2",
                                      "Gaz noble",
                                      "Lanthanides",
                                      "Oganesson",
                                      "Ununennium?",
                                      "(1s² 2s² 2p⁶)",
                                      "W",
                                      "i",
                                      ".",
                                      " ",
                                      "jjj",
                                      "ÅÇÉ ñ ÿ",
                                      "Ag 47 / Au 79",
                                      "x1.5 — 30%",
                                      "Requesting Interstitial Ad.",
                                      "Colour-blind colours",
                                      "fj ffi ffl"};
    // Arabic as the interface draws it: shaped, in display order.
    for (const char* logical : {"الحديد", "غاز نبيل", "فلزات قلوية ترابية", "لا إله", "إعلان",
                                "عدد الإلكترونات 26", "الجدول الدوري (118)"})
        texts.push_back(pt::ShapeArabic(logical));
    pt::WorkerPool none(0), workers(3);
    pt::TextPainter reference(target.renderer, nullptr, none),
        threaded(target.renderer, nullptr, workers);
    constexpr int kSmallest = 6, kLargest = 48, kSizes = kLargest - kSmallest + 1;
    int drawnLater = 0;
    // One frame a size, in a scattered order, so each worker's faces move
    // from one size to another as the main thread's do.
    for (int i = 0; i < kSizes; ++i) {
        const int px = kSmallest + (i * 17) % kSizes;
        struct Placed {
            const std::string* text;
            bool bold;
            pt::TextureBlit blit;
        };
        std::vector<Placed> placed;
        for (bool bold : {false, true})
            for (size_t t = 0; t < texts.size(); ++t) {
                Placed p{&texts[t], bold, {}};
                if (t % 2) {
                    // Placed after it was measured for breaking, as most lines are.
                    std::vector<pt::TextureBlit> out;
                    ASSERT_EQ(threaded.PlaceBlock(texts[t], px, bold, false, {0, 0, 900, 100},
                                                  pt::TextAnchor::MiddleCenter, out),
                              1);
                    p.blit = out[0];
                } else {
                    ASSERT_TRUE(threaded.PlaceCentred(texts[t], px, bold, {100, 100}, 1, p.blit));
                }
                drawnLater += p.blit.texture == nullptr;
                placed.push_back(p);
            }
        threaded.FinishLines();
        for (const Placed& p : placed) {
            const std::string what =
                '"' + *p.text + "\" at " + std::to_string(px) + " px" + (p.bold ? ", bold" : "");
            SDL_Texture* texture = p.blit.texture;
            if (!texture) {
                pt::TextPainter::FinishedLine line = threaded.Finished(p.blit.serial);
                texture = line.texture;
                EXPECT_EQ(line.w, p.blit.textureW) << what;
                EXPECT_EQ(line.h, p.blit.textureH) << what;
            }
            ASSERT_NE(texture, nullptr) << what;
            SDL_Surface* want = reference.RenderLineSurface(*p.text, px, p.bold);
            ASSERT_NE(want, nullptr) << what;
            EXPECT_EQ(p.blit.textureW, want->w) << what;
            EXPECT_EQ(p.blit.textureH, want->h) << what;
            if (p.blit.textureW == want->w && p.blit.textureH == want->h) {
                EXPECT_EQ(PixelDifference(texture, want), "") << what;
            }
            SDL_FreeSurface(want);
        }
        threaded.ReleaseRetired();
    }
    // Each distinct line once, all of them on the workers or the waiting thread.
    EXPECT_EQ(drawnLater, kSizes * 2 * static_cast<int>(texts.size()));
    pt::Resources::SetRoot(saved);
}

// A line that gives nothing to draw is reported once and never placed,
// whether lines are drawn on workers or not.
TEST(TextPainter, ALineThatCannotBeDrawnIsReportedOnceAndNotPlaced) {
    const std::string saved = pt::Resources::Root();
    pt::Resources::SetRoot(PTABLE_RESOURCES);
    pt::Log::SetEcho(false);
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    const std::string zeroWidth = "\u200b";
    for (int workers : {0, 2}) {
        SCOPED_TRACE("workers: " + std::to_string(workers));
        pt::Log::Clear();
        pt::WorkerPool pool(workers);
        pt::TextPainter text(target.renderer, nullptr, pool);
        for (int frame = 0; frame < 2; ++frame) {
            std::vector<pt::TextureBlit> out;
            EXPECT_EQ(text.PlaceBlock(zeroWidth + "\n" + "Fe", 20, false, false, {0, 0, 300, 80},
                                      pt::TextAnchor::UpperLeft, out),
                      1);
            pt::TextureBlit centred;
            EXPECT_FALSE(text.PlaceCentred(zeroWidth, 20, false, {50, 50}, 1, centred));
            text.FinishLines();
            text.ReleaseRetired();
        }
        int reports = 0;
        for (const std::string& line : pt::Log::Lines())
            reports += line.rfind("[render] TTF_RenderUTF8_Blended failed", 0) == 0;
        EXPECT_EQ(reports, 1) << ::testing::PrintToString(pt::Log::Lines());
    }
    pt::Resources::SetRoot(saved);
}

}  // namespace
