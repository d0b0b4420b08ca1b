// The tables an installed sorvinta-convert falls back on when no -t is given and
// the current directory holds no table: the user's own, kept by the window
// program in the user's table folder, else the one shipped with the program.
#pragma once

#include <optional>
#include <string>

namespace sorvinta::cli {

struct InstalledTables {
    std::string userFolder;   // the user's table folder; empty when there is no home
    std::string shippedTable; // <prefix>/share/sorvinta/convtable.txt
};

// The tables of a program whose executable lies in executableFolder; none when
// its ../share/sorvinta holds no table, as for a program run from its build folder.
std::optional<InstalledTables> FindInstalledTables(const std::string& executableFolder,
                                                   const std::string& userFolder);

// The table to read: the user folder's convtable.txt (its name found ignoring
// case) when there is one, else the shipped table.
std::string ChooseInstalledTable(const InstalledTables& tables);

} // namespace sorvinta::cli
