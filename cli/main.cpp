// sorvinta-convert: the conversion of the window's batch run, from the command line.
#include "CommandLine.h"
#include "ConvertCommand.h"
#include "DataFolders.h"
#include "InstalledTables.h"
#include "TempFileCleanup.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

using namespace sorvinta::cli;

int main(int argc, char** argv) {
    // A file-size limit then fails the write with "Stream write error" instead
    // of ending the program with a half-written file.
    std::signal(SIGXFSZ, SIG_IGN);
    CommandLine line;
    try {
        line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "%s: %s\n%s\n", ProgramName, error.what(), UsageLine);
        return CannotStart;
    }
    const auto installed =
        FindInstalledTables(sorvinta::ExecutableFolder(), sorvinta::UserTableFolder());
    if (line.help) {
        std::fputs(HelpText(installed).c_str(), stdout);
        return AllConverted;
    }
    if (line.version) {
        std::puts(VersionText);
        return AllConverted;
    }
    InstallTempFileCleanup();
    return RunConversion(line, installed);
}
