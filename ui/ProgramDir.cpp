#include "ProgramDir.h"

#include <QCoreApplication>

namespace sorvinta {

namespace {

QString& overridden() {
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

} // namespace sorvinta
