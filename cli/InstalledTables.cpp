/*
 * Decides whether the running program counts as installed, by finding the shipped table from the
 * executable's folder, and later picks between that table and the user's own.
 */
#include "InstalledTables.h"

#include "ConvTable.h"
#include "DataFolders.h"

#include <filesystem>

namespace sorvinta::cli {

std::optional<InstalledTables> FindInstalledTables(const std::string& executableFolder,
                                                   const std::string& userFolder) {
    const std::string shared = InstalledDataFolder(executableFolder);
    if (shared.empty())
        return std::nullopt;
    const std::string shippedTable = (std::filesystem::path(shared) / TableFileName).string();
    std::error_code ec;
    // With the error code passed, a path that cannot be examined counts as no table instead of
    // throwing.
    if (!std::filesystem::is_regular_file(shippedTable, ec))
        return std::nullopt;
    return InstalledTables{userFolder, shippedTable};
}

std::string ChooseInstalledTable(const InstalledTables& tables) {
    // The user's folder is searched at each call, so a table put there later still wins.
    if (!tables.userFolder.empty()) {
        const std::string own = FindFileIgnoringCase(tables.userFolder, TableFileName);
        if (!own.empty())
            return own;
    }
    return tables.shippedTable;
}

} // namespace sorvinta::cli
