// The files one call of sorvinta-convert converts, in order, and where each
// conversion goes.
#pragma once

#include "CommandLine.h"

#include <string>
#include <vector>

namespace sorvinta::cli {

struct Job {
    std::string input;  // as given, or found in a walked folder; "-" is standard input
    std::string output; // the file it is written to under -o DIR; empty without -o
};

// Each FILE in turn; with -r, a FILE that is a folder stands for its plain
// files, walked in the order of their paths, hidden files and folders left out,
// each written to its place in the same tree under DIR ("site/a/b.wml" to
// "DIR/a/b.wml"). Without -o, the one FILE (none: standard input).
// Throws "<input> and <input> would both be written to <output>" when two
// outputs would be one file: the same path, or existing names of one file.
std::vector<Job> PlanJobs(const CommandLine& line);

} // namespace sorvinta::cli
