// The pictures of the main window: the image list of eight, by index, and the
// few pictures of single buttons. Each comes from the desktop's icon theme when
// it has one of that name, otherwise from our own resources.
#pragma once

#include <QIcon>

namespace sorvinta {

enum class Picture {
    Cut = 0,     // scissors
    Copy = 1,    // two sheets of paper
    Paste = 2,   // a clipboard with a sheet
    Convert = 3, // two yellow arrows forming a circle
    Open = 4,    // an opening folder
    Save = 5,    // a floppy disk
    Clear = 6,   // a red cross
    Help = 7,    // a question mark
    // Outside the image list:
    AppIcon,      // two green arrows forming a circle
    FolderSearch, // a folder with a magnifying glass
    GreenRight,   // a green triangle pointing right
    YellowLeft,   // a yellow triangle pointing left
    CheckMark,    // a green check mark
};

QIcon PictureIcon(Picture picture);

// The image list by its index 0..7.
inline QIcon ImageList(int index) {
    return PictureIcon(static_cast<Picture>(index));
}

} // namespace sorvinta
