// Where a batch run writes the conversion of a queued file.
#pragma once

#include <string>

namespace sorvinta {

// The folder text exactly as it stands, one "/" and the name part of the queued
// path: "/out" and "/in/a.wml" give "/out/a.wml"; a folder text that already
// ends in "/" gives a doubled one, which the file system takes as one.
std::string OutputPathFor(const std::string& folder, const std::string& queuedPath);

} // namespace sorvinta
