/*
 * Works out where shipped files and the edited table lie. Two process-wide strings hold the
 * replacements for the default folders, and an empty one means none is set. TableDirectory falls
 * back on ProgramDirectory, so replacing the latter moves both until a table folder is set.
 */
#include "ProgramDir.h"

#include "ConvTable.h"
#include "DataFolders.h"
#include "FileControls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sorvinta {

namespace {

QString& overridden() {
    static QString directory;
    return directory;
}

QString& tableDirectory() {
    static QString directory;
    return directory;
}

} // namespace

QString ProgramDirectory() {
    if (!overridden().isEmpty())
        return overridden();
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void SetProgramDirectory(const QString& directory) {
    overridden() = directory;
}

QString ShippedFile(const QString& name) {
    const QString beside = ProgramDirectory() + name;
    if (QFileInfo(beside).isFile())
        return beside;
    // This path is returned without checking that the file exists.
    return FromLocalPath(InstalledDataFolder(LocalPath(ProgramDirectory()))) + QLatin1Char('/') +
           name;
}

QString TableDirectory() {
    return tableDirectory().isEmpty() ? ProgramDirectory() : tableDirectory();
}

void SetTableDirectory(const QString& directory) {
    tableDirectory() = directory;
}

bool UseUserTableFolder() {
    const QString folder = FromLocalPath(UserTableFolder());
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    // A table already there is the user's own; Qt's copy is writable by its
    // owner even where the shipped table is not.
    if (FindFileIgnoringCase(LocalPath(folder), TableFileName).empty()) {
        QFile::copy(ShippedFile(QLatin1String(TableFileName)),
                    folder + QLatin1Char('/') + QLatin1String(TableFileName));
    }
    // Entering the folder comes before recording it, so a false result leaves TableDirectory as it
    // was.
    if (!QDir::setCurrent(folder))
        return false;
    SetTableDirectory(folder + QLatin1Char('/'));
    return true;
}

} // namespace sorvinta
