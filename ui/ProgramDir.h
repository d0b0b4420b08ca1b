// The program's directory, with its trailing separator: where the help text
// lies and the table file the edit command opens. An installed program keeps
// its help text in <prefix>/share/sorvinta and, started from the desktop menu,
// works on the user's own table folder instead.
#pragma once

#include <QString>

namespace sorvinta {

// QCoreApplication::applicationDirPath() + "/", unless tests put another in place.
QString ProgramDirectory();

// For tests: the directory ProgramDirectory gives from now on (with its
// trailing separator); an empty string brings back the real one.
void SetProgramDirectory(const QString& directory);

// A file shipped with the program: the one in the program's directory when it
// is there (a build folder), else the installation's <prefix>/share/sorvinta/<name>
// for a program in <prefix>/bin.
QString ShippedFile(const QString& name);

// The folder whose table the edit command opens, with its trailing separator:
// the program's directory, or the user's table folder once the program works on it.
QString TableDirectory();

// The directory TableDirectory gives from now on; an empty string brings back
// the program's directory.
void SetTableDirectory(const QString& directory);

// Started from the desktop menu, the program works on the user's own table
// folder ($XDG_DATA_HOME/sorvinta, by default ~/.local/share/sorvinta): made on
// first use with a copy of the shipped table (a table already there is kept),
// it becomes the current directory and the folder the edit command opens.
// Gives false when there is no home to keep it in or the folder cannot be made
// or entered; the program then goes on as one started from a terminal.
bool UseUserTableFolder();

} // namespace sorvinta
