// The open-file limit of a run into a folder: every output on its way holds a
// descriptor, so the number of them is bounded by what the process may open.
#pragma once

#include <cstddef>

namespace sorvinta::cli {

// Raises the soft limit on open files to the hard limit, where allowed, so that
// a run may keep as many outputs on their way as the system lets it.
void RaiseOpenFileLimit();

// How many outputs may be on their way at once: the soft limit on open files
// less the descriptors open now, less a margin for the input, the output being
// written and a folder being flushed; at least 1, at most most.
std::size_t OutputsWithinOpenFileLimit(std::size_t most);

} // namespace sorvinta::cli
