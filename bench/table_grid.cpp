// The periodic-table grid: the build at start (clones, 162 cells, 648 path
// lookups) and one frame of the table scene with the grid showing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/table/PTable.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/TableScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Backends.h"
#include "platform/ui/Interface.h"

namespace {

// Only the steps the grid needs: base layers and the table, not yet started.
struct GridScene {
    pt::Scene scene{"Grid"};
    PTable* table = nullptr;
    GridScene() {
        ptable::TableSceneParts parts;
        ptable::BuildTableBase(scene, parts);
        ptable::BuildTable(scene, parts);
        table = parts.ptable;
    }
};

// PTable's start hook: layout data, palette, eight row clones, then every
// cell looked up four times and filled.
void BM_SetUpTabel(benchmark::State& state) {
    pt::Log::SetEcho(false);
    pt::Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<GridScene>();
        state.ResumeTiming();
        grid->table->Start();
        benchmark::DoNotOptimize(grid->table->TabeDataArray.data());
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.counters["lookups"] = 648;
    GridScene probe;
    probe.table->Start();
    state.counters["objects"] = static_cast<double>(probe.scene.ObjectCount());
}
BENCHMARK(BM_SetUpTabel)->Unit(benchmark::kMicrosecond);

// The 648 lookups alone, on a grid that is already built.
void BM_GridLookups(benchmark::State& state) {
    pt::Log::SetEcho(false);
    pt::Engine engine;
    GridScene grid;
    grid.table->Start();
    for (auto _ : state) {
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 18; ++c) {
                const std::string cell =
                    "UICanvas/Periodic table/Raw" + std::to_string(r) + "/Cell" + std::to_string(c);
                benchmark::DoNotOptimize(&grid.scene.Get(cell));
                benchmark::DoNotOptimize(&grid.scene.Get(cell));
                benchmark::DoNotOptimize(&grid.scene.Get(cell + "/Name"));
                benchmark::DoNotOptimize(&grid.scene.Get(cell + "/Number"));
            }
        }
    }
}
BENCHMARK(BM_GridLookups)->Unit(benchmark::kMicrosecond);

// One frame of the whole table scene with the grid showing: layout and input
// pass, hooks, and (with arg 1) drawing into the headless surface.
void BM_TableSceneFrame(benchmark::State& state) {
    pt::Log::SetEcho(false);
    pt::Resources::SetRoot(PTABLE_RESOURCES);
    pt::Engine engine;
    ptable::RegisterScenes(engine);
    engine.device.systemLanguage = "en";
    pt::InterfaceInput input;
    engine.AddSystem(&input);
    std::unique_ptr<pt::Backend> backend;
    if (state.range(0) == 1) {
        backend = pt::CreateHeadlessBackend({});
        engine.SetBackend(backend.get());
    }
    engine.LoadScene(ptable::kTableSceneName);
    for (int i = 0; i < 3; ++i) engine.Step();  // start hooks, clones, first textures
    for (auto _ : state) engine.Step();
    state.counters["objects"] = static_cast<double>(engine.ActiveScene()->ObjectCount());
    engine.RemoveSystem(&input);
    engine.SetBackend(nullptr);
}
BENCHMARK(BM_TableSceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
