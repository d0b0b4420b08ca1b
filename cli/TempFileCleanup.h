// Removes the outputs' temporary files when the program is stopped by a signal.
//
// Every output is written into a new file beside its target first: one without
// a name where the file system offers that, which vanishes with the program by
// itself, else a hidden file. Stopped with Ctrl-C (SIGINT), SIGTERM or SIGHUP,
// the program removes the hidden files that exist at that moment, leaving the
// outputs already in place alone, and then dies of the signal as it would have
// without the cleanup.
#pragma once

namespace sorvinta::cli {

// Keeps the temporary files of every SafeFileWriter made from now on and sets the
// handlers; a signal that was ignored when the program started stays ignored.
void InstallTempFileCleanup();

} // namespace sorvinta::cli
