// Times the single-text round through the main window on the offscreen platform:
// open a 20 MB Windows-1251 text, convert it with the sample table, save the result.
//
//   build/bin/bench_ui [megabytes [one-line]]
#include "BenchSeams.h"
#include "ConvTable.h"
#include "Memo.h"
#include "TextFile.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace sorvinta;

// Russian prose in Windows-1251: words of Cyrillic letters, blanks, punctuation,
// CR LF; or the same words on one line without any break.
std::string sampleText(std::size_t size, bool oneLine) {
    const std::string line =
        "\xd1\xfa\xe5\xf8\xfc \xe6\xe5 \xe5\xf9\xb8 \xfd\xf2\xe8\xf5 "
        "\xec\xff\xe3\xea\xe8\xf5 \xf4\xf0\xe0\xed\xf6\xf3\xe7\xf1\xea\xe8\xf5 "
        "\xe1\xf3\xeb\xee\xea, \xe4\xe0 \xe2\xfb\xef\xe5\xe9 \xf7\xe0\xfe. "
        "WML 1.1 <p>\r\n";
    std::string text;
    text.reserve(size + line.size());
    while (text.size() < size)
        text += oneLine ? line.substr(0, line.size() - 2) + " " : line;
    return text;
}

// The longest time the window left its events waiting: a timer of 5 ms stands
// in for the paints and pings of the desktop.
class Waits {
public:
    Waits() {
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { longest_ = std::max(longest_, sinceTick_.restart()); });
        timer_.start(5);
    }
    void restart() {
        longest_ = 0;
        sinceTick_.restart();
    }
    qint64 longestMilliseconds() {
        longest_ = std::max(longest_, sinceTick_.elapsed());
        return longest_;
    }

private:
    QTimer timer_;
    QElapsedTimer sinceTick_;
    qint64 longest_ = 0;
};

template <class Step> double timed(const char* name, Waits& waits, Step step) {
    QElapsedTimer clock;
    clock.start();
    waits.restart();
    step();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("%-10s %7.3f s   longest wait %4lld ms\n", name, seconds,
                static_cast<long long>(waits.longestMilliseconds()));
    return seconds;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;

    QTemporaryDir folder;
    std::filesystem::copy_file(SAMPLE_TABLE, folder.filePath("convtable.txt").toStdString());
    std::filesystem::current_path(folder.path().toStdString());
    sorvinta::bench::BenchSeams seams;
    seams.input = folder.filePath("input.txt");
    seams.output = folder.filePath("output.wml");
    const bool oneLine = argc > 2 && std::string(argv[2]) == "one-line";
    SaveTextFile(seams.input.toStdString(), sampleText(megabytes << 20, oneLine));

    TForm1 form(seams);
    sorvinta::bench::LiftEditorCapacity(form);
    form.show();
    form.PageControl1->setCurrentIndex(1);
    QApplication::processEvents();

    std::printf("input %zu MB%s\n", megabytes, oneLine ? " on one line" : "");
    double total = 0;
    Waits waits;
    total += timed("open", waits, [&] { form.N17Click(); });
    total += timed("convert", waits, [&] { form.ConvertClick(); });
    total += timed("save", waits, [&] { form.N19Click(); });
    std::printf("%-10s %7.3f s (output %.1f MB)\n", "total", total,
                static_cast<double>(QFile(seams.output).size()) / (1 << 20));
    return 0;
}
