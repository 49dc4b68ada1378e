// Soak: a seeded random stream of taps, drags, pinches, twists, button
// presses, key presses and typed text through the menu and the table scene
// in all three languages, headless: at least ten input events a frame. It
// passes when nothing crashed, the scene stays consistent, every language was
// shown and memory stays flat. PTABLE_SOAK_FRAMES sets the length (default
// 100000 frames, a million events and more; the sanitizer run uses a short one).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "app/narration/AudioPlayer.h"
#include "app/shell/StartPtableApp.h"
#include "content/scenes/Scenes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Backends.h"
#include "platform/ui/Interface.h"

namespace {

long long SoakFrames() {
    const char* v = std::getenv("PTABLE_SOAK_FRAMES");
    long long n = v ? std::atoll(v) : 0;
    return n > 0 ? n : 100000;
}

// Resident memory in bytes, from the kernel's own count.
long long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Draws one frame in `every`, so a long soak spends its time on the app's
// logic; captures still get the frame drawn last.
class SparseDrawing : public pt::Backend {
  public:
    SparseDrawing(pt::Backend& inner, int every) : inner_(inner), every_(every) {}
    bool PumpEvents(pt::Engine& e) override { return inner_.PumpEvents(e); }
    void DrawFrame(pt::Engine& e, pt::Scene& s) override {
        if (e.FrameCount() % every_ == 0) inner_.DrawFrame(e, s);
    }
    void Present() override { inner_.Present(); }
    pt::Vec2 ScreenSize() const override { return inner_.ScreenSize(); }
    bool IsHeadless() const override { return true; }
    bool SavePng(const std::string& path) override { return inner_.SavePng(path); }

  private:
    pt::Backend& inner_;
    int every_;
};

bool Shown(const pt::Button* b) {
    return b && b->GetObject().ActiveInHierarchy();
}

// Every shown widget a finger could press, in scene order.
void CollectPressable(const pt::Object& o, std::vector<const pt::Object*>& out) {
    if (!o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components()) {
        if (dynamic_cast<const pt::Button*>(c.get()) || dynamic_cast<const pt::Toggle*>(c.get()) ||
            dynamic_cast<const pt::Slider*>(c.get())) {
            out.push_back(&o);
            break;
        }
    }
    for (const auto& child : o.Children()) CollectPressable(*child, out);
}

TEST(SoakTest, RandomTouchesThroughBothScenesStayConsistentAndFlat) {
    const long long frames = SoakFrames();
    namespace fs = std::filesystem;
    fs::path data = fs::temp_directory_path() / ("ptable-soak-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);

    pt::Log::SetEcho(false);
    pt::Resources::SetRoot(PTABLE_RESOURCES);
    // The systems outlive the engine, which unloads the scene through them
    // when a failed check ends the test early.
    pt::AudioSystem audio;
    pt::InterfaceInput input;
    pt::Engine engine;
    engine.device.headless = true;
    engine.device.systemLanguage = "en";
    engine.device.dataFolder = data.string();
    engine.device.deviceRoot = (data / "device").string();
    pt::BackendOptions bo;
    bo.width = 640;  // a phone-sized surface keeps software drawing cheap
    bo.height = 360;
    auto headless = pt::CreateHeadlessBackend(bo);
    ASSERT_TRUE(headless);
    SparseDrawing backend(*headless, 8);
    engine.SetBackend(&backend);
    engine.AddSystem(&audio);
    engine.AddSystem(&input);
    ptable::RegisterScenes(engine);
    engine.LoadScene(ptable::kMenuSceneName);

    std::mt19937 rng(20261223);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    long long events = 0;  // every pointer, key and text event queued
    auto queue = [&](pt::PointerAction a, int id, pt::Vec2 p) {
        pt::PointerEvent e;
        e.action = a;
        e.pointerId = id;
        e.position = p;
        engine.QueuePointer(e);
        ++events;
    };
    auto key = [&](pt::Key k, pt::KeyAction a) {
        pt::KeyEvent e;
        e.action = a;
        e.key = k;
        e.shift = rng() % 4 == 0;
        engine.QueueKey(e);
        ++events;
    };
    auto type = [&](const std::string& text) {
        engine.QueueText(pt::TextInputEvent{text});
        ++events;
    };
    const pt::Key lastKey = pt::Key::F12;
    const std::string typed[] = {"a", "Fe", "26", "\u062d\u062f\u064a\u062f", "\u00e9", " "};
    const pt::Vec2 screen{float(bo.width), float(bo.height)};
    auto randomPoint = [&] { return pt::Vec2{uniform(0, screen.x - 1), uniform(0, screen.y - 1)}; };

    long long actions = 0, presses = 0, tableFrames = 0, checks = 0;
    std::set<int> languagesShown;
    long long rssAtWarm = 0, rssPeakAfterWarm = 0;
    // A gesture in flight: which pointers are down and where they head.
    int gestureLeft = 0;
    pt::Vec2 g0, g1, step0, step1;
    int fingers = 0;

    for (long long f = 0; f < frames; ++f) {
        const long long atFrameStart = events;
        pt::Scene* scene = engine.ActiveScene();
        ASSERT_NE(scene, nullptr);
        if (gestureLeft > 0) {
            g0 = g0 + step0;
            g1 = g1 + step1;
            queue(pt::PointerAction::Move, 0, g0);
            if (fingers == 2) queue(pt::PointerAction::Move, 1, g1);
            if (--gestureLeft == 0) {
                if (fingers == 2) queue(pt::PointerAction::Up, 1, g1);
                queue(pt::PointerAction::Up, 0, g0);
            }
        } else if (f % 4 == 0) {
            ++actions;
            int kind = std::uniform_int_distribution<int>(0, 9)(rng);
            if (kind <= 4) {
                // Press a real widget: buttons, toggles and sliders of either scene.
                std::vector<const pt::Object*> pressable;
                for (const auto& r : scene->Roots()) CollectPressable(*r, pressable);
                if (!pressable.empty()) {
                    const pt::Object* o = pressable[rng() % pressable.size()];
                    pt::Vec2 at = pt::InterfaceRect(*o).Center();
                    queue(pt::PointerAction::Down, 0, at);
                    queue(pt::PointerAction::Up, 0, at);
                    ++presses;
                }
            } else if (kind <= 6) {
                pt::Vec2 p = randomPoint();
                queue(pt::PointerAction::Down, 0, p);
                queue(pt::PointerAction::Up, 0, p);
            } else {
                // Drag with one finger, or pinch and twist with two.
                fingers = kind == 7 ? 1 : 2;
                gestureLeft = 8;
                g0 = randomPoint();
                g1 = randomPoint();
                step0 = pt::Vec2{uniform(-12, 12), uniform(-12, 12)};
                step1 = pt::Vec2{uniform(-12, 12), uniform(-12, 12)};
                queue(pt::PointerAction::Down, 0, g0);
                if (fingers == 2) queue(pt::PointerAction::Down, 1, g1);
            }
        }
        // The rest of the frame's events: key presses, typed text and taps
        // with further fingers, anywhere.
        while (events - atFrameStart < 10) {
            const int kind = std::uniform_int_distribution<int>(0, 5)(rng);
            if (kind <= 2) {
                const auto k = static_cast<pt::Key>(
                    std::uniform_int_distribution<int>(0, static_cast<int>(lastKey))(rng));
                key(k, pt::KeyAction::Down);
                key(k, pt::KeyAction::Up);
            } else if (kind == 3) {
                type(typed[rng() % std::size(typed)]);
            } else {
                const pt::Vec2 p = randomPoint();
                const int finger = 2 + kind - 4;
                queue(pt::PointerAction::Down, finger, p);
                queue(pt::PointerAction::Up, finger, p);
            }
        }
        engine.Step();

        scene = engine.ActiveScene();
        if (scene->Name() == ptable::kTableSceneName) {
            ++tableFrames;
            if (f % 10 == 0) {
                ++checks;
                auto* app = scene->FindComponent<StartPtableApp>();
                auto* player = scene->FindComponent<AudioPlayer>();
                ASSERT_NE(app, nullptr);
                ASSERT_NE(player, nullptr);
                languagesShown.insert(app->currentLangID);
                // The close buttons sit in the help panel, so their own flags count.
                if (app->IsStarted() && app->XHelpButton && app->XHelpButtonAr) {
                    ASSERT_NE(app->XHelpButton->GetObject().ActiveSelf(),
                              app->XHelpButtonAr->GetObject().ActiveSelf())
                        << "exactly one close button must show, frame " << f;
                }
                ASSERT_FALSE(Shown(player->PlayBTN) && Shown(player->PauseBTN))
                    << "play and pause both shown, frame " << f;
            }
            // Back to the menu now and then, so both scenes are built many times.
            if (f % 25000 == 24999) engine.LoadScene(ptable::kMenuSceneName);
        }
        if (f % 5000 == 4999) {
            for (auto& entry : fs::recursive_directory_iterator(data))
                if (entry.path().extension() == ".png") fs::remove(entry.path());
        }
        if (f == frames / 5) rssAtWarm = ResidentBytes();
        if (f > frames / 5) rssPeakAfterWarm = std::max(rssPeakAfterWarm, ResidentBytes());
    }
    engine.RemoveSystem(&input);
    engine.RemoveSystem(&audio);
    engine.SetBackend(nullptr);

    std::cout << "soak: " << frames << " frames, " << events << " input events (" << actions
              << " gestures and taps of the main stream), " << presses << " widget presses, "
              << languagesShown.size() << " languages, " << tableFrames << " table-scene frames, "
              << checks << " consistency checks; resident memory " << rssAtWarm / (1 << 20)
              << " MiB after warm-up, peak " << rssPeakAfterWarm / (1 << 20) << " MiB after\n";
    EXPECT_GT(tableFrames, frames / 2)
        << "the run should spend most of its time in the table scene";
    EXPECT_GT(presses, frames / 40);
    // Flat: after the caches have filled, the peak grows by no more than a few dozen MiB.
    if (frames >= 20000) {
        EXPECT_LT(rssPeakAfterWarm - rssAtWarm, 48ll << 20);
        EXPECT_EQ(languagesShown, (std::set<int>{0, 1, 2})) << "the table in every language";
    }
    fs::remove_all(data);
}

}  // namespace
