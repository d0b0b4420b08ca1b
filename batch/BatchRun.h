// The batch run: converts every queued file, head first, into the output folder
// under its own name, telling the view what to show.
//
//   RunBatch(view, queue, "/texts/Ready", table);
//
// Each file is read with LoadTextFileIn (in the encoding it is recognised as),
// converted with the table and written in that encoding with SaveTextFile, then
// leaves the queue. The window's editors take no part: the
// texts live in the run alone.
//
// Failures propagate to the caller with their messages: "Unable to create
// directory" for an empty folder text before anything is shown; "Cannot open
// file <queued path>", "<queued path> is UTF-16; ...", "Invalid UTF-8 in
// <queued path> at byte N", "Cannot create file <output path>" or "Stream write
// error" for a file. Before a file's error leaves the run, the view is put back at rest
// (showFileFailed, then ShowHideLabels(false)); the failing file and every later
// one stay queued, every earlier one has been written and removed, and no
// completion message is shown.
#pragma once

#include "BatchView.h"
#include "Convert.h"
#include "FileQueue.h"
#include "Utf8Convert.h"

#include <string>

namespace sorvinta {

class BatchRun {
public:
    BatchRun(BatchView& view, FileQueue& queue, const ConvTable& table);

    // The whole run into the folder, which is created first with its parents.
    void run(const std::string& folder);

    // Converts the head of the queue into the folder, writes it and removes it.
    void DoMultiConvert(const std::string& folder);

private:
    BatchView& view_;
    FileQueue& queue_;
    CodeIndex index_;
    Utf8CodeIndex utf8Index_;
    int total_ = 0; // what the total counter reads
    std::vector<BatchView::LeftUnconverted> unconverted_;
};

void RunBatch(BatchView& view, FileQueue& queue, const std::string& folder, const ConvTable& table);

} // namespace sorvinta
