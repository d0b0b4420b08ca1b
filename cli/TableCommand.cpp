/*
 * Settles which table a call uses, then for a table check prints the findings on standard output
 * and turns their counts into an exit status. The check goes through the same ChooseTable, and a
 * table that cannot be read is reported on standard error instead.
 */
#include "TableCommand.h"

#include "ConvTable.h"
#include "ConvertCommand.h"
#include "TableCheck.h"

#include <cstdio>

namespace sorvinta::cli {

TableSource ChooseTable(const CommandLine& line, const std::optional<InstalledTables>& installed) {
    if (line.tablePath)
        return {*line.tablePath, *line.tablePath};
    // Installed tables are consulted only when the current directory has no table, so a local one
    // overrides them.
    if (installed && FindFileIgnoringCase(".", TableFileName).empty()) {
        const std::string chosen = ChooseInstalledTable(*installed);
        return {chosen, chosen};
    }
    return {CurrentTableFile(), TableFileName};
}

namespace {

std::string counted(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

} // namespace

int RunTableCheck(const CommandLine& line, const std::optional<InstalledTables>& installed) {
    const TableSource table = ChooseTable(line, installed);
    TableCheck check;
    try {
        check = CheckTableFile(table.path, table.nameInError);
    } catch (const Error& error) {
        std::fprintf(stderr, "%s: %s\n", ProgramName, Sentence(error.detailed()).c_str());
        return CannotStart;
    }
    const char* name = table.nameInError.c_str();
    std::size_t errors = 0, warnings = 0;
    for (const TableFinding& finding : check.findings) {
        // Notes are printed but not counted: a table with notes alone still ends with "no problems
        // found" and status 0.
        if (finding.level == FindingLevel::Note) {
            std::printf("%s: %s\n", name, finding.english.c_str());
            continue;
        }
        const bool error = finding.level == FindingLevel::Error;
        (error ? errors : warnings) += 1;
        if (finding.line == 0)
            std::printf("%s: %s: %s\n", name, error ? "error" : "warning", finding.english.c_str());
        else
            std::printf("%s:%zu: %s: %s\n", name, finding.line, error ? "error" : "warning",
                        finding.english.c_str());
    }
    if (errors + warnings == 0) {
        std::printf("%s: no problems found\n", name);
        return AllConverted;
    }
    std::printf("%s: %s, %s\n", name, counted(errors, "error").c_str(),
                counted(warnings, "warning").c_str());
    // The conversion's statuses are reused for their numbers: 0 errors and 2 warnings print "0
    // errors, 2 warnings" and give 1, while a single error gives 2.
    return errors > 0 ? CannotStart : SomeFileFailed;
}

} // namespace sorvinta::cli
