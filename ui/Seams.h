// What the main window asks of the desktop: message boxes, the open and save
// dialogs, the folder browser and starting another program. QtSeams does it for
// real; tests answer through a stand-in of their own, without a modal loop.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>

namespace sorvinta {

class WindowSeams {
public:
    virtual ~WindowSeams() = default;

    // A modal message box over the application; gives the button pressed
    // (the escape button's when it was closed without an answer).
    virtual QMessageBox::StandardButton messageBox(const QString& text, const QString& caption,
                                                   QMessageBox::Icon icon,
                                                   QMessageBox::StandardButtons buttons) = 0;

    // The open dialog: the full path of an existing file, or nothing when cancelled.
    virtual std::optional<QString> openFile() = 0;

    // The save dialog with the file name preset; it asks before overwriting an
    // existing file. Gives the full path chosen, or nothing when cancelled.
    virtual std::optional<QString> saveFile(const QString& presetName) = 0;

    // The folder browser with its prompt: the folder chosen, or nothing.
    virtual std::optional<QString> browseFolder(const QString& prompt) = 0;

    // Starts a program without a shell and without waiting; tells whether it started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};

} // namespace sorvinta
