// sorvinta-convert: the conversion of the window's batch run, from the command line.
#include "ConvertCommand.h"

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // A file-size limit then fails the write with "Stream write error" instead
    // of ending the program with a half-written file.
    std::signal(SIGXFSZ, SIG_IGN);
    return sorvinta::cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
