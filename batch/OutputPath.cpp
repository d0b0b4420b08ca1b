/*
 * Joins the output folder and a queued file's name into one path.
 */
#include "OutputPath.h"

#include "TextFile.h"

namespace sorvinta {

std::string OutputPathFor(const std::string& folder, const std::string& queuedPath) {
    return folder + "/" + ExtractFileName(queuedPath);
}

} // namespace sorvinta
