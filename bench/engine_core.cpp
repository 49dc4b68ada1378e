// Engine-layer costs: scene path lookups in the table's 9 x 18 grid, one
// frame of such a scene, and how a frame grows with the object count.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace {

// Measures the engine layer alone, with grid scenes and plain object trees built in code instead
// of the real table. BuildGrid makes the tree and GridPaths spells out the path of each leaf in
// it, so the two must agree on names or the lookups would time misses. The frame benchmarks
// register a builder, load the scene and run one step before the timed loop, which keeps
// first-frame work out of the figures. Spinner supplies the per-frame hook for the scaling run.
class Spinner : public pt::Component {
    PT_COMPONENT(Spinner)
public:
    void Update() override { GetTransform().Rotate({0, 0, 1}, 90 * pt::Time::deltaTime()); }
};

// The table's shape: UICanvas/Periodic table/Raw<r>/Cell<c>/{Image,Button,Name,Number}.
void BuildGrid(pt::Scene& s) {
    pt::Object* canvas = s.CreateObject("UICanvas");
    canvas->AddComponent<pt::Canvas>();
    pt::Object* table = canvas->AddChild("Periodic table");
    for (int r = 0; r < 9; ++r) {
        pt::Object* row = table->AddChild("Raw" + std::to_string(r));
        for (int c = 0; c < 18; ++c) {
            pt::Object* cell = row->AddChild("Cell" + std::to_string(c));
            cell->AddComponent<pt::RectTransform>();
            cell->AddComponent<pt::Image>();
            cell->AddComponent<pt::Button>();
            for (const char* part : {"Image", "Button", "Name", "Number"}) {
                pt::Object* p = cell->AddChild(part);
                p->AddComponent<pt::RectTransform>();
                // Only Name and Number start with N, so they get a text; the Image and Button
                // children carry just a RectTransform.
                if (part[0] == 'N') p->AddComponent<pt::Text>()->text = "Fe";
            }
        }
    }
}

// Gives 9 x 18 x 4 = 648 paths, built before timing so that string building is not counted as
// lookup cost.
std::vector<std::string> GridPaths() {
    std::vector<std::string> paths;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 18; ++c)
            for (const char* part : {"Image", "Button", "Name", "Number"})
                paths.push_back("UICanvas/Periodic table/Raw" + std::to_string(r) + "/Cell" +
                                std::to_string(c) + "/" + part);
    return paths;
}

void BM_GridPathLookups648(benchmark::State& state) {
    pt::Log::SetEcho(false);
    pt::Engine engine;
    pt::Scene scene("Grid");
    BuildGrid(scene);
    auto paths = GridPaths();
    for (auto _ : state) {
        for (const auto& p : paths) benchmark::DoNotOptimize(scene.Find(p));
    }
    state.counters["lookups"] = static_cast<double>(paths.size());
    // An inverted iteration-invariant rate is the elapsed time divided by iterations times 648,
    // the cost of a single lookup.
    state.counters["per_lookup_ns"] = benchmark::Counter(
        static_cast<double>(paths.size()), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_GridPathLookups648)->Unit(benchmark::kMicrosecond);

void BM_GridSceneFrame(benchmark::State& state) {
    pt::Log::SetEcho(false);
    pt::Engine engine;
    engine.RegisterScene("Grid", BuildGrid);
    engine.LoadScene("Grid");
    engine.Step();
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_GridSceneFrame)->Unit(benchmark::kMicrosecond);

// Frame cost without drawing against the number of objects, half of them
// running a per-frame hook: the engine's own overhead.
void BM_FrameScaling(benchmark::State& state) {
    pt::Log::SetEcho(false);
    const int n = static_cast<int>(state.range(0));
    pt::Engine engine;
    engine.RegisterScene("Scale", [n](pt::Scene& s) {
        pt::Object* root = s.CreateObject("Root");
        pt::Object* group = nullptr;
        for (int i = 0; i < n; ++i) {
            // At i = 0 this makes the first group, so group is set before its first use. With n =
            // 1000 there are 10 groups of 100.
            if (i % 100 == 0) group = root->AddChild("G" + std::to_string(i / 100));
            pt::Object* o = group->AddChild("O" + std::to_string(i));
            if (i % 2 == 0) o->AddComponent<Spinner>();
        }
    });
    engine.LoadScene("Scale");
    engine.Step();
    for (auto _ : state) engine.Step();
    // Counts only the n leaves: for n = 1000 the scene also holds Root and 10 groups, whose cost
    // is spread over the leaves.
    state.counters["objects"] = n;
    state.counters["ns_per_object"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameScaling)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
