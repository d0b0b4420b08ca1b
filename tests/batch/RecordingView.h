// A batch view that writes down every effect, for the batch run's tests.
#pragma once

#include "BatchView.h"

#include "TestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sorvinta::test {

// The status text a finished file leaves behind; tests compare with it after a later file has
// failed.
inline const std::string Finished = "Преобразование текста завершено!";

// Writes down every effect; a file's percentages become one "progress first-last".
// Each finished file notes the output folder's files at that moment.
class RecordingView : public BatchView {
public:
    // The folder is listed anew at each finished file, so it need not exist when the view is made.
    explicit RecordingView(std::filesystem::path outputs) : outputs_(std::move(outputs)) {}

    std::vector<std::string> effects;
    // Stands for the status line. This first text is what a failure brings back when no file has
    // finished before it.
    std::string status = "Готово";

    void ShowHideLabels(bool visible) override { note(visible ? "labels on" : "labels off"); }
    void showTotal(int total) override { note("total " + std::to_string(total)); }
    void showFileNumber(int number) override { note("number " + std::to_string(number)); }
    void repaintNow() override { note("repaint"); }
    std::string statusText() const override { return status; }
    // Overwrites the status, so the earlier text has to be fetched through statusText before this
    // call if a failure is to restore it.
    void showFileBusy() override {
        status = "Идет преобразование текста...";
        note("busy");
    }
    void showFileProgress(int percent) override {
        const std::string value = std::to_string(percent);
        // Only directly consecutive percentages are merged: 25, 50 and 100 turn "progress 25-25"
        // into "progress 25-50" and then "progress 25-100". Any other effect in between starts a
        // new entry.
        if (!effects.empty() && effects.back().rfind("progress ", 0) == 0)
            effects.back() = effects.back().substr(0, effects.back().find('-')) + "-" + value;
        else
            note("progress " + value + "-" + value);
    }
    void showFileDone() override {
        status = Finished;
        std::string files = "done:";
        for (const auto& name : FolderEntries(outputs_))
            files += " " + name;
        note(files);
    }
    // Takes the text to restore from the caller and records it, so a test sees what was handed
    // back.
    void showFileFailed(const std::string& statusBefore) override {
        status = statusBefore;
        note("failed, status " + statusBefore);
    }
    void showRunDone() override { note("run done"); }
    // Each file adds " path=count"; an empty list is still noted, as plain "unconverted".
    void showUnconvertedFiles(const std::vector<LeftUnconverted>& files) override {
        std::string list;
        for (const LeftUnconverted& file : files)
            list += " " + file.path + "=" + std::to_string(file.count);
        note("unconverted" + list);
    }

private:
    void note(std::string effect) { effects.push_back(std::move(effect)); }
    std::filesystem::path outputs_;
};

} // namespace sorvinta::test
