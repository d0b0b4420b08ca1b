/*
 * Turns a picture's enum value into the path of an SVG in the Qt resources, and that path into an
 * icon; PictureIcon relies on PictureFile, so both name the same drawing.
 */
#include "Pictures.h"

#include <QString>

namespace sorvinta {

namespace {

// The picture's file in the resources, without its extension.
const char* fileOf(Picture picture) {
    switch (picture) {
    case Picture::Cut:
        return "edit-cut";
    case Picture::Copy:
        return "edit-copy";
    case Picture::Paste:
        return "edit-paste";
    case Picture::Convert:
        return "view-refresh";
    // Both values draw the same file, so changing that drawing changes the button and the
    // directory list together.
    case Picture::Open:
    case Picture::FolderOpen:
        return "document-open";
    case Picture::Save:
        return "document-save";
    case Picture::Clear:
        return "edit-clear";
    case Picture::Help:
        return "help-about";
    case Picture::AppIcon:
        return "sorvinta";
    case Picture::FolderSearch:
        return "folder-search";
    case Picture::GreenRight:
        return "go-next";
    case Picture::YellowLeft:
        return "go-previous";
    case Picture::CheckMark:
        return "dialog-ok";
    case Picture::FolderClosed:
        return "folder-closed";
    case Picture::ConvertBack:
        return "convert-back";
    }
    // Every enumerator returns above, so only a value cast from outside the enumeration gets here.
    return "help-about";
}

} // namespace

QString PictureFile(Picture picture) {
    if (picture == Picture::AppIcon)
        return QStringLiteral(":/pictures/sorvinta.svg");
    // Picture::Cut, for example, gives :/pictures/edit-cut.svg.
    return QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(fileOf(picture)));
}

QIcon PictureIcon(Picture picture) {
    return QIcon(PictureFile(picture));
}

} // namespace sorvinta
