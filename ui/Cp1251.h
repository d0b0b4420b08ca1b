// The one place where 8-bit Windows-1251 texts meet Qt's Unicode strings: the
// editors decode what they are given and encode what they hold.
//
//   QString shown = Cp1251::decode("\xcf\xf0\xe8\xe2\xe5\xf2"); // "Привет"
//   Text back = Cp1251::encode(shown);                         // the same bytes
//
// Every byte 0x01..0xFF has a character of its own, so decode followed by encode
// gives the bytes back exactly. Windows-1251 leaves 0x98 undefined; it stands for
// U+0098 here, a code point no other byte uses. A character Windows-1251 cannot
// hold encodes as "?" (a surrogate pair, one character, as one "?"); NUL does too.
#pragma once

#include "Text.h"

#include <QString>

#include <string_view>

namespace sorvinta::Cp1251 {

QString decode(std::string_view bytes);
Text encode(QStringView text);

// The same, with every U+2029 (the paragraph separator an editor's document
// holds between lines) written as CR LF.
Text encodeLines(QStringView text);

// True when every character of text has a byte of its own.
bool canHold(QStringView text);

// The text as it comes back from Windows-1251: what it cannot hold made "?".
QString restrict(QStringView text);

} // namespace sorvinta::Cp1251
