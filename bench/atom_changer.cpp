// Cost of one atom rebuild in the real table scene. Oganesson is the largest
// rebuild: 7 ring and 118 electron lookups by path, nothing cached between
// rebuilds. CahnegAtom includes the narration rebuild; SetUpAtom is the model
// and texts alone.
#include <benchmark/benchmark.h>

#include "app/atom/AtomChanger.h"
#include "app/shell/StartPtableApp.h"
#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"

namespace {

constexpr const char* kGuardLine = "Can't SetUpAtom :(......... ";

// The table scene after its first frame, with a language set.
struct TableScene {
    pt::Engine engine;
    AtomChanger* changer = nullptr;

    TableScene() {
        pt::Log::SetEcho(false);
        pt::Resources::SetRoot(PTABLE_RESOURCES);
        ptable::RegisterScenes(engine);
        engine.device.systemLanguage = "en";
        engine.LoadScene(ptable::kTableSceneName);
        engine.Step();
        changer = engine.ActiveScene()->FindComponent<AtomChanger>();
        if (changer && !changer->startPtableApp) {
            // A scene built without the shell step: a holder that is never started.
            auto* holder = engine.ActiveScene()
                               ->CreateObject("LanguageHolder")
                               ->AddComponent<StartPtableApp>();
            holder->enabled = false;
            holder->currentLangID = 1;
            changer->startPtableApp = holder;
        }
        pt::Log::Clear();
    }
};

bool Ready(benchmark::State& state, const TableScene& s) {
    if (s.changer) return true;
    state.SkipWithError("the table scene has no AtomChanger");
    return false;
}

void ReportGuard(benchmark::State& state) {
    if (pt::Log::Contains(kGuardLine)) state.SkipWithError("a rebuild ended in the guard");
}

// Argument: the language index. Arabic narrates in 24 to 28 clips, English
// in one.
void BM_CahnegAtomOganesson(benchmark::State& state) {
    TableScene s;
    if (!Ready(state, s)) return;
    s.changer->startPtableApp->currentLangID = static_cast<int>(state.range(0));
    for (auto _ : state) s.changer->CahnegAtom(117);
    ReportGuard(state);
}
BENCHMARK(BM_CahnegAtomOganesson)->ArgName("lang")->Arg(0)->Arg(1);

void BM_SetUpAtomOganesson(benchmark::State& state) {
    TableScene s;
    if (!Ready(state, s)) return;
    s.changer->CahnegAtom(117);
    for (auto _ : state) s.changer->SetUpAtom();
    ReportGuard(state);
}
BENCHMARK(BM_SetUpAtomOganesson);

// The smallest rebuild, for scale: 7 ring and 2 electron lookups.
void BM_SetUpAtomHydrogen(benchmark::State& state) {
    TableScene s;
    if (!Ready(state, s)) return;
    s.changer->CahnegAtom(0);
    for (auto _ : state) s.changer->SetUpAtom();
    ReportGuard(state);
}
BENCHMARK(BM_SetUpAtomHydrogen);

// Every rebuild flips six rings and 117 electrons between shown and hidden.
void BM_CahnegAtomOganessonHydrogenAlternating(benchmark::State& state) {
    TableScene s;
    if (!Ready(state, s)) return;
    s.changer->startPtableApp->currentLangID = 1;
    bool big = true;
    for (auto _ : state) {
        s.changer->CahnegAtom(big ? 117 : 0);
        big = !big;
    }
    ReportGuard(state);
}
BENCHMARK(BM_CahnegAtomOganessonHydrogenAlternating);

}  // namespace

BENCHMARK_MAIN();
