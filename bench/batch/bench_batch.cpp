// The file queue's "add all" over 10,000 names, and a batch of 2,000 files of
// 20 KB: the plain load-convert-save loop beside the batch run with a view that
// shows nothing. The files live in a temporary folder removed at the end.
#include "BatchRun.h"
#include "FileQueue.h"
#include "OutputPath.h"
#include "SampleText.h"
#include "TextFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

using namespace sorvinta;
namespace fs = std::filesystem;

namespace {

constexpr int QueueNames = 10000;
constexpr int BatchFiles = 2000;
// 20,480 bytes a file, so the 2,000 inputs take 40,960,000 bytes of disk, and the results come on
// top.
constexpr std::size_t FileSize = 20 * 1024;

const ConvTable& sampleTable() { return bench::SampleTable(SAMPLE_TABLE); }

std::string sampleFile(std::mt19937& random) {
    return bench::CyrillicSample(FileSize, random);
}

// A folder with "in" holding the batch's files and "out" for the results.
class BatchFolder {
public:
    BatchFolder() {
        // mkdtemp replaces the X's in place, so it needs a writable string; afterwards pattern
        // holds the name of the folder it made.
        std::string pattern = (fs::temp_directory_path() / "sorvinta-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        fs::create_directory(root_ / "in");
        // The fixed seed gives the same file contents on every run, which keeps timings
        // comparable.
        std::mt19937 random(1251);
        for (int i = 0; i < BatchFiles; ++i) {
            const std::string path =
                (root_ / "in" / ("page" + std::to_string(i) + ".wml")).string();
            SaveTextFile(path, sampleFile(random));
            inputs_.push_back(path);
        }
    }
    BatchFolder(const BatchFolder&) = delete;
    BatchFolder& operator=(const BatchFolder&) = delete;
    ~BatchFolder() {
        // With an error_code, remove_all reports a file system error there instead of throwing out
        // of the destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    const std::vector<std::string>& inputs() const { return inputs_; }
    // Only the path: the constructor makes "in" alone, and "out" is created by CreateFolder,
    // called directly in the plain loop and by BatchRun::run in the batch.
    std::string output() const { return (root_ / "out").string(); }

private:
    fs::path root_;
    std::vector<std::string> inputs_;
};

// Built on first use and shared by both file benchmarks, then removed at program exit. Both call
// it ahead of their timed loop, so writing the inputs is not measured.
BatchFolder& batchFolder() {
    static BatchFolder folder;
    return folder;
}

class SilentView : public BatchView {
public:
    void ShowHideLabels(bool) override {}
    void showTotal(int) override {}
    void showFileNumber(int) override {}
    void repaintNow() override {}
    std::string statusText() const override { return {}; }
    void showFileBusy() override {}
    void showFileProgress(int percent) override { benchmark::DoNotOptimize(percent); }
    void showFileDone() override {}
    void showFileFailed(const std::string&) override {}
    void showRunDone() override {}
    void showUnconvertedFiles(const std::vector<LeftUnconverted>&) override {}
};

void BM_QueueAddAll(benchmark::State& state) {
    std::vector<std::string> names;
    for (int i = 0; i < QueueNames; ++i)
        names.push_back("Страница_" + std::to_string(i) + ".wml");
    for (auto _ : state) {
        // A new queue for each iteration: in one already filled, every name would be a duplicate
        // and nothing would be appended.
        FileQueue queue;
        benchmark::DoNotOptimize(queue.addAll("/home/user/Тексты", names));
    }
    state.SetItemsProcessed(state.iterations() * QueueNames);
}
BENCHMARK(BM_QueueAddAll)->Unit(benchmark::kMillisecond);

void BM_PlainLoadConvertSave(benchmark::State& state) {
    const BatchFolder& folder = batchFolder();
    // The index is built once, outside the timing, while RunBatch builds its two indexes anew in
    // each iteration. The batch also searches every text for unconverted characters, so the gap
    // between the two results covers more than the view calls.
    const CodeIndex index(sampleTable());
    CreateFolder(folder.output());
    for (auto _ : state) {
        for (const std::string& input : folder.inputs()) {
            const Text text = LoadTextFile(input);
            SaveTextFile(OutputPathFor(folder.output(), input),
                         ConvertText(text, index, NoProgress{}));
        }
    }
    state.SetItemsProcessed(state.iterations() * BatchFiles);
}
// Real time counts the waiting for the disk, which CPU time would leave out. The count is fixed at
// 5 iterations, 10,000 files in all, instead of being chosen by the library.
BENCHMARK(BM_PlainLoadConvertSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RunBatchSilentView(benchmark::State& state) {
    const BatchFolder& folder = batchFolder();
    SilentView view;
    for (auto _ : state) {
        // A run removes each file from the queue as it finishes, so the queue must be filled again
        // for every iteration; the pause keeps that filling, with its key folding, out of the
        // result.
        state.PauseTiming();
        FileQueue queue;
        for (const std::string& input : folder.inputs())
            queue.add(input);
        state.ResumeTiming();
        RunBatch(view, queue, folder.output(), sampleTable());
    }
    state.SetItemsProcessed(state.iterations() * BatchFiles);
}
BENCHMARK(BM_RunBatchSilentView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
