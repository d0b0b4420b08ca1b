// A multi-line plain-text editor that holds a text with CR LF line breaks, in
// Windows-1251 (8-bit) or in UTF-8, and gives it back byte for byte.
//
//   memo.setText("a\r\nb"); // two lines, Windows-1251
//   memo.text();            // "a\r\nb"
//   memo.setText("\xd0\xb0", TextEncoding::Utf8); // "а", read and given back as UTF-8
//
// The editor keeps one block per line; the text reads the lines joined by CR LF.
// In a Windows-1251 text, what is typed or pasted is limited to what Windows-1251
// holds ("?" for the rest); a UTF-8 text takes every character.
#pragma once

#include "Encoding.h"
#include "Text.h"

#include <QPlainTextEdit>

#include <optional>
#include <string_view>

namespace sorvinta {

class Memo : public QPlainTextEdit {
public:
    explicit Memo(QWidget* parent = nullptr);

    // The text in the editor's encoding.
    Text text() const;
    TextEncoding encoding() const { return encoding_; }
    // Replaces the whole text, read in the encoding given, which is the
    // editor's from now on; the same text in the same encoding changes nothing.
    // A UTF-8 text must be valid UTF-8.
    void setText(std::string_view text, TextEncoding encoding = TextEncoding::Windows1251);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool holds(std::string_view text, TextEncoding encoding) const;
    // What is typed or pasted, as the encoding can hold it.
    QString limited(QStringView text) const;
    bool holdsAll(QStringView text) const;

    TextEncoding encoding_ = TextEncoding::Windows1251;

    // The bytes of the present text while the document is unchanged since they
    // were set or read, so that a big text is not encoded again and again.
    mutable std::optional<Text> known_;
};

} // namespace sorvinta
