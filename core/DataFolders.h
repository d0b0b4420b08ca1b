// Where an installed Сорвинта keeps its files: the user's own table folder and
// the data shipped with the program.
//
//   UserTableFolder(nullptr, "/home/anna")          // "/home/anna/.local/share/sorvinta"
//   InstalledDataFolder("/usr/bin")                 // "/usr/share/sorvinta"
#pragma once

#include <string>

namespace sorvinta {

// The name of the folders below: <data home>/sorvinta and <prefix>/share/sorvinta.
inline constexpr const char* DataFolderName = "sorvinta";

// The folder the user's own table lives in: <data home>/sorvinta, where the data
// home follows the XDG rule: $XDG_DATA_HOME when it is an absolute path, otherwise
// $HOME/.local/share (an unset, empty or relative XDG_DATA_HOME is ignored).
// Empty when HOME is no absolute path either. Either value may be null.
std::string UserTableFolder(const char* xdgDataHome, const char* home);

// The same from this process's XDG_DATA_HOME and HOME.
std::string UserTableFolder();

// The shipped data of a program installed as <prefix>/bin/<program>:
// <prefix>/share/sorvinta, for the executable's folder <prefix>/bin; empty for
// an empty folder.
std::string InstalledDataFolder(const std::string& executableFolder);

// The folder of this process's executable (its links resolved); empty when the
// system does not tell it.
std::string ExecutableFolder();

} // namespace sorvinta
