// File names as the file system holds them, bytes, and as a person sees them.
// Names made on Linux are UTF-8; names unpacked from old Windows archives are
// often Windows-1251 bytes, which no Unicode string can carry, so the window
// keeps every name's bytes and only shows a reading of them:
//
//   ShownPath("/texts/\xe0\xe1.wml")    // "/texts/аб.wml"
//   EscapedPath("/texts/\xe0\xe1.wml")  // "/texts/\xE0\xE1.wml"
//   ShowPathOn(item, bytes, list->font());
#pragma once

#include <QString>

#include <string>
#include <string_view>

class QFont;
class QLineEdit;
class QListWidgetItem;

namespace sorvinta {

// True when the bytes are valid UTF-8 (shortest forms, no surrogates). A path
// is, exactly when each of its parts between "/" is.
bool IsUtf8(std::string_view bytes);

// The path as the lists show it, part by part between "/": a part in valid
// UTF-8 as it is, any other part read as Windows-1251, where such names come
// from; the byte 0x98, which Windows-1251 leaves undefined, shows as U+FFFD.
QString ShownPath(std::string_view path);

// The path with each part that is not UTF-8 written as its bytes, "\xE0" for
// every byte outside printable ASCII and for "\" itself; UTF-8 parts as they are.
QString EscapedPath(std::string_view path);

// Puts a name or a path on a list entry: its text as ShownPath gives, its bytes
// kept with it (PathOn gives them back). A path with a part that is not UTF-8
// is marked: the entry in italics of listFont, and the hint (HintRole)
// "Windows-1251: " and its bytes as EscapedPath writes them.
void ShowPathOn(QListWidgetItem* item, const std::string& path, const QFont& listFont);
std::string PathOn(const QListWidgetItem* item);

// A text field showing a path, with the path's bytes kept behind its text:
//
//   ShowPathIn(Folder, "/texts/\xe0\xe1/Ready"); // reads "/texts/аб/Ready", in italics
//   PathIn(Folder);                              // "/texts/\xe0\xe1/Ready"
//
// While the field reads the text it was given here, and the user has not typed
// in it since, PathIn gives those bytes; any other text is a path as it reads,
// in UTF-8. A path that is not UTF-8 is marked as in the lists while the field
// shows it.
void ShowPathIn(QLineEdit* field, const std::string& path);
std::string PathIn(const QLineEdit* field);

} // namespace sorvinta
