// What sorvinta-convert does with its sorted-out arguments.
#pragma once

#include "CommandLine.h"

#include <string>
#include <vector>

namespace sorvinta::cli {

enum ExitStatus { AllConverted = 0, SomeFileFailed = 1, CannotStart = 2 };

// A message as the command line prints it: a sentence that ends in a full stop.
inline std::string Sentence(const std::string& message) {
    return message.empty() || message.back() == '.' ? message : message + ".";
}

// Loads the table, converts the files (to standard output, or into the output
// folder) and reports failures on standard error. Gives the exit status. An
// installed program reads its installed tables when neither -t nor the current
// directory gives one.
int RunConversion(const CommandLine& line,
                  const std::optional<InstalledTables>& installed = std::nullopt);

// The whole program on its arguments (those after its name): the usage errors,
// --help and --version, then the conversion with the temporary files removed
// when a signal stops it. Gives the exit status.
int RunCommandLine(const std::vector<std::string>& args);

} // namespace sorvinta::cli
