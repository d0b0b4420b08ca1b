#include "BatchRun.h"

#include "OutputPath.h"
#include "TextFile.h"
#include "Unconverted.h"

namespace sorvinta {

namespace {

// The batch indicators, shown for the run's lifetime.
class IndicatorsShown {
public:
    explicit IndicatorsShown(BatchView& view) : view_(view) { view_.ShowHideLabels(true); }
    IndicatorsShown(const IndicatorsShown&) = delete;
    IndicatorsShown& operator=(const IndicatorsShown&) = delete;
    ~IndicatorsShown() { hide(); }

    void hide() {
        if (shown_)
            view_.ShowHideLabels(false);
        shown_ = false;
    }

private:
    BatchView& view_;
    bool shown_ = true;
};

// The busy look of one file: undone as a failure unless the file was finished.
class FileBusyLook {
public:
    explicit FileBusyLook(BatchView& view) : view_(view), statusBefore_(view.statusText()) {
        view_.showFileBusy();
    }
    FileBusyLook(const FileBusyLook&) = delete;
    FileBusyLook& operator=(const FileBusyLook&) = delete;
    ~FileBusyLook() {
        if (!done_)
            view_.showFileFailed(statusBefore_);
    }

    void done() {
        done_ = true;
        view_.showFileDone();
    }

private:
    BatchView& view_;
    const std::string statusBefore_;
    bool done_ = false;
};

// Hands the view each new percentage only: the bar shows the same positions as
// with every call, at a fraction of the calls.
class BatchBarProgress {
public:
    explicit BatchBarProgress(BatchView& view) : view_(view) {}
    void operator()(int percent) {
        if (percent == last_)
            return;
        last_ = percent;
        view_.showFileProgress(percent);
    }

private:
    BatchView& view_;
    int last_ = -1;
};

} // namespace

BatchRun::BatchRun(BatchView& view, FileQueue& queue, const ConvTable& table)
    : view_(view), queue_(queue), index_(table), utf8Index_(table) {}

void BatchRun::run(const std::string& folder) {
    CreateFolder(folder);
    IndicatorsShown indicators(view_);
    total_ = static_cast<int>(queue_.count());
    view_.showTotal(total_);
    while (!queue_.empty()) {
        view_.showFileNumber(total_ - static_cast<int>(queue_.count()) + 1);
        view_.repaintNow();
        DoMultiConvert(folder);
    }
    indicators.hide();
    view_.showRunDone();
    if (!unconverted_.empty())
        view_.showUnconvertedFiles(unconverted_);
}

void BatchRun::DoMultiConvert(const std::string& folder) {
    FileBusyLook busy(view_);
    const std::string& head = queue_.head();
    // Each file in its own encoding, written back in it.
    const LoadedText source = LoadTextFileIn(head);
    const bool utf8 = source.encoding == TextEncoding::Utf8;
    const Text result = utf8 ? ConvertUtf8Text(source.text, utf8Index_, BatchBarProgress(view_))
                             : ConvertText(source.text, index_, BatchBarProgress(view_));
    UnconvertedFinder left = utf8 ? UnconvertedFinder(utf8Index_, 0) : UnconvertedFinder(index_, 0);
    left.feed(source.text);
    SaveTextFile(OutputPathFor(folder, head), result);
    if (left.result().count > 0)
        unconverted_.push_back({head, left.result().count});
    queue_.removeHead();
    busy.done();
}

void RunBatch(BatchView& view, FileQueue& queue, const std::string& folder,
              const ConvTable& table) {
    BatchRun(view, queue, table).run(folder);
}

} // namespace sorvinta
