// The pictures of the main window: the image list of eight and the
// few pictures of single buttons. Each comes from the desktop's icon theme when
// it has one of that name, otherwise from our own resources.
#pragma once

#include <QIcon>

namespace sorvinta {

enum class Picture {
    // The image list of eight:
    Cut,     // scissors
    Copy,    // two sheets of paper
    Paste,   // a clipboard with a sheet
    Convert, // two yellow arrows forming a circle
    Open,    // an opening folder
    Save,    // a floppy disk
    Clear,   // a red cross
    Help,    // a question mark
    // Outside the image list:
    AppIcon,      // two green arrows forming a circle
    FolderSearch, // a folder with a magnifying glass
    GreenRight,   // a green triangle pointing right
    YellowLeft,   // a yellow triangle pointing left
    CheckMark,    // a green check mark
};

QIcon PictureIcon(Picture picture);

} // namespace sorvinta
