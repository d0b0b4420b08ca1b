/*
 * Extracts local paths from the URLs in drag-and-drop data; null data counts as bringing none.
 */
#include "Drops.h"

#include <QMimeData>
#include <QUrl>

namespace sorvinta {

// A fully encoded path is plain ASCII, so toLatin1() loses nothing, and percent-decoding then
// turns "%CF" into the single byte 0xCF.
std::vector<std::string> DroppedPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        // The path's own bytes: toLocalFile() would lose a name's invalid UTF-8.
        const QByteArray bytes =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!bytes.isEmpty())
            paths.push_back(bytes.toStdString());
    }
    return paths;
}

bool BringsUrls(const QMimeData* data) {
    return data != nullptr && data->hasUrls();
}

} // namespace sorvinta
