// Stand-ins for the desktop in the window tests: answers given beforehand,
// every question recorded, the error report captured.
#pragma once

#include "ErrorReport.h"
#include "Seams.h"

#include <QDir>
#include <QTemporaryDir>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace sorvinta::test {

// Stands in for the desktop while window code runs under test. FakeSeams answers each dialog or
// program start from a preset field and appends what it was asked to a list, RecordedErrors
// replaces the error reporter with one that stores the shown text, and CurrentTempDir moves the
// process into a temporary folder. A test sets the answers, drives the window and then reads the
// lists. The last two change state outside themselves in the constructor and restore it in the
// destructor, so they belong in a scope and must end in reverse order.
struct AskedBox {
    QString text;
    QString caption;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

struct StartedProgram {
    QString program;
    QStringList arguments;
};

class FakeSeams : public WindowSeams {
public:
    // Returned for every box whatever buttons it offers, so a test that expects another choice
    // sets it beforehand.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // Empty until a test sets it, and not used up by a call: repeated openFile calls get the same
    // value.
    std::optional<QString> fileToOpen;
    std::optional<QString> fileToSave;
    bool programStarts = true;
    std::optional<QString> folderToChoose;

    std::vector<AskedBox> boxes;
    std::vector<QString> savePresets;
    int openDialogs = 0;
    std::vector<StartedProgram> started;
    std::vector<QString> folderPrompts;

    QMessageBox::StandardButton messageBox(const QString& text, const QString& caption,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons) override {
        boxes.push_back({text, caption, icon, buttons});
        return answer;
    }
    std::optional<QString> openFile() override {
        ++openDialogs;
        return fileToOpen;
    }
    std::optional<QString> saveFile(const QString& presetName) override {
        savePresets.push_back(presetName);
        return fileToSave;
    }
    std::optional<QString> browseFolder(const QString& prompt) override {
        folderPrompts.push_back(prompt);
        return folderToChoose;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override {
        started.push_back({program, arguments});
        return programStarts;
    }
};

// Records what the default error report would show.
class RecordedErrors {
public:
    RecordedErrors() {
        previous_ = SetErrorReporter(
            [this](const std::string& message) { messages.push_back(ShownErrorReport(message)); });
    }
    ~RecordedErrors() { SetErrorReporter(std::move(previous_)); }
    // The installed reporter captures this, so a copy or move would leave it writing to the old
    // object.
    RecordedErrors(const RecordedErrors&) = delete;
    RecordedErrors& operator=(const RecordedErrors&) = delete;

    std::vector<QString> messages;

private:
    ErrorReporter previous_;
};

// A temporary folder that is the current directory while it lives.
class CurrentTempDir {
public:
    CurrentTempDir() : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir_.path().toStdString());
    }
    // QTemporaryDir cannot see names that are not UTF-8, so they are removed first.
    ~CurrentTempDir() {
        // Leave the folder before deleting it, so the process is not left in a removed directory.
        std::filesystem::current_path(saved_);
        std::error_code ignored;
        // With the error code a failed removal does not throw a filesystem_error, which would end
        // the program from a destructor.
        std::filesystem::remove_all(dir_.path().toStdString(), ignored);
    }
    CurrentTempDir(const CurrentTempDir&) = delete;
    CurrentTempDir& operator=(const CurrentTempDir&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    std::filesystem::path saved_;
};

} // namespace sorvinta::test
