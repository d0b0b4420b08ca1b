// A multi-line plain-text editor that holds an 8-bit Windows-1251 text with
// CR LF line breaks and gives it back byte for byte.
//
//   memo.setText("a\r\nb"); // two lines
//   memo.text();            // "a\r\nb"
//
// The editor keeps one block per line; the text reads the lines joined by CR LF.
// What is typed or pasted is limited to what Windows-1251 holds ("?" for the rest).
#pragma once

#include "Text.h"

#include <QPlainTextEdit>

#include <optional>
#include <string_view>

namespace sorvinta {

class Memo : public QPlainTextEdit {
public:
    explicit Memo(QWidget* parent = nullptr);

    Text text() const;
    // Replaces the whole text; a text equal to the present one changes nothing.
    void setText(std::string_view text);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool holds(std::string_view text) const;

    // The bytes of the present text while the document is unchanged since they
    // were set or read, so that a big text is not encoded again and again.
    mutable std::optional<Text> known_;
};

} // namespace sorvinta
