// The program's directory, with its trailing separator: where the help text
// lies and the table file the edit command opens.
#pragma once

#include <QString>

namespace sorvinta {

// QCoreApplication::applicationDirPath() + "/", unless tests put another in place.
QString ProgramDirectory();

// For tests: the directory ProgramDirectory gives from now on (with its
// trailing separator); an empty string brings back the real one.
void SetProgramDirectory(const QString& directory);

} // namespace sorvinta
