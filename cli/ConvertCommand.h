// What sorvinta-convert does with its sorted-out arguments.
#pragma once

#include "CommandLine.h"

namespace sorvinta::cli {

enum ExitStatus { AllConverted = 0, SomeFileFailed = 1, CannotStart = 2 };

// Loads the table, converts the files (to standard output, or into the output
// folder) and reports failures on standard error. Gives the exit status. An
// installed program reads its installed tables when neither -t nor the current
// directory gives one.
int RunConversion(const CommandLine& line,
                  const std::optional<InstalledTables>& installed = std::nullopt);

} // namespace sorvinta::cli
