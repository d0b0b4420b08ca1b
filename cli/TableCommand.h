// Which table a call of sorvinta-convert reads, and --check-table.
#pragma once

#include "CommandLine.h"

#include <optional>
#include <string>

namespace sorvinta::cli {

// The table file and the name its errors give it: -t's file; else the current
// directory's convtable.txt (its name found ignoring case); for an installed
// program without one there, its installed tables.
struct TableSource {
    std::string path;
    std::string nameInError;
};
TableSource ChooseTable(const CommandLine& line, const std::optional<InstalledTables>& installed);

// Prints what the table checker finds in the table and gives the exit status:
// 0 nothing, 1 warnings only, 2 errors or a table that cannot be read.
int RunTableCheck(const CommandLine& line, const std::optional<InstalledTables>& installed);

} // namespace sorvinta::cli
