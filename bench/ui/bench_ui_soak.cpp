// The window's soak, on the offscreen platform: a 50 MB text opened, converted
// and saved, then ten batch runs in a row, with the memory in use after each, to
// show that nothing grows from one run to the next.
//
//   build/bin/bench_ui_soak [megabytes [files-per-run]]
#include "BenchSeams.h"
#include "FileControls.h"
#include "TextFile.h"
#include "Unit1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace sorvinta;

// Russian prose with markup in Windows-1251, CR LF breaks.
std::string sampleText(std::size_t size) {
    const std::string line = "\xd1\xfa\xe5\xf8\xfc \xe6\xe5 \xe5\xf9\xb8 \xfd\xf2\xe8\xf5 "
                             "\xec\xff\xe3\xea\xe8\xf5 \xe1\xf3\xeb\xee\xea. <p>WML 1.1</p>\r\n";
    std::string text;
    // The loop stops at the first whole line that reaches size, so the text overshoots by less
    // than one line. Reserving that much keeps it from reallocating and leaving copies behind in
    // the memory figures.
    text.reserve(size + line.size());
    while (text.size() < size)
        text += line;
    return text;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // The second field of statm counts resident pages, hence the page size. If the file can't be
    // read, resident stays 0 and the result is 0.
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double peakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is the highest value of the whole process so far and
    // never falls, so it can't show memory being given back as residentMegabytes() can.
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

template <class Step> double timed(Step step) {
    QElapsedTimer clock;
    clock.start();
    step();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[]) {
    // Must come before QApplication, which picks its platform when constructed; a platform already
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    const int filesPerRun = argc > 2 ? std::atoi(argv[2]) : 200;

    QTemporaryDir root;
    // Copied before the current directory changes, so a relative SAMPLE_TABLE still resolves.
    std::filesystem::copy_file(SAMPLE_TABLE, root.filePath("convtable.txt").toStdString());
    std::filesystem::current_path(root.path().toStdString());
    bench::BenchSeams seams;
    seams.input = root.filePath("big.txt");
    seams.output = root.filePath("big.wml");
    SaveTextFile(LocalPath(seams.input), sampleText(megabytes << 20));
    QDir(root.path()).mkpath("batch");
    for (int k = 0; k < filesPerRun; ++k)
        SaveTextFile(LocalPath(root.filePath(QString("batch/f%1.txt").arg(k))),
                     sampleText(20 * 1024));

    TForm1 form(seams);
    sorvinta::bench::LiftEditorCapacity(form);
    form.show();
    // Lets the first layout and paint happen before the starting figure is taken, so they don't
    // count as growth.
    QApplication::processEvents();
    std::printf("memory at start                 %8.1f MB\n", residentMegabytes());

    form.PageControl1->setCurrentIndex(1);
    // The peak printed after this round also covers the setup above, where the whole sample text
    // was built in memory.
    const double round = timed([&] {
        form.N17Click();
        form.ConvertClick();
        form.N19Click();
    });
    std::printf("%zu MB open, convert, save       %8.3f s, peak %.1f MB\n", megabytes, round,
                peakMegabytes());
    form.ToolButton10Click(); // both editors emptied
    QApplication::processEvents();
    std::printf("memory with the editors emptied %8.1f MB\n", residentMegabytes());

    form.PageControl1->setCurrentIndex(0);
    form.DirectoryListBox1->openDirectory(LocalPath(root.filePath("batch")));
    for (int run = 1; run <= 10; ++run) {
        form.BitBtn3Click();
        // Set anew for each run, outside the timed step; all ten runs name the same folder.
        form.Folder->setText(root.filePath("out"));
        const double seconds = timed([&] { form.ConvertClick(); });
        QApplication::processEvents();
        std::printf("batch run %2d, %d files          %8.3f s, memory %.1f MB\n", run, filesPerRun,
                    seconds, residentMegabytes());
    }
    return 0;
}
