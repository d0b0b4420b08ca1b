// What a batch run shows, one call per effect, in the order the run makes them.
// The main window implements it with its controls; tests record the calls.
// None of these may throw: they are also called while an error propagates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sorvinta {

class BatchView {
public:
    virtual ~BatchView() = default;

    // Shows or hides the batch indicators: the counter labels and the batch bar.
    virtual void ShowHideLabels(bool visible) = 0;
    // The total of the run, once at its start.
    virtual void showTotal(int total) = 0;
    // The number of the file about to be converted, 1 for the first.
    virtual void showFileNumber(int number) = 0;
    // Paints what is pending at once, before each file.
    virtual void repaintNow() = 0;

    // The status text as it reads now, taken before each file so that a failed
    // file can give it back.
    virtual std::string statusText() const = 0;
    // A file begins. The view puts on the busy look of one file (the convert
    // button's caption "Преобразование...", the status "Идет преобразование
    // текста...", the status-strip bar at 0 and shown) at once, or only once the
    // file has taken long enough for a person to see it: the window waits one
    // screen frame, so that quick files are not made to flicker.
    virtual void showFileBusy() = 0;
    // The batch bar follows the file's conversion, one call per new percentage.
    virtual void showFileProgress(int percent) = 0;
    // A file written: caption "Преобразовать!", status "Преобразование текста
    // завершено!", the status-strip bar hidden.
    virtual void showFileDone() = 0;
    // A file failed: caption "Преобразовать!", the status-strip bar hidden, and
    // the status text it read before the file.
    virtual void showFileFailed(const std::string& statusBefore) = 0;

    // The end of a complete run: the message "Преобразование завершено!" with an
    // empty caption, the information icon and one OK button; returns once closed.
    virtual void showRunDone() = 0;

    // After the end of a complete run, when some outputs hold characters beyond
    // ASCII that the table did not list: those files, in run order, with how
    // many each holds. The window lists them in a second box.
    struct LeftUnconverted {
        std::string path;
        std::uint64_t count;
    };
    virtual void showUnconvertedFiles(const std::vector<LeftUnconverted>& files) = 0;
};

} // namespace sorvinta
