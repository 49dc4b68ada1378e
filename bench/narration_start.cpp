// How long a tap waits for its narration: from CahnegAtom to the first clip
// playing (the playlist built and handed over, the first clip found, loaded
// and decoded, the source started), in the real table scene. The playlist
// work alone (RebiuldPlayList) and the decoding of one clip are measured
// beside it, so a slow start can be placed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/atom/AtomChanger.h"
#include "app/narration/AudioPlayer.h"
#include "app/shell/StartPtableApp.h"
#include "content/scenes/Scenes.h"
#include "platform/audio/AudioResources.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"

namespace {

constexpr const char* kLanguages[] = {"ar", "en", "fr"};

struct TableScene {
    explicit TableScene(int lang) {
        pt::Log::SetEcho(false);
        pt::Resources::SetRoot(PTABLE_RESOURCES);
        engine.AddSystem(&audio);
        ptable::RegisterScenes(engine);
        engine.device.systemLanguage = kLanguages[lang];
        engine.LoadScene(ptable::kTableSceneName);
        engine.Step();
        atom = engine.ActiveScene()->FindComponent<AtomChanger>();
        source = engine.ActiveScene()->Get("Controllers").GetComponent<pt::AudioSource>();
    }
    pt::AudioSystem audio;
    pt::Engine engine;
    AtomChanger* atom = nullptr;
    pt::AudioSource* source = nullptr;
};

// Arguments: language index, atom index.
void BM_CahnegAtomToFirstClipPlaying(benchmark::State& state) {
    TableScene t(static_cast<int>(state.range(0)));
    const auto element = static_cast<std::int32_t>(state.range(1));
    for (auto _ : state) {
        t.atom->CahnegAtom(element);
        if (!t.source->IsPlaying()) {
            state.SkipWithError("the first clip did not start");
            break;
        }
        state.PauseTiming();
        t.source->Stop();
        pt::Log::Clear();
        state.ResumeTiming();
    }
    state.SetLabel(std::string(kLanguages[state.range(0)]) + ", " +
                   (t.source->Clip() ? t.source->Clip()->Name() : "no clip"));
}
BENCHMARK(BM_CahnegAtomToFirstClipPlaying)
    ->ArgNames({"lang", "atom"})
    ->Args({0, 46})  // silver in Arabic: 27 clips
    ->Args({0, 0})   // hydrogen in Arabic: 24 clips
    ->Args({1, 46})  // one English clip
    ->Args({2, 117})
    ->Unit(benchmark::kMicrosecond);

void BM_RebiuldPlayList(benchmark::State& state) {
    TableScene t(static_cast<int>(state.range(0)));
    t.atom->CahnegAtom(46);
    for (auto _ : state) {
        t.atom->RebiuldPlayList();
        state.PauseTiming();
        t.source->Stop();
        pt::Log::Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebiuldPlayList)->ArgName("lang")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Finding and decoding one clip, the bulk of a start.
void BM_LoadFirstClip(benchmark::State& state) {
    pt::Resources::SetRoot(PTABLE_RESOURCES);
    const char* clip = state.range(0) == 0 ? "sounds/0/Words/Wor001" : "sounds/1/47";
    for (auto _ : state) benchmark::DoNotOptimize(pt::LoadAudioClip(clip));
    state.SetLabel(clip);
}
BENCHMARK(BM_LoadFirstClip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
