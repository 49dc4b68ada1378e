// A bundled font that is damaged (empty, cut short, not a font at all) is
// no reason for an app without text: the system's copy of the same face
// takes over, as it does when the bundled one is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Backends.h"
#include "tests/platform/render/WidgetScene.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

// White text on the clear background, drawn headless: the pixels of its ink.
int InkOfALabel(const std::string& png) {
    Engine engine;
    engine.RegisterScene("Label", [&](Scene& s) {
        Object* c = s.CreateObject("UICanvas");
        c->AddComponent<Canvas>();
        auto* label = testing::PlaceAt(c, "Label", 10, 10, 600, 80)->AddComponent<Text>();
        label->fontSize = 40;
        label->text = "Hydrogen";
        label->color = Color::White();
    });
    auto backend = CreateHeadlessBackend({});
    if (!backend) return -1;
    engine.SetBackend(backend.get());
    engine.LoadScene("Label");
    engine.Step();
    if (!backend->SavePng(png)) return -1;
    PixelImage img;
    std::string error;
    if (!LoadPng(png, img, error)) return -1;
    int ink = 0;
    for (int y = 10; y < 90; ++y)
        for (int x = 10; x < 610; ++x) ink += img.At(x, y).g > 128 ? 1 : 0;
    return ink;
}

TEST(FontFallbackTest, ADamagedBundledFontFallsBackToTheSystemCopy) {
    const fs::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(fs::exists(system)) << "the system's DejaVu Sans is part of the set-up";
    std::string font;
    {
        std::ifstream in(system, std::ios::binary);
        font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const fs::path root =
        fs::path(::testing::TempDir()) / ("pt_font_fallback_" + std::to_string(::getpid()));
    const std::string saved = Resources::Root();
    Log::SetEcho(false);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut short", font.substr(0, 2000)},
        {"garbage", std::string(4096, '\x5a')},
    };
    for (const auto& c : cases) {
        fs::remove_all(root);
        fs::create_directories(root / "fonts");
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
            std::ofstream(root / "fonts" / name, std::ios::binary) << c.bytes;
        Resources::SetRoot(root.string());
        Log::Clear();
        EXPECT_GT(InkOfALabel((root / "label.png").string()), 200) << c.what << ": no text drawn";
        EXPECT_TRUE(Log::Contains("[render] the font '" + (root / "fonts/DejaVuSans.ttf").string() +
                                  "' cannot be opened or drawn with; using '" + system.string() +
                                  "'"))
            << c.what << ": " << ::testing::PrintToString(Log::Lines());
    }
    Resources::SetRoot(saved);
    fs::remove_all(root);
}

}  // namespace
}  // namespace pt
