// Conversion speed: 64 MiB of Cyrillic-heavy text with the sample table, once
// per conversion path, beside a plain memcpy of the same output size.
#include "Convert.h"
#include "SampleText.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>
#include <random>

using namespace sorvinta;

namespace {

constexpr std::size_t InputSize = 64u << 20;

const std::string& sampleText() {
    static const std::string text = [] {
        std::mt19937 random(1251);
        return bench::CyrillicSample(InputSize, random);
    }();
    return text;
}

const ConvTable& sampleTable() { return bench::SampleTable(SAMPLE_TABLE); }

// One row per conversion path this CPU can run; the path is forced for the row.
void BM_ConvertText(benchmark::State& state, ConvertPath path) {
    UseConvertPath(path);
    const std::string& text = sampleText();
    int lastPercent = -1;
    for (auto _ : state) {
        Text out = ConvertText(text, sampleTable(), [&](int p) { lastPercent = p; });
        benchmark::DoNotOptimize(out.data());
        state.counters["output_MiB"] = static_cast<double>(out.size()) / (1 << 20);
    }
    benchmark::DoNotOptimize(lastPercent);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    UseConvertPath(SupportedConvertPaths().back());
}

void BM_MemcpyOfOutputSize(benchmark::State& state) {
    const std::size_t outputSize = CodeIndex(sampleTable()).convertedSize(sampleText());
    const std::string source(outputSize, 'x');
    for (auto _ : state) {
        std::string copy;
        copy.resize(outputSize);
        std::memcpy(copy.data(), source.data(), outputSize);
        benchmark::DoNotOptimize(copy.data());
    }
    // Counted per input byte, so the two rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sampleText().size()));
}
BENCHMARK(BM_MemcpyOfOutputSize)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Keep freed memory in the heap, so each iteration measures the work and not
    // the kernel handing out fresh pages for the output (slow on virtual machines).
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    for (const ConvertPath path : SupportedConvertPaths()) {
        const std::string name = std::string("BM_ConvertText/") + ConvertPathName(path);
        benchmark::RegisterBenchmark(name.c_str(), BM_ConvertText, path)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
