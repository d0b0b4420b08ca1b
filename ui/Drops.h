// Files dropped on the window from a file manager: their paths as the file
// system's bytes, and the folders among them opened for their plain files.
#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace sorvinta {

// The local files and folders a drop brings, in its order; a URL that is no
// local file (a web address, say) is left out. A name that is no UTF-8 keeps
// its bytes, which the file manager sends percent-encoded.
std::vector<std::string> DroppedPaths(const QMimeData* data);

// True when the drop brings URLs at all, local or not.
bool BringsUrls(const QMimeData* data);

} // namespace sorvinta
