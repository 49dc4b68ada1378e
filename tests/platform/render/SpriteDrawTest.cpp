// Every kind of sprite reaches the screen: PNG files, pixels made in code,
// text on a rounded plate, and the plain colour of a Solid one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/arabic/ArabicShaper.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/Resources.h"
#include "platform/render/Backends.h"
#include "platform/render/ReadableTexture.h"
#include "platform/render/SpriteTextures.h"
#include "platform/render/TextPainter.h"
#include "tests/platform/render/WidgetScene.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

class SpriteDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Resources::SetRoot(PTABLE_RESOURCES);
        dir = fs::temp_directory_path() / "ptable-sprite-test";
        fs::create_directories(dir);
    }
    // Draws one frame of what `build` adds under a canvas and reads it back.
    PixelImage Draw(const std::function<void(Object*)>& build, const std::string& name) {
        Engine engine;
        engine.RegisterScene("S", [&](Scene& s) {
            s.CreateObject("Main Camera")->AddComponent<Camera>()->background = Color::Black();
            Object* canvas = s.CreateObject("UICanvas");
            canvas->AddComponent<Canvas>()->referenceResolution = {400, 200};  // units are pixels
            build(canvas);
        });
        auto backend = CreateHeadlessBackend({400, 200});
        EXPECT_NE(backend, nullptr);
        PixelImage img;
        if (!backend) return img;
        engine.SetBackend(backend.get());
        engine.LoadScene("S");
        engine.Step();
        std::string path = (dir / name).string();
        EXPECT_TRUE(backend->SavePng(path));
        std::string error;
        EXPECT_TRUE(LoadPng(path, img, error)) << error;
        return img;
    }
    fs::path dir;
};

TEST_F(SpriteDraw, FilePixelsTextAndSolidSpritesDraw) {
    // A PNG made by drawing a green square, then shown as a File sprite.
    PixelImage source = Draw(
        [](Object* c) {
            testing::Block(c, "Green", 0, 0, Color{0, 1, 0, 1}, 400);
        },
        "green.png");
    ASSERT_EQ(source.At(10, 10).g, 255);
    std::string file = (dir / "green.png").string();

    PixelImage img = Draw(
        [&](Object* c) {
            testing::Block(c, "FromFile", 0, 0, Color::White(), 100)->sprite =
                Sprite::FromFile("Green", file);
            // Two pixels, red then blue, stretched over 100 x 100.
            testing::Block(c, "FromPixels", 100, 0, Color::White(), 100)->sprite =
                Sprite::FromPixels("RedBlue", 2, 1, {0xFF0000FFu, 0x0000FFFFu});
            testing::Block(c, "Plate", 200, 0, Color::White(), 100)->sprite =
                Sprite::FromText("Go", "", Color::White(), Color{1, 0.5f, 0, 1}, 100, 100, 0.25f);
            testing::Block(c, "Solid", 300, 0, Color{0, 0, 1, 1}, 100)->sprite =
                Sprite::Solid("Plain");
            testing::Block(c, "Missing", 0, 100, Color::White(), 100)->sprite =
                Sprite::FromFile("Missing", "images/no-such-picture");
        },
        "kinds.png");
    struct Case {
        const char* what;
        int x, y, r, g, b;
        int tolerance;
    } cases[] = {
        {"PNG file", 50, 50, 0, 255, 0, 0},
        {"left pixel of the pair", 105, 50, 255, 0, 0, 2},
        {"right pixel of the pair", 195, 50, 0, 0, 255, 2},
        {"middle of the text plate", 250, 50, 255, 128, 0, 20},
        {"rounded plate corner stays clear", 201, 1, 0, 0, 0, 0},
        {"Solid sprite takes the image colour", 350, 50, 0, 0, 255, 0},
        {"a picture that cannot load draws nothing", 50, 150, 0, 0, 0, 0},
    };
    for (const auto& k : cases) {
        auto p = img.At(k.x, k.y);
        EXPECT_TRUE(std::abs(p.r - k.r) <= k.tolerance && std::abs(p.g - k.g) <= k.tolerance &&
                    std::abs(p.b - k.b) <= k.tolerance)
            << k.what << ": expected rgb(" << k.r << ", " << k.g << ", " << k.b << "), got rgb("
            << p.r << ", " << p.g << ", " << p.b << ")";
    }
    int reports = 0;
    for (auto& l : Log::Lines()) reports += l.find("cannot load image") != std::string::npos;
    EXPECT_EQ(reports, 1) << "a missing picture is reported once, not every frame: "
                          << ::testing::PrintToString(Log::Lines());
}

// A plate five times as wide as it is high, rounded as far
// as it goes: its long edges are solid all along between the two round ends,
// what lies outside the ends is clear, and it is its own mirror image.
TEST(TextPlate, AWidePlateIsRoundOnlyAtItsEndsAndMirrorsItself) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(screen, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr);
    {
        TextPainter text(renderer);
        auto sprite = Sprite::FromText("plate", "", Color::White(), Color{0.2f, 0.4f, 0.8f, 1}, 200,
                                       40, 0.5f);
        constexpr int kW = 200, kH = 40;
        SDL_Surface* plate = MakeTextPlate(*sprite, kW, kH, text);
        ASSERT_NE(plate, nullptr);
        auto alpha = [&](int x, int y) {
            return static_cast<const std::uint32_t*>(plate->pixels)[y * plate->pitch / 4 + x] >> 24;
        };
        for (int x = 20; x < kW - 20; ++x) {
            EXPECT_EQ(alpha(x, 0), 255u) << "top edge at " << x;
            EXPECT_EQ(alpha(x, kH - 1), 255u) << "bottom edge at " << x;
        }
        for (int y : {0, 1, kH - 2, kH - 1})
            for (int x : {0, 1, 10, kW - 11, kW - 2, kW - 1})
                EXPECT_EQ(alpha(x, y), 0u) << "outside the round end at " << x << "," << y;
        int unlike = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                unlike +=
                    alpha(x, y) != alpha(kW - 1 - x, y) || alpha(x, y) != alpha(x, kH - 1 - y);
        EXPECT_EQ(unlike, 0);
        SDL_FreeSurface(plate);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
}

// The plate worked out a quarter at a time equals the plate worked out
// pixel by pixel from its signed distance, for every size up to 72 x 72
// (the table's plates are 36 to 66 pixels), a wide one, and the corner
// shares the screens use; colours near white and half clear exercise the
// clamped shade and the coverage scaled by the plate's alpha.
TEST(TextPlate, EveryPixelIsTheRoundedRectanglesOwnAtEverySize) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(screen, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr);
    auto byte = [](float c) {
        return static_cast<std::uint32_t>(c <= 0 ? 0 : c >= 1 ? 255 : c * 255.0f + 0.5f);
    };
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    // Row y, column x of a w x h plate, as a rounded rectangle's signed distance gives it.
    auto expected = [&](const Sprite& sp, int w, int h, int x, int y) -> std::uint32_t {
        float fw = static_cast<float>(w), fh = static_cast<float>(h);
        float radius = clamp01(std::min(sp.cornerRadius, 0.5f)) * std::min(fw, fh);
        float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
        float shade = 1.06f - 0.12f * cy / fh;
        float qx = std::fabs(cx - fw * 0.5f) - (fw * 0.5f - radius);
        float qy = std::fabs(cy - fh * 0.5f) - (fh * 0.5f - radius);
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
        float cov = clamp01(0.5f - d);
        const Color& c = sp.plateColor;
        if (!(cov > 0 && c.a > 0)) return 0;
        return byte(c.a * cov) << 24 | byte(clamp01(c.r * shade)) << 16 |
               byte(clamp01(c.g * shade)) << 8 | byte(clamp01(c.b * shade));
    };
    struct Size {
        int w, h;
    };
    std::vector<Size> sizes{{340, 84}, {84, 340}, {1, 200}};
    for (int w = 1; w <= 72; ++w)
        for (int h = 1; h <= 72; ++h) sizes.push_back({w, h});
    {
        TextPainter text(renderer);
        const Color orange{0.98f, 0.5f, 0.02f, 1}, halfClear{0.3f, 0.9f, 0.6f, 0.55f};
        struct Style {
            float corner;
            Color colour;
        };
        for (auto [corner, colour] : {Style{0, orange}, Style{0.16f, halfClear},
                                      Style{0.2f, orange}, Style{0.5f, halfClear}}) {
            auto sprite = Sprite::FromText("plate", "", Color::White(), colour, 1, 1, corner);
            int wrong = 0;
            for (const Size& s : sizes) {
                SDL_Surface* plate = MakeTextPlate(*sprite, s.w, s.h, text);
                ASSERT_NE(plate, nullptr);
                const auto* px = static_cast<const std::uint32_t*>(plate->pixels);
                for (int y = 0; y < s.h; ++y)
                    for (int x = 0; x < s.w; ++x) {
                        std::uint32_t want = expected(*sprite, s.w, s.h, x, y);
                        std::uint32_t got = px[y * plate->pitch / 4 + x];
                        if (got != want && ++wrong <= 5)
                            ADD_FAILURE() << s.w << " x " << s.h << " corner " << corner << " at "
                                          << x << "," << y << ": expected " << std::hex << want
                                          << ", got " << got << std::dec;
                    }
                SDL_FreeSurface(plate);
            }
            EXPECT_EQ(wrong, 0) << "pixels unlike the distance's at corner " << corner;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
}

// A plate drawn by the text drawer among a frame's lines, into a texture
// made beforehand, has the pixels of one drawn at once on the main thread:
// labels of one and two lines, Latin and Arabic, at the table's sizes. The
// painter that has not opened its bold face yet when the first plate comes
// draws that plate on the main thread, as the drawer may not open a face
// of a weight the main thread has not.
TEST(TextPlate, APlateDrawnBesideTheFramesLinesHasTheMainThreadsPixels) {
    const std::string saved = Resources::Root();
    Resources::SetRoot(PTABLE_RESOURCES);
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(screen, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr);
    struct Case {
        const char* label;
        int w, h;
        float corner;
    } cases[] = {
        {"Fe", 44, 44, 0.5f},
        {"Colour-blind\ncolours", 64, 64, 0.2f},
        {"Start", 340, 84, 0.5f},
        {"\xd8\xa7\xd9\x84\xd8\xad\xd8\xaf\xd9\x8a\xd8\xaf", 66, 66, 0.16f},
        {"", 60, 60, 0.2f},
        {"Gaz\nnoble\n18", 64, 60, 0.2f},
    };
    {
        WorkerPool none(0), workers(2);
        TextPainter reference(renderer, nullptr, none);
        for (bool boldOpened : {true, false}) {
            TextPainter threaded(renderer, nullptr, workers);
            SpriteTextures sprites(renderer, threaded);
            if (boldOpened) threaded.Measure("Fe", 20, true);
            std::vector<SpritePtr> kept;  // a sprite's texture is keyed by the sprite
            for (const Case& c : cases) {
                std::string label = c.label;
                if (label.find('\xd8') != std::string::npos) label = ShapeArabic(label);
                auto sprite = Sprite::FromText("plate", label, Color{0.1f, 0.1f, 0.2f, 1},
                                               Color{0.9f, 0.7f, 0.3f, 1}, c.w, c.h, c.corner);
                kept.push_back(sprite);
                const SpriteTexture* plate = sprites.Get(sprite, c.w, c.h);
                ASSERT_NE(plate, nullptr) << label;
                // Lines enough that the drawer starts.
                for (int i = 0; i < 12; ++i) {
                    TextureBlit blit;
                    threaded.PlaceCentred("line " + std::to_string(i) + " " + label, 14 + i,
                                          i % 2 == 0, {50, 50}, 1, blit);
                }
                threaded.FinishLines();
                sprites.FinishPlates();
                SDL_Surface* want = MakeTextPlate(*sprite, c.w, c.h, reference);
                ASSERT_NE(want, nullptr);
                ASSERT_EQ(plate->w, want->w);
                ASSERT_EQ(plate->h, want->h);
                const std::uint32_t* got = nullptr;
                int pitch = 0;
                ASSERT_TRUE(LockReadable(plate->texture, got, pitch)) << label;
                int unlike = 0;
                for (int y = 0; y < want->h; ++y)
                    for (int x = 0; x < want->w; ++x)
                        unlike += got[y * pitch + x] != static_cast<const std::uint32_t*>(
                                                            want->pixels)[y * want->pitch / 4 + x];
                UnlockReadable(plate->texture);
                EXPECT_EQ(unlike, 0) << '"' << label << "\" " << c.w << " x " << c.h
                                     << (boldOpened ? "" : ", bold face not opened first");
                SDL_FreeSurface(want);
                threaded.ReleaseRetired();
                sprites.ReleaseRetired();
            }
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
    Resources::SetRoot(saved);
}

}  // namespace
}  // namespace pt
