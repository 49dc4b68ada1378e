// The Arabic shaper on the texts the app shapes (the 118 Arabic element names
// and the ten Arabic category names), against ICU doing the same job:
// UTF-8 in, u_shapeArabic on the logical text, bidi reordering with
// mirroring, UTF-8 out. Both run in one program, and the ratio of their times
// is printed at the end.
#include <benchmark/benchmark.h>
#include <unicode/ubidi.h>
#include <unicode/ushape.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/atom/ElementTables.h"
#include "platform/arabic/ArabicShaper.h"

namespace {

std::vector<std::string_view> ArabicTexts() {
    std::vector<std::string_view> texts;
    std::set<std::string_view> categories;
    for (const auto& row : ptable::kElementsNames) {
        texts.push_back(row[0]);
        categories.insert(row[4]);
    }
    texts.insert(texts.end(), categories.begin(), categories.end());
    return texts;
}

const std::vector<std::string_view>& Texts() {
    static const std::vector<std::string_view> texts = ArabicTexts();
    return texts;
}

std::size_t TotalBytes() {
    std::size_t bytes = 0;
    for (const std::string_view t : Texts()) {
        bytes += t.size();
    }
    return bytes;
}

void BM_ShapeArabic(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        for (const std::string_view text : texts) {
            std::string shaped = pt::ShapeArabic(text);
            benchmark::DoNotOptimize(shaped.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TotalBytes()));
}
BENCHMARK(BM_ShapeArabic);

// ICU as a caller would use it: one reused bidi object and buffers, every
// text right to left, since they all are Arabic.
void BM_IcuShapeAndReorder(benchmark::State& state) {
    const auto& texts = Texts();
    UErrorCode error = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_open();
    std::u16string logical(256, u'\0');
    std::u16string shaped(512, u'\0');
    std::u16string visual(512, u'\0');
    constexpr uint32_t kShapeOptions =
        U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LAMALEF_RESIZE;
    for (auto _ : state) {
        for (const std::string_view text : texts) {
            int32_t logicalLength = 0;
            u_strFromUTF8WithSub(logical.data(), static_cast<int32_t>(logical.size()),
                                 &logicalLength, text.data(), static_cast<int32_t>(text.size()),
                                 0xFFFD, nullptr, &error);
            const int32_t shapedLength =
                u_shapeArabic(logical.data(), logicalLength, shaped.data(),
                              static_cast<int32_t>(shaped.size()), kShapeOptions, &error);
            ubidi_setPara(bidi, shaped.data(), shapedLength, UBIDI_RTL, nullptr, &error);
            const int32_t visualLength =
                ubidi_writeReordered(bidi, visual.data(), static_cast<int32_t>(visual.size()),
                                     UBIDI_DO_MIRRORING, &error);
            std::string out(static_cast<std::size_t>(visualLength) * 3, '\0');
            int32_t outLength = 0;
            u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &outLength, visual.data(),
                        visualLength, &error);
            out.resize(static_cast<std::size_t>(outLength));
            benchmark::DoNotOptimize(out.data());
        }
    }
    ubidi_close(bidi);
    if (U_FAILURE(error)) {
        state.SkipWithError(u_errorName(error));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TotalBytes()));
}
BENCHMARK(BM_IcuShapeAndReorder);

// Prints as usual and keeps each benchmark's CPU time per iteration for the
// ratio: the median when run with repetitions, otherwise the single run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            if (run.run_type == Run::RT_Iteration) {
                single[run.run_name.function_name] = run.GetAdjustedCPUTime();
            } else if (run.aggregate_name == "median") {
                median[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double CpuTime(const std::string& name) const {
        if (const auto m = median.find(name); m != median.end()) {
            return m->second;
        }
        const auto s = single.find(name);
        return s == single.end() ? 0.0 : s->second;
    }

  private:
    std::map<std::string, double> single;
    std::map<std::string, double> median;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.CpuTime("BM_ShapeArabic");
    const double icu = reporter.CpuTime("BM_IcuShapeAndReorder");
    if (ours > 0 && icu > 0) {
        std::printf("%zu texts; ShapeArabic / ICU CPU time ratio: %.2f\n", Texts().size(),
                    ours / icu);
    }
    return 0;
}
