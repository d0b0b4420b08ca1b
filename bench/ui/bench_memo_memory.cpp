// What a text costs in the window's editors: the memory in use and the peak, per
// byte of text, for an open into Source and the conversion into Dest, on the
// offscreen platform, for texts of several shapes.
//
//   build/bin/bench_memo_memory [megabytes [shape]]   # default 32, every shape
#include "BenchSeams.h"
#include "Memo.h"
#include "TextFile.h"
#include "Unit1.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <malloc.h>
#include <unistd.h>

namespace {

using namespace sorvinta;

std::string repeated(const std::string& line, std::size_t size) {
    std::string text;
    text.reserve(size + line.size());
    while (text.size() < size)
        text += line;
    return text;
}

// Russian prose with markup in Windows-1251, lines of 72 bytes.
const std::string Prose = "\xd1\xfa\xe5\xf8\xfc \xe6\xe5 \xe5\xf9\xb8 \xfd\xf2\xe8\xf5 "
                          "\xec\xff\xe3\xea\xe8\xf5 \xe1\xf3\xeb\xee\xea. <p>WML 1.1</p> "
                          "\xe4\xe0 \xe2\xfb\xef\xe5\xe9 \xf7\xe0\xfe.\r\n";

long kilobytesOf(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::string(field).size(), nullptr, 10);
    }
    return 0;
}

// The memory in use once freed memory is back with the system.
double residentBytes() {
    QApplication::processEvents();
    ::malloc_trim(0);
    return static_cast<double>(kilobytesOf("VmRSS:")) * 1024;
}

double peakBytes() {
    return static_cast<double>(kilobytesOf("VmHWM:")) * 1024;
}

// From now on the peak counts from the memory in use.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void measure(const char* shape, const std::string& text, const QTemporaryDir& folder) {
    bench::BenchSeams seams;
    seams.input = folder.filePath("input.txt");
    SaveTextFile(seams.input.toStdString(), text);
    TForm1 form(seams);
    sorvinta::bench::LiftEditorCapacity(form);
    form.show();
    form.PageControl1->setCurrentIndex(1);

    const double start = residentBytes();
    resetPeak();
    form.N17Click();
    QApplication::processEvents();
    const double opened = residentBytes(), openPeak = peakBytes();
    resetPeak();
    form.ConvertClick();
    QApplication::processEvents();
    const double converted = residentBytes(), convertPeak = peakBytes();

    const auto source = static_cast<double>(form.Source->text().size());
    const auto dest = static_cast<double>(form.Dest->text().size());
    std::printf("%-12s Source %6.1f MB: %5.2f B/B in use, peak %5.2f | "
                "Dest %6.1f MB: %5.2f B/B in use, conversion's peak %5.2f per Dest byte\n",
                shape, source / (1 << 20), (opened - start) / source, (openPeak - start) / source,
                dest / (1 << 20), (converted - opened) / dest, (convertPeak - opened) / dest);
    std::remove(seams.input.toStdString().c_str());
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::size_t size = (argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 32) << 20;

    QTemporaryDir folder;
    std::filesystem::copy_file(SAMPLE_TABLE, folder.filePath("convtable.txt").toStdString());
    std::filesystem::current_path(folder.path().toStdString());
    const std::pair<const char*, std::string> shapes[] = {
        {"prose", Prose},
        {"short lines", "\xe0\xe1\xe2 abc\r\n"},
        {"blank lines", "\r\n"},
        {"one line", "\xe0\xe1\xe2 abc "},
    };
    for (const auto& [shape, line] : shapes) {
        if (argc <= 2 || std::string(argv[2]) == shape)
            measure(shape, repeated(line, size), folder);
    }
    return 0;
}
