// The headless renderer draws again only where a frame differs from the one
// before. Through the menu, the table, a pressed cell, iron's orbiting atom
// and a change of language, every frame must equal the same scene drawn whole
// by a renderer that has drawn nothing before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Backends.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"
#include "tests/support/SceneTestSupport.h"
#include "tests/support/TestFiles.h"

namespace {

using ptable::test::ReadBytes;

namespace fs = std::filesystem;

class Redraw : public ::testing::Test {
  protected:
    void SetUp() override {
        pt::Log::SetEcho(false);
        pt::Log::Clear();
        pt::Resources::SetRoot(PTABLE_RESOURCES);
        dir = fs::temp_directory_path() / ("ptable-redraw-" + std::to_string(getpid()));
        fs::create_directories(dir);
        engine.device.headless = true;
        engine.device.systemLanguage = "en";
        engine.device.dataFolder = (dir / "data").string();
        backend = pt::CreateHeadlessBackend({});
        ASSERT_NE(backend, nullptr);
        engine.SetBackend(backend.get());
        engine.AddSystem(&audio);
        engine.AddSystem(&input);
        ptable::RegisterScenes(engine);
    }
    void TearDown() override {
        engine.RemoveSystem(&input);
        engine.RemoveSystem(&audio);
        engine.SetBackend(nullptr);
        fs::remove_all(dir);
    }

    // The frame just drawn against the same scene drawn whole by a fresh renderer.
    ::testing::AssertionResult SameAsWholeRedraw(const std::string& when) {
        auto fresh = pt::CreateHeadlessBackend({});
        if (!fresh) return ::testing::AssertionFailure() << "no second backend";
        fresh->DrawFrame(engine, *engine.ActiveScene());
        return SamePixels(*fresh, "a whole redraw", when);
    }

    // The engine's last frame against `other`'s, pixel for pixel; `saved`
    // when the engine's is in kept.png already.
    ::testing::AssertionResult SamePixels(pt::Backend& other, const std::string& otherName,
                                          const std::string& when, bool saved = false) {
        fs::path kept = dir / "kept.png", whole = dir / "whole.png";
        if ((!saved && !backend->SavePng(kept.string())) || !other.SavePng(whole.string()))
            return ::testing::AssertionFailure() << "cannot save the frames";
        if (ReadBytes(kept) == ReadBytes(whole)) return ::testing::AssertionSuccess();
        pt::PixelImage a, b;
        std::string error;
        if (!pt::LoadPng(kept.string(), a, error) || !pt::LoadPng(whole.string(), b, error))
            return ::testing::AssertionFailure() << error;
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                auto p = a.At(x, y), q = b.At(x, y);
                if (p.r != q.r || p.g != q.g || p.b != q.b) {
                    if (differing++ == 0) firstX = x, firstY = y;
                }
            }
        if (differing == 0) return ::testing::AssertionSuccess();
        auto p = a.At(firstX, firstY), q = b.At(firstX, firstY);
        return ::testing::AssertionFailure()
               << when << ": " << differing << " pixels differ from " << otherName
               << ", the first at (" << firstX << ", " << firstY << "): kept rgb(" << p.r << ", "
               << p.g << ", " << p.b << "), other rgb(" << q.r << ", " << q.g << ", " << q.b << ")";
    }

    void StepAndCompare(const std::string& when, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            EXPECT_TRUE(SameAsWholeRedraw(when + ", frame " + std::to_string(i + 1)));
        }
    }

    pt::Vec2 CentreOf(const std::string& path) {
        pt::Object* o = engine.ActiveScene()->Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        pt::Rect r = pt::InterfaceRect(*o);
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }

    void Press(pt::Vec2 at, pt::PointerAction action) {
        ptable::test::QueuePointer(engine, action, at);
    }

    fs::path dir;
    pt::Engine engine;
    std::unique_ptr<pt::Backend> backend;
    pt::AudioSystem audio;
    pt::InterfaceInput input;
};

TEST_F(Redraw, MenuAnimationMatchesAWholeRedrawEveryFrame) {
    engine.LoadScene(ptable::kMenuSceneName);
    StepAndCompare("menu", 12);
}

TEST_F(Redraw, TableAtomAndLanguageChangesMatchAWholeRedrawEveryFrame) {
    engine.LoadScene(ptable::kTableSceneName);
    StepAndCompare("table, nothing changing", 4);
    const std::string iron = "UICanvas/Periodic table/Raw3/Cell7";
    pt::Vec2 cell = CentreOf(iron);
    Press(cell, pt::PointerAction::Down);
    StepAndCompare("iron's cell held down", 2);
    Press(cell, pt::PointerAction::Up);
    StepAndCompare("iron opened", 3);
    for (int i = 0; i < 20; ++i) engine.Step();
    StepAndCompare("iron orbiting", 3);
    // Any shown button of the left column: whatever it does changes the picture.
    pt::Object* button = nullptr;
    for (pt::Component* c : engine.ActiveScene()->Components()) {
        auto* b = dynamic_cast<pt::Button*>(c);
        if (b && b->GetObject().ActiveInHierarchy() && b->GetObject().name != "Cell7") {
            pt::Rect r = pt::InterfaceRect(b->GetObject());
            if (r.x < 100 && r.w > 0) {
                button = &b->GetObject();
                break;
            }
        }
    }
    ASSERT_NE(button, nullptr);
    pt::Rect r = pt::InterfaceRect(*button);
    ptable::test::QueueTap(engine, {r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    StepAndCompare("after pressing " + button->name, 4);
}

// Drawn in bands of rows, a frame must come out as drawn in one. The
// engine's backend draws in one band; beside it, renderers drawing in bands
// that keep their own pixels from frame to frame, so the boxes drawn again
// are cut into bands too: down to bands of one row in the small ones.
TEST_F(Redraw, FramesDrawnInBandsMatchOneBandEveryFrame) {
    backend = pt::CreateHeadlessBackend({.drawBands = 1});
    ASSERT_NE(backend, nullptr);
    engine.SetBackend(backend.get());
    const int counts[] = {2, 3, 7, 64};
    std::vector<std::unique_ptr<pt::Backend>> banded;
    for (int n : counts) {
        banded.push_back(pt::CreateHeadlessBackend({.drawBands = n}));
        ASSERT_NE(banded.back(), nullptr);
    }
    auto stepAndCompare = [&](const std::string& when, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            ASSERT_TRUE(backend->SavePng((dir / "kept.png").string()));
            for (size_t k = 0; k < banded.size(); ++k) {
                banded[k]->DrawFrame(engine, *engine.ActiveScene());
                EXPECT_TRUE(SamePixels(*banded[k], std::to_string(counts[k]) + " bands",
                                       when + ", frame " + std::to_string(i + 1), true));
            }
        }
    };
    engine.LoadScene(ptable::kMenuSceneName);
    stepAndCompare("menu", 3);
    // The switch comes at the end of the frame that asks for it.
    engine.LoadScene(ptable::kTableSceneName);
    engine.Step();
    stepAndCompare("table", 2);
    pt::Vec2 cell = CentreOf("UICanvas/Periodic table/Raw3/Cell7");
    Press(cell, pt::PointerAction::Down);
    stepAndCompare("iron's cell held down", 1);
    Press(cell, pt::PointerAction::Up);
    stepAndCompare("iron opened", 2);
    for (int i = 0; i < 20; ++i) engine.Step();
    stepAndCompare("iron orbiting", 3);
}

}  // namespace
