// Conversion speed: 64 MiB of Cyrillic-heavy text with the sample table, once
// per conversion path, beside a plain memcpy of the same output size; and the
// three parts of a conversion on their own, to show where its time goes.
#include "Convert.h"
#include "Decode.h"
#include "Encoding.h"
#include "SampleText.h"
#include "Utf8Convert.h"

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

const ConvTable& sampleTable() {
    return bench::SampleTable(SAMPLE_TABLE);
}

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

// The same text in UTF-8 (about 1.6 times the bytes), converted by character;
// the rate is per byte of its UTF-8 input.
const std::string& sampleUtf8Text() {
    static const std::string text = Cp1251ToUtf8(sampleText());
    return text;
}

void BM_ConvertUtf8Text(benchmark::State& state) {
    const std::string& text = sampleUtf8Text();
    const Utf8CodeIndex index(sampleTable());
    int lastPercent = -1;
    for (auto _ : state) {
        Text out = ConvertUtf8Text(text, index, [&](int p) { lastPercent = p; });
        benchmark::DoNotOptimize(out.data());
        state.counters["output_MiB"] = static_cast<double>(out.size()) / (1 << 20);
    }
    benchmark::DoNotOptimize(lastPercent);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ConvertUtf8Text)->Unit(benchmark::kMillisecond)->UseRealTime();

// The way back: the conversion of the benchmark text (its references),
// decoded with the same table. Rates per byte of the references, the
// conversion's output; output_MiB is the text that comes back.
const std::string& sampleReferences() {
    static const std::string references = ConvertText(sampleText(), sampleTable());
    return references;
}

void decodeReferences(benchmark::State& state, TextEncoding encoding) {
    const std::string& references = sampleReferences();
    const DecodeIndex index(sampleTable(), encoding);
    int lastPercent = -1;
    for (auto _ : state) {
        Text out = DecodeText(references, index, [&](int p) { lastPercent = p; });
        benchmark::DoNotOptimize(out.data());
        state.counters["output_MiB"] = static_cast<double>(out.size()) / (1 << 20);
    }
    benchmark::DoNotOptimize(lastPercent);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * references.size()));
}

void BM_DecodeText(benchmark::State& state) {
    decodeReferences(state, TextEncoding::Windows1251);
}
BENCHMARK(BM_DecodeText)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same references read as UTF-8, decoded into the UTF-8 text.
void BM_DecodeUtf8Text(benchmark::State& state) {
    decodeReferences(state, TextEncoding::Utf8);
}
BENCHMARK(BM_DecodeUtf8Text)->Unit(benchmark::kMillisecond)->UseRealTime();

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

std::size_t outputSize() {
    static const std::size_t size = CodeIndex(sampleTable()).convertedSize(sampleText());
    return size;
}

// The parts of ConvertText. First the string it returns, sized, which fills it
// with zeros: the memcpy row pays this too.
void BM_PartZeroFill(benchmark::State& state) {
    for (auto _ : state) {
        std::string out;
        out.resize(outputSize() + CodeIndex::Slack);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sampleText().size()));
}
BENCHMARK(BM_PartZeroFill)->Unit(benchmark::kMillisecond)->UseRealTime();

// The size of the conversion, needed before the string is sized.
void BM_PartSize(benchmark::State& state, ConvertPath path) {
    UseConvertPath(path);
    const CodeIndex index(sampleTable());
    for (auto _ : state)
        benchmark::DoNotOptimize(index.convertedSize(sampleText()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sampleText().size()));
    UseConvertPath(SupportedConvertPaths().back());
}

// The conversion loop alone, into a buffer written before.
void BM_PartConvertLoop(benchmark::State& state, ConvertPath path) {
    UseConvertPath(path);
    const CodeIndex index(sampleTable());
    std::string out(outputSize() + CodeIndex::Slack, ' ');
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.convertInto(sampleText(), out.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sampleText().size()));
    UseConvertPath(SupportedConvertPaths().back());
}

template <class Function> void registerPerPath(const char* name, Function function) {
    for (const ConvertPath path : SupportedConvertPaths()) {
        const std::string fullName = std::string(name) + "/" + ConvertPathName(path);
        benchmark::RegisterBenchmark(fullName.c_str(), function, path)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

} // namespace

int main(int argc, char** argv) {
    // Keep freed memory in the heap, so each iteration measures the work and not
    // the kernel handing out fresh pages for the output (slow on virtual machines).
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    registerPerPath("BM_ConvertText", BM_ConvertText);
    registerPerPath("BM_PartSize", BM_PartSize);
    registerPerPath("BM_PartConvertLoop", BM_PartConvertLoop);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
