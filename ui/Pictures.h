// The pictures of the windows: the image list of eight, the pictures of single
// buttons and the folders of the directory list. They are the program's own,
// drawn as scalable pictures in its resources, so they look the same under every
// icon theme and stay sharp at any size the screen asks for.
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
    FolderOpen,   // the directory list's path from the root: an opening folder
    FolderClosed, // the directory list's subfolders: a closed folder
    ConvertBack,  // two blue arrows forming a circle the other way round
};

QIcon PictureIcon(Picture picture);

// The resource the picture is drawn from.
QString PictureFile(Picture picture);

} // namespace sorvinta
