#include "Pictures.h"

#include <QString>

namespace sorvinta {

namespace {

struct PictureSource {
    const char* themeName;
    const char* fallback; // in our resources
};

PictureSource sourceOf(Picture picture) {
    switch (picture) {
    case Picture::Cut:
        return {"edit-cut", "edit-cut"};
    case Picture::Copy:
        return {"edit-copy", "edit-copy"};
    case Picture::Paste:
        return {"edit-paste", "edit-paste"};
    case Picture::Convert:
        return {"view-refresh", "view-refresh"};
    case Picture::Open:
        return {"document-open", "document-open"};
    case Picture::Save:
        return {"document-save", "document-save"};
    case Picture::Clear:
        return {"edit-clear", "edit-clear"};
    case Picture::Help:
        return {"help-about", "help-about"};
    case Picture::AppIcon:
        return {nullptr, "sorvinta"};
    case Picture::FolderSearch:
        return {"folder-saved-search", "folder-search"};
    case Picture::GreenRight:
        return {nullptr, "go-next"};
    case Picture::YellowLeft:
        return {nullptr, "go-previous"};
    case Picture::CheckMark:
        return {nullptr, "dialog-ok"};
    }
    return {nullptr, "help-about"};
}

} // namespace

QIcon PictureIcon(Picture picture) {
    const PictureSource source = sourceOf(picture);
    // The application's icon is the scalable drawing the desktop gets too.
    const QLatin1String kind(picture == Picture::AppIcon ? "svg" : "png");
    const QIcon own(QStringLiteral(":/pictures/%1.%2").arg(QLatin1String(source.fallback), kind));
    if (source.themeName == nullptr)
        return own;
    return QIcon::fromTheme(QLatin1String(source.themeName), own);
}

} // namespace sorvinta
