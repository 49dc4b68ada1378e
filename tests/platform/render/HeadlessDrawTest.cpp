// The headless backend draws the widget scene; the saved PNG is checked pixel
// by pixel at places the scene fixes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/io/ScreenCapture.h"
#include "platform/render/Backends.h"
#include "tests/platform/render/WidgetScene.h"
#include "tests/platform/render/WidgetScenePixels.h"
#include "tests/support/TestFiles.h"

namespace pt {
namespace {

using ptable::test::ReadBytes;

namespace fs = std::filesystem;
using testing::BuildWidgetScene;
using testing::kBackground;

// The folder is shared by all tests here and is not emptied, so each test uses file names of its
// own and overwrites those of earlier runs.
std::string OutDir() {
    fs::path dir = fs::temp_directory_path() / "ptable-render-tests";
    fs::create_directories(dir);
    return dir.string();
}

using testing::PixelNear;

class HeadlessDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        // The root is global to the process and is set before a test makes its engine or backend.
        Resources::SetRoot(PTABLE_RESOURCES);
    }
    // Draws the scene for one frame and saves it; returns the PNG path.
    std::string DrawOnce(const std::string& name, bool with3D = true) {
        // Engine and backend are new on each call, so nothing cached by one call can help the
        // next; the comparison of two runs rests on this.
        Engine engine;
        engine.RegisterScene("Widgets", [&](Scene& s) { BuildWidgetScene(s, with3D); });
        auto backend = CreateHeadlessBackend({});
        // ASSERT_NE cannot be used in a function that returns a value, hence the check, the test
        // and the empty path.
        EXPECT_NE(backend, nullptr);
        if (!backend) return {};
        engine.SetBackend(backend.get());
        engine.LoadScene("Widgets");
        engine.Step();
        std::string path = OutDir() + "/" + name;
        EXPECT_TRUE(backend->SavePng(path)) << ::testing::PrintToString(Log::Lines());
        // Copied into the fixture because the backend ends with this call.
        stats = GetRenderStats(*backend);
        return path;
    }
    RenderStats stats;
};

TEST_F(HeadlessDraw, WidgetsShowWhereTheSceneSaysAndHiddenOnesDoNot) {
    std::string path = DrawOnce("widgets.png");
    PixelImage img;
    std::string error;
    ASSERT_TRUE(LoadPng(path, img, error)) << error;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    for (const auto& c : testing::WidgetScenePixels()) EXPECT_TRUE(PixelNear(img, c));
    EXPECT_GT(stats.triangles, 100) << "the 3D model drew no triangles";
}

TEST_F(HeadlessDraw, ToggleOffHidesItsCheckmark) {
    Engine engine;
    testing::WidgetScene parts;
    // The builder runs inside LoadScene, so the pointers in `parts` are usable only after that
    // call.
    engine.RegisterScene("Widgets", [&](Scene& s) { parts = BuildWidgetScene(s, false); });
    auto backend = CreateHeadlessBackend({});
    ASSERT_NE(backend, nullptr);
    engine.SetBackend(backend.get());
    engine.LoadScene("Widgets");
    // Changed after loading but before the only step, so the one frame drawn already has the
    // toggle off.
    parts.toggle->SetIsOnWithoutNotify(false);
    engine.Step();
    std::string path = OutDir() + "/toggle-off.png";
    ASSERT_TRUE(backend->SavePng(path));
    PixelImage img;
    std::string error;
    ASSERT_TRUE(LoadPng(path, img, error)) << error;
    EXPECT_TRUE(PixelNear(img, {"toggle box without its checkmark", 680, 340, 210, 214, 224}));
}

TEST_F(HeadlessDraw, AMaskCutsItsChildrenAtItsEdgesAsTheyMove) {
    Engine engine;
    Image* inside = nullptr;
    engine.RegisterScene("Widgets", [&](Scene& s) {
        testing::WidgetScene parts = BuildWidgetScene(s, false);
        Object* area = testing::PlaceAt(parts.canvas, "Area", 20, 500, 200, 100);
        area->AddComponent<RectMask>();
        // The area spans x 20 to 220 and the child, 200 wide at 130 inside it, x 150 to 350. It
        // should show from 150 to 220 only: the pixel at 200 is red, while the one at 300 lies in
        // the child but past the mask.
        inside = testing::Block(area, "Inside", 130, 0, Color::Bytes(250, 0, 0), 200);
    });
    auto backend = CreateHeadlessBackend({});
    ASSERT_NE(backend, nullptr);
    engine.SetBackend(backend.get());
    engine.LoadScene("Widgets");
    // Steps before saving, so a change made since the last shot is in the picture. The backend
    // stays the same, which makes the second shot a redraw over the first.
    auto shot = [&](const std::string& name) {
        engine.Step();
        PixelImage img;
        std::string error;
        EXPECT_TRUE(backend->SavePng(OutDir() + "/" + name)) << name;
        EXPECT_TRUE(LoadPng(OutDir() + "/" + name, img, error)) << error;
        return img;
    };
    // The background as whole bytes. Adding 0.5 before the cast rounds to nearest: 0.5 * 255 + 0.5
    // gives 128, where a bare cast would give 127.
    struct {
        int r, g, b;
    } bg{static_cast<int>(kBackground.r * 255 + 0.5f), static_cast<int>(kBackground.g * 255 + 0.5f),
         static_cast<int>(kBackground.b * 255 + 0.5f)};
    PixelImage first = shot("mask-1.png");
    EXPECT_TRUE(PixelNear(first, {"masked child inside the area", 200, 550, 250, 0, 0}));
    EXPECT_TRUE(PixelNear(first, {"masked child past the area", 300, 550, bg.r, bg.g, bg.b}));
    // Moved left past the other edge: only what is inside the area is drawn again.
    inside->GetObject().Require<RectTransform>().anchoredPosition = {-80, 0};
    // The child now spans x -60 to 140. The pixel at 60 is inside both, the one at 10 is in the
    // child but left of the area, and the one at 200 has to return to the background.
    PixelImage second = shot("mask-2.png");
    EXPECT_TRUE(PixelNear(second, {"moved child inside the area", 60, 550, 250, 0, 0}));
    EXPECT_TRUE(PixelNear(second, {"moved child left of the area", 10, 550, bg.r, bg.g, bg.b}));
    EXPECT_TRUE(PixelNear(second, {"where the child was", 200, 550, bg.r, bg.g, bg.b}));
}

TEST_F(HeadlessDraw, TwoRunsGiveTheSameBytes) {
    std::string first = ReadBytes(DrawOnce("run1.png"));
    std::string second = ReadBytes(DrawOnce("run2.png"));
    // Two empty files would be equal as well, so the size is checked first.
    ASSERT_GT(first.size(), 1000u);
    // Compared inside EXPECT_TRUE so that a failure prints the sizes, not the binary contents of
    // both files.
    EXPECT_TRUE(first == second) << "the PNGs differ: " << first.size() << " and " << second.size()
                                 << " bytes";
}

// The surface's pages are brought in by a worker while the program starts:
// a backend that goes at once, or is saved before any frame, must wait for
// it and still show a black screen.
TEST_F(HeadlessDraw, ASurfaceGoneOrSavedBeforeItsFirstFrameIsWholeAndBlack) {
    // Each backend is destroyed at the end of its statement without having drawn. Doing it 20
    // times gives a clash with the worker more chances to show.
    for (int i = 0; i < 20; ++i) ASSERT_NE(CreateHeadlessBackend({}), nullptr);
    auto backend = CreateHeadlessBackend({});
    ASSERT_NE(backend, nullptr);
    const std::string path = OutDir() + "/before-any-frame.png";
    ASSERT_TRUE(backend->SavePng(path));
    PixelImage image;
    std::string error;
    ASSERT_TRUE(LoadPng(path, image, error)) << error;
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    // A grid of 103 rows by 256 columns, 26368 samples, covers the whole screen without reading
    // every pixel.
    for (int y = 0; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 5) {
            const PixelImage::Rgba p = image.At(x, y);
            // The channels cannot be negative, so the sum is zero only if all three are. Alpha is
            // left out.
            ASSERT_EQ(p.r + p.g + p.b, 0) << "at " << x << "," << y;
        }
}

// A large opaque panel drawn over texts and pictures hides them: they are
// not drawn, nor their lines drawn into textures. What it does not hold whole
// (a line reaching past its edge) is still drawn, and a panel that lets
// light through, or has round corners, hides nothing.
TEST_F(HeadlessDraw, WhatALaterOpaquePanelHoldsWholeIsLeftOutAndNothingElse) {
    const Color panelColor = Color::Bytes(30, 40, 90);
    struct Case {
        const char* name;
        float alpha, corner;
        bool hides;
    };
    // Only full alpha together with square corners may hide what lies beneath; the other two cases
    // change one of these each.
    for (const Case& c : {Case{"opaque", 1, 0, true}, Case{"translucent", 0.9f, 0, false},
                          Case{"rounded", 1, 12, false}}) {
        // Adds the case's name to every failure reported in this pass of the loop.
        SCOPED_TRACE(c.name);
        Engine engine;
        engine.RegisterScene("Panel", [&](Scene& s) {
            s.CreateObject("Main Camera")->AddComponent<Camera>()->background = kBackground;
            Object* canvas = s.CreateObject("UICanvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>()->Stretch();
            auto* under =
                testing::PlaceAt(canvas, "Under", 100, 100, 300, 60)->AddComponent<Text>();
            under->text = "Hidden words";
            under->fontSize = 32;
            testing::Block(canvas, "UnderPicture", 100, 400, Color{1, 0, 0, 1});
            // Its box is inside the panel; its line is not.
            auto* reaching =
                testing::PlaceAt(canvas, "Reaching", 700, 300, 80, 40)->AddComponent<Text>();
            // The box, x 700 to 780 and y 300 to 340, lies within the panel, so a test of boxes
            // alone would wrongly drop this text.
            reaching->text = "A line far wider than its box";
            reaching->fontSize = 28;
            // Keeps the text on one line, which is what carries it past the panel's right edge at
            // x 850.
            reaching->wrap = false;
            // Created last, so it is drawn over the other three. It covers x 50 to 850 and y 50 to
            // 650.
            auto* panel =
                testing::PlaceAt(canvas, "Panel", 50, 50, 800, 600)->AddComponent<Image>();
            panel->color = panelColor;
            panel->color.a = c.alpha;
            panel->cornerRadius = c.corner;
        });
        auto backend = CreateHeadlessBackend({});
        ASSERT_NE(backend, nullptr);
        engine.SetBackend(backend.get());
        engine.LoadScene("Panel");
        engine.Step();
        const RenderStats drawn = GetRenderStats(*backend);
        // The panel and the reaching line; or everything.
        EXPECT_EQ(drawn.uiItems, c.hides ? 2 : 4);
        // Only the two texts need textures, not the picture or the panel: one remains when "Hidden
        // words" is left out, otherwise there are two.
        EXPECT_EQ(drawn.textTextures, c.hides ? 1u : 2u);
        const std::string path = OutDir() + "/panel-" + c.name + ".png";
        ASSERT_TRUE(backend->SavePng(path));
        PixelImage img;
        std::string error;
        ASSERT_TRUE(LoadPng(path, img, error)) << error;
        bool reachedOut = false;
        // Looks for one light pixel from x 860, ten past the panel's edge, in the rows of the
        // line's box, and stops at the first one found.
        for (int y = 300; y < 345 && !reachedOut; ++y)
            for (int x = 860; x < 1250 && !reachedOut; ++x) {
                const PixelImage::Rgba p = img.At(x, y);
                reachedOut = p.r > 128 && p.g > 128 && p.b > 128;
            }
        EXPECT_TRUE(reachedOut) << "the part of the line past the panel is missing";
        if (c.hides) {
            // Where the hidden text and picture are, only the panel shows.
            for (Vec2 at : {Vec2{150, 130}, Vec2{150, 450}}) {
                const PixelImage::Rgba p = img.At(static_cast<int>(at.x), static_cast<int>(at.y));
                // Exact values, with no tolerance: an opaque panel replaces whatever is below it,
                // so any trace of the text or the red picture is a failure.
                EXPECT_EQ(p.r, 30);
                EXPECT_EQ(p.g, 40);
                EXPECT_EQ(p.b, 90);
            }
        }
    }
}

TEST_F(HeadlessDraw, TextTextureMemoryStaysBoundedOverManyTexts) {
    Engine engine;
    Text* label = nullptr;
    engine.RegisterScene("Texts", [&](Scene& s) {
        Object* c = s.CreateObject("UICanvas");
        c->AddComponent<Canvas>();
        label = testing::PlaceAt(c, "Label", 10, 10, 600, 80)->AddComponent<Text>();
        label->fontSize = 40;
    });
    auto backend = CreateHeadlessBackend({});
    ASSERT_NE(backend, nullptr);
    engine.SetBackend(backend.get());
    engine.LoadScene("Texts");
    size_t peak = 0;
    // Each frame shows a text not seen before, and 3000 of them exceed the 2048 allowed below, so
    // old textures have to be given up along the way.
    for (int i = 0; i < 3000; ++i) {
        label->text = "Narration track " + std::to_string(i);
        engine.Step();
        // Taken after every frame, since a look at the end alone would miss a count that grew too
        // far and was trimmed later.
        peak = std::max(peak, GetRenderStats(*backend).textTextures);
    }
    RenderStats s = GetRenderStats(*backend);
    EXPECT_LE(peak, 2048u) << "text textures kept growing";
    // 48 MiB, which is 50331648 bytes, checked after the last frame only.
    EXPECT_LE(s.textTextureBytes, size_t{48} << 20);
    // Without this, a backend that kept no text textures would pass both limits.
    EXPECT_GT(s.textTextures, 0u);
}

// Two best-fit labels, one above the other, as a frame shows them.
struct FitLabels {
    // The defaults are the state of the "as built" step. The long-lived program and the new ones
    // are both set from this struct.
    bool firstShown = true;
    std::string text = "Hydrogen";
    Vec2 box{300, 60};
    float fontSize = 48;
    bool bold = false, wrap = false;
};

// "First" is created before "Label", so it is the text fitted before it. Only its visibility
// varies, while the fields of `state` shape the second label.
void BuildFitLabels(Scene& s, const FitLabels& state) {
    Object* c = s.CreateObject("UICanvas");
    c->AddComponent<Canvas>();
    Object* first = testing::PlaceAt(c, "First", 10, 10, 400, 50);
    auto* t = first->AddComponent<Text>();
    t->text = "Helium";
    t->fontSize = 40;
    t->bestFit = true;
    // The object is made even when it is not to be shown, so both programs hold the same objects
    // and differ in nothing but the active flag.
    first->SetActive(state.firstShown);
    auto* label =
        testing::PlaceAt(c, "Label", 10, 100, state.box.x, state.box.y)->AddComponent<Text>();
    label->text = state.text;
    label->fontSize = state.fontSize;
    label->bold = state.bold;
    label->wrap = state.wrap;
    label->bestFit = true;
}

// The size a best-fit text is drawn at follows every change of its text,
// box, sizes and weight, and of the texts fitted before it, frame after
// frame: each frame equals the first frame of a new program showing the same.
TEST_F(HeadlessDraw, ABestFitTextFollowsEveryChange) {
    struct Step {
        const char* change;
        // A plain function pointer: the lambdas capture nothing, so a step can act only on the
        // state passed to it.
        void (*apply)(FitLabels&);
    };
    // Steps build on one another, as the state is never reset. By the "bold" step the label has
    // the longer text, the 150 by 120 box, wrapping and a largest size of 20, so moving a step
    // changes what the later ones test.
    const Step steps[] = {
        {"as built", [](FitLabels&) {}},
        {"a longer text", [](FitLabels& l) { l.text = "Alkaline earth metal"; }},
        {"a narrower box",
         [](FitLabels& l) {
             l.box = {150, 60};
         }},
        {"a taller box, wrapped",
         [](FitLabels& l) {
             l.box = {150, 120}, l.wrap = true;
         }},
        {"a smaller largest size", [](FitLabels& l) { l.fontSize = 20; }},
        {"bold", [](FitLabels& l) { l.bold = true; }},
        // Another language: Arabic as drawn, presentation forms in display order.
        {"another language",
         [](FitLabels& l) { l.text = "\xef\xbb\xa9\xef\xbb\xb3\xef\xba\xa0\xef\xbb\xa3 26"; }},
        {"the text fitted before it hidden", [](FitLabels& l) { l.firstShown = false; }},
        {"and shown again", [](FitLabels& l) { l.firstShown = true; }},
    };
    FitLabels state;
    // This engine and its backend live through all steps, so anything they remember about an
    // earlier fit can show up as a difference.
    Engine kept;
    Scene* keptScene = nullptr;
    kept.RegisterScene("Fit", [&](Scene& s) {
        BuildFitLabels(s, state);
        keptScene = &s;
    });
    auto keptBackend = CreateHeadlessBackend({});
    ASSERT_NE(keptBackend, nullptr);
    kept.SetBackend(keptBackend.get());
    kept.LoadScene("Fit");
    for (const Step& step : steps) {
        // The whole state is copied to the widgets below, unchanged fields too. A field added to
        // FitLabels must be applied both here and in BuildFitLabels, or the two programs will show
        // different things.
        step.apply(state);
        // Looked up by path at every step, also while the object is hidden, which the "shown
        // again" step needs.
        Object& first = keptScene->Get("UICanvas/First");
        first.SetActive(state.firstShown);
        Object& labelObject = keptScene->Get("UICanvas/Label");
        labelObject.Require<RectTransform>().sizeDelta = state.box;
        auto& label = labelObject.Require<Text>();
        label.text = state.text;
        label.fontSize = state.fontSize;
        label.bold = state.bold;
        label.wrap = state.wrap;
        kept.Step();
        // The same two files are overwritten at each step, so they have to be compared before the
        // next one.
        const std::string keptPath = OutDir() + "/fit-kept.png";
        ASSERT_TRUE(keptBackend->SavePng(keptPath));

        Engine fresh;
        // Built from the state with this step already applied, so its first frame has no earlier
        // text, size or box to remember.
        fresh.RegisterScene("Fit", [&](Scene& s) { BuildFitLabels(s, state); });
        auto freshBackend = CreateHeadlessBackend({});
        ASSERT_NE(freshBackend, nullptr);
        fresh.SetBackend(freshBackend.get());
        fresh.LoadScene("Fit");
        fresh.Step();
        const std::string freshPath = OutDir() + "/fit-fresh.png";
        ASSERT_TRUE(freshBackend->SavePng(freshPath));
        // The backend was declared after the engine and so is destroyed first; detaching it leaves
        // the engine no pointer to it.
        fresh.SetBackend(nullptr);
        EXPECT_TRUE(ReadBytes(keptPath) == ReadBytes(freshPath))
            << "after " << step.change << ", the frame differs from a new program's";
    }
    // Detached for the same reason as in the loop: `keptBackend` goes before `kept`.
    kept.SetBackend(nullptr);
}

TEST(ScreenshotPath, BareNameGoesIntoTheDataFolder) {
    Device d;
    d.dataFolder = "/tmp/data";
    d.deviceRoot = "/tmp/device";
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {{"QMV_AR2024.png", "/tmp/data/QMV_AR2024.png"}, {"shots/a.png", "shots/a.png"}};
    // A name with a folder in it is returned unchanged, and the device root appears in neither
    // result.
    for (auto& c : cases) EXPECT_EQ(ScreenCapture::PathFor(d, c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace pt
