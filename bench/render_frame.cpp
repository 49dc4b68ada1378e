// One frame of the table scene's heaviest picture on the headless software
// renderer at 1280 x 720: the 9 x 18 grid of cells (an image and two texts
// each) over the full Bohr model (nucleus, 7 rings, 118 electrons).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Backends.h"
#include "platform/render/Scene3D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace {

// Times DrawFrame on a headless backend, calling it directly instead of stepping the engine.
// BuildAtom and BuildGrid make the two halves of the picture; BM_DrawFrame combines them by flag
// and turns the atom between frames, while BM_DrawnInBands changes a square over the grid to
// compare band counts. Both draw one frame before timing. The ring capacities here add up to the
// 118 electrons.
constexpr int kRingCapacity[7] = {2, 8, 18, 32, 32, 18, 8};
constexpr double kFrameAt60Hz = 1.0 / 60.0;

void BuildAtom(pt::Scene& scene) {
    pt::Object* cam = scene.CreateObject("Main Camera");
    cam->transform.localPosition = {0, 0, -10};
    cam->AddComponent<pt::Camera>();
    pt::Object* atom = scene.CreateObject("AtomContainer");
    auto* nucleus = atom->AddChild("Nucleus")->AddComponent<pt::MeshRenderer>();
    nucleus->radius = 0.55f;
    nucleus->segments = 32;
    nucleus->color = pt::Color::Bytes(230, 90, 60);
    pt::Object* torus = atom->AddChild("Torus");
    for (int k = 0; k < 7; ++k) {
        pt::Object* ring = torus->AddChild("n" + std::to_string(k + 1));
        // Each ring leans and turns further than the last, from 55 and 0 degrees at k = 0 to 91
        // and 60 at k = 6, so the rings do not lie in one plane.
        ring->transform.SetLocalEulerAngles(
            {55.0f + 6.0f * static_cast<float>(k), 10.0f * static_cast<float>(k), 0});
        auto* mesh = ring->AddComponent<pt::MeshRenderer>();
        mesh->shape = pt::MeshRenderer::Shape::Torus;
        float radius = 1.0f + 0.45f * static_cast<float>(k);
        mesh->radius = radius;
        mesh->tubeRadius = 0.015f;
        mesh->color = pt::Color::Bytes(120, 170, 255);
        for (int i = 0; i < kRingCapacity[k]; ++i) {
            // Spaces the electrons evenly around the ring: the two of the first ring sit at angles
            // 0 and pi, at x = 1 and x = -1. The positions are local to the ring, so its tilt
            // carries them along.
            float a = 2 * pt::kPi * static_cast<float>(i) / static_cast<float>(kRingCapacity[k]);
            pt::Object* e = ring->AddChild("Electron" + std::to_string(i + 1));
            e->transform.localPosition = {radius * std::cos(a), radius * std::sin(a), 0};
            auto* ball = e->AddComponent<pt::MeshRenderer>();
            ball->radius = 0.09f;
            ball->color = pt::Color::Bytes(90, 200, 255);
        }
    }
}

void BuildGrid(pt::Scene& scene) {
    pt::Object* canvas = scene.CreateObject("UICanvas");
    canvas->AddComponent<pt::Canvas>();
    pt::Object* table = canvas->AddChild("Periodic table");
    table->AddComponent<pt::RectTransform>()->Place({0.5f, 0.5f}, {0, -10}, {1240, 600});
    auto* rows = table->AddComponent<pt::LayoutGroup>();
    rows->spacing = 4;
    for (int r = 0; r < 9; ++r) {
        pt::Object* row = table->AddChild("Raw" + std::to_string(r));
        row->AddComponent<pt::RectTransform>();
        row->AddComponent<pt::LayoutGroup>()->axis = pt::LayoutGroup::Axis::Horizontal;
        row->GetComponent<pt::LayoutGroup>()->spacing = 4;
        for (int c = 0; c < 18; ++c) {
            // Numbers the cells row by row from 1 to 162, past the 118 elements, because every
            // cell is filled here.
            int z = r * 18 + c + 1;
            pt::Object* cell = row->AddChild("Cell" + std::to_string(c));
            cell->AddComponent<pt::RectTransform>();
            auto* bg = cell->AddComponent<pt::Image>();
            // The remainders keep the channels within 60 to 219, 90 to 229 and 150 to 249, so no
            // byte overflows. Cell 1 gets 97, 143, 179.
            bg->color =
                pt::Color::Bytes(60 + (z * 37) % 160, 90 + (z * 53) % 140, 150 + (z * 29) % 100);
            bg->cornerRadius = 6;
            cell->AddComponent<pt::Button>();
            pt::Object* name = cell->AddChild("Name");
            name->AddComponent<pt::RectTransform>()->Stretch();
            auto* symbol = name->AddComponent<pt::Text>();
            symbol->text = "E" + std::string(1, static_cast<char>('a' + z % 26));
            symbol->fontSize = 22;
            symbol->bold = true;
            symbol->alignment = pt::TextAnchor::MiddleCenter;
            pt::Object* number = cell->AddChild("Number");
            number->AddComponent<pt::RectTransform>()->Stretch();
            auto* n = number->AddComponent<pt::Text>();
            n->text = std::to_string(z);
            n->fontSize = 12;
            n->alignment = pt::TextAnchor::UpperLeft;
        }
    }
}

// Bit flags, so kAtom | kGrid is 3 and the builder can test each part on its own.
enum Parts { kAtom = 1, kGrid = 2 };

// Argument: which parts the scene holds, so the share of each shows too.
void BM_DrawFrame(benchmark::State& state) {
    int parts = static_cast<int>(state.range(0));
    pt::Log::SetEcho(false);
    pt::Resources::SetRoot(PTABLE_RESOURCES);
    pt::Engine engine;
    engine.RegisterScene("Frame", [parts](pt::Scene& s) {
        if (parts & kAtom) {
            BuildAtom(s);
        } else {
            // The grid-only scene still needs an AtomContainer, since the timed loop turns that
            // object without a null check; here it is empty.
            s.CreateObject("Main Camera")->AddComponent<pt::Camera>();
            s.CreateObject("AtomContainer");
        }
        if (parts & kGrid) BuildGrid(s);
    });
    auto backend = pt::CreateHeadlessBackend({1280, 720});
    if (!backend) {
        state.SkipWithError("no headless backend");
        return;
    }
    engine.LoadScene("Frame");
    pt::Scene& scene = *engine.ActiveScene();
    pt::Object* atom = scene.Find("AtomContainer");
    backend->DrawFrame(engine, scene);  // fills the text and mesh caches, as the first frame does
    double seconds = 0;
    float angle = 0;
    for (auto _ : state) {
        // A new angle each frame gives the atom a different pose to draw, with a full turn after
        // 240 frames.
        angle += 1.5f;
        atom->transform.SetLocalEulerAngles({0, angle, 0});
        // This clock covers DrawFrame alone, so ms_per_frame leaves out the rotation that the
        // benchmark's own time includes.
        auto start = std::chrono::steady_clock::now();
        backend->DrawFrame(engine, scene);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double perFrame = seconds / static_cast<double>(state.iterations());
    pt::RenderStats stats = pt::GetRenderStats(*backend);
    state.counters["ms_per_frame"] = perFrame * 1e3;
    // A frame of 5 ms gives 0.3, as a 60 Hz frame lasts about 16.7 ms; above 1 the frame misses
    // that rate.
    state.counters["share_of_60Hz_frame"] = perFrame / kFrameAt60Hz;
    state.counters["triangles"] = stats.triangles;
    state.counters["ui_items"] = stats.uiItems;
}
// 3: the whole frame (grid over atom); 1: atom alone; 2: grid alone.
BENCHMARK(BM_DrawFrame)->Arg(kAtom | kGrid)->Arg(kAtom)->Arg(kGrid)->Unit(benchmark::kMillisecond);

// Where drawing in bands on several threads starts to pay: the grid with a
// see-through square over its middle that changes colour every frame, so
// that a square of `side` pixels (first argument) is drawn again, in one
// band or in 16 taken by the worker threads (second argument).
void BM_DrawnInBands(benchmark::State& state) {
    const float side = static_cast<float>(state.range(0));
    pt::Log::SetEcho(false);
    pt::Resources::SetRoot(PTABLE_RESOURCES);
    pt::Engine engine;
    pt::Image* patch = nullptr;
    // Captures by reference because the builder sets patch when LoadScene runs it; patch is null
    // until then.
    engine.RegisterScene("Frame", [&](pt::Scene& s) {
        s.CreateObject("Main Camera")->AddComponent<pt::Camera>();
        BuildGrid(s);
        pt::Object* square = s.Find("UICanvas")->AddChild("Square");
        square->AddComponent<pt::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {side, side});
        patch = square->AddComponent<pt::Image>();
    });
    pt::BackendOptions options;
    options.drawBands = static_cast<int>(state.range(1));
    auto backend = pt::CreateHeadlessBackend(options);
    if (!backend) {
        state.SkipWithError("no headless backend");
        return;
    }
    engine.LoadScene("Frame");
    pt::Scene& scene = *engine.ActiveScene();
    // Draws the whole grid once untimed, so the loop measures redrawing the square and not the
    // first full picture.
    backend->DrawFrame(engine, scene);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Red switches between 200 on odd frames and 40 on even ones, so no timed frame repeats
        // the one before. Alpha 128 lets the grid show through, which makes the cells beneath part
        // of the work.
        patch->color = pt::Color::Bytes(40 + frame % 2 * 160, 200, 120, 128);
        backend->DrawFrame(engine, scene);
    }
    state.counters["pixels"] = side * side;
}
// Six runs, three sides by two band counts. Wall time is used because the main thread's CPU time
// would miss work done on the worker threads.
BENCHMARK(BM_DrawnInBands)
    ->ArgsProduct({{256, 512, 720}, {1, 16}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
