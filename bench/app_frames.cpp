// Frames of the real table scene on the headless software renderer at
// 1280 x 720: the table view, and the atom view of oganesson with its
// electrons orbiting. Reported also as a share of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include "app/atom/AtomChanger.h"
#include "content/scenes/Scenes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Backends.h"
#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"

namespace {

constexpr double kFrame60HzMs = 1000.0 / 60.0;

struct TableScene {
    pt::Engine engine;
    std::unique_ptr<pt::Backend> backend;
    pt::AudioSystem audio;
    pt::InterfaceInput input;
    TableScene() {
        pt::Log::SetEcho(false);
        pt::Resources::SetRoot(PTABLE_RESOURCES);
        engine.device.headless = true;
        engine.device.systemLanguage = "en";
        backend = pt::CreateHeadlessBackend({});
        engine.SetBackend(backend.get());
        engine.AddSystem(&audio);
        engine.AddSystem(&input);
        ptable::RegisterScenes(engine);
        engine.LoadScene(ptable::kTableSceneName);
        for (int i = 0; i < 5; ++i) engine.Step();
    }
    ~TableScene() {
        engine.RemoveSystem(&input);
        engine.RemoveSystem(&audio);
        engine.SetBackend(nullptr);
    }
};

void Report(benchmark::State& state) {
    state.counters["share_of_60Hz"] =
        benchmark::Counter(kFrame60HzMs / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void BM_TableViewFrame(benchmark::State& state) {
    TableScene s;
    for (auto _ : state) s.engine.Step();
    Report(state);
}
BENCHMARK(BM_TableViewFrame)->Unit(benchmark::kMillisecond);

// The table while something in it changes: a finger rests on a cell in one
// frame and leaves it in the next, so the cell's tint flips every frame.
void BM_TableViewFrameChanging(benchmark::State& state) {
    TableScene s;
    auto& cell =
        s.engine.ActiveScene()->Get("UICanvas/Periodic table/Raw3/Cell7").Require<pt::Button>();
    bool down = false;
    for (auto _ : state) {
        down = !down;
        cell.pressed = down;
        s.engine.Step();
    }
    cell.pressed = false;
    Report(state);
}
BENCHMARK(BM_TableViewFrameChanging)->Unit(benchmark::kMillisecond);

void BM_AtomViewFrameOganesson(benchmark::State& state) {
    TableScene s;
    // Oganesson's cell, tapped as a finger would.
    s.engine.ActiveScene()
        ->Get("UICanvas/Periodic table/Raw6/Cell17")
        .Require<pt::Button>()
        .onClick.Invoke();
    for (int i = 0; i < 5; ++i) s.engine.Step();
    for (auto _ : state) s.engine.Step();
    Report(state);
}
BENCHMARK(BM_AtomViewFrameOganesson)->Unit(benchmark::kMillisecond);

// The element change for every element in turn, model, texts and narration start.
void BM_CahnegAtomEveryElement(benchmark::State& state) {
    TableScene s;
    auto* atom = s.engine.ActiveScene()->FindComponent<AtomChanger>();
    for (auto _ : state) {
        for (int id = 0; id < 118; ++id) atom->CahnegAtom(id);
    }
    state.counters["per_element_us"] = benchmark::Counter(
        118e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CahnegAtomEveryElement)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
