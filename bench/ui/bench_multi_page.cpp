// Times the page "Несколько файлов" through the main window on the offscreen
// platform: "Добавить все" over a folder of 10,000 files, and a batch run of
// 2,000 files of 20 KB beside a plain loop over the core's load, convert and save
// of the same files.
//
//   build/bin/bench_multi_page [files-to-add [batch-files]]
#include "BenchSeams.h"
#include "ConvTable.h"
#include "Convert.h"
#include "FileControls.h"
#include "SampleText.h"
#include "TextFile.h"
#include "Unit1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

namespace {

using namespace sorvinta;

constexpr std::size_t BatchFileSize = 20 * 1024;

std::string sampleFile(std::mt19937& random) {
    return bench::CyrillicSample(BatchFileSize, random);
}

QString makeFolder(const QTemporaryDir& root, const QString& name) {
    QDir(root.path()).mkpath(name);
    return root.filePath(name);
}

void fillFolder(const QString& folder, int files, bool withText) {
    std::mt19937 random(1);
    for (int k = 0; k < files; ++k) {
        const QString name = QString("file%1.txt").arg(k, 5, 10, QLatin1Char('0'));
        SaveTextFile(LocalPath(folder + "/" + name), withText ? sampleFile(random) : Text());
    }
}

template <class Step> double timed(Step step) {
    QElapsedTimer clock;
    clock.start();
    step();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// The core alone: every file of a folder loaded, converted and saved into out.
void plainLoop(const QString& folder, const QString& out, const ConvTable& table) {
    const CodeIndex index(table);
    CreateFolder(LocalPath(out));
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        const Text text = LoadTextFile(LocalPath(folder + "/" + name));
        SaveTextFile(LocalPath(out + "/" + name), ConvertText(text, index, NoProgress{}));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int addFiles = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int batchFiles = argc > 2 ? std::atoi(argv[2]) : 2000;

    QTemporaryDir root;
    std::filesystem::copy_file(SAMPLE_TABLE, root.filePath("convtable.txt").toStdString());
    std::filesystem::current_path(root.path().toStdString());
    const QString many = makeFolder(root, "many");
    const QString batch = makeFolder(root, "batch");
    fillFolder(many, addFiles, false);
    fillFolder(batch, batchFiles, true);
    ConvTable table;
    LoadConvTable(table, SAMPLE_TABLE);

    bench::BenchSeams seams;
    TForm1 form(seams);
    form.show();
    form.PageControl1->setCurrentIndex(0);
    QApplication::processEvents();

    const double listing = timed([&] { form.DirectoryListBox1->openDirectory(LocalPath(many)); });
    const double addAll = timed([&] {
        form.BitBtn3Click();
        QApplication::processEvents(); // the queue's list laid out and painted
    });
    std::printf("open a folder of %d files    %7.3f s\n", addFiles, listing);
    std::printf("add all %d files             %7.3f s (goal < 0.5 s)\n", addFiles, addAll);
    form.BitBtn4Click();

    form.DirectoryListBox1->openDirectory(LocalPath(batch));
    // Two rounds of each, every one into a folder of its own, so that each creates
    // its files anew, and each after a sync, so that none pays for another's writes.
    double plain = 1e9, window = 1e9;
    for (int round = 1; round <= 2; ++round) {
        ::sync();
        plain = std::min(plain, timed([&] {
                             plainLoop(batch, root.filePath(QString("plain%1").arg(round)), table);
                         }));
        form.BitBtn3Click();
        form.Folder->setText(root.filePath(QString("window%1").arg(round)));
        QApplication::processEvents();
        ::sync();
        window = std::min(window, timed([&] { form.ConvertClick(); }));
    }
    std::printf("plain loop, %d files of 20 KB %7.3f s\n", batchFiles, plain);
    std::printf("window run, %d files of 20 KB %7.3f s (%.2fx the plain loop, goal < 2x)\n",
                batchFiles, window, window / plain);
    return 0;
}
