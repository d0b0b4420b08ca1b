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

#include <cstddef>
#include <optional>
#include <string_view>

namespace sorvinta {

class Memo : public QPlainTextEdit {
public:
    // The most bytes of text an editor takes. Qt's document costs 3 to 6 bytes
    // of memory per byte of Russian prose but 56 per byte of blank lines, and
    // two full editors of those and a conversion peak at 114 bytes per byte of
    // one editor's text: 12 GB at this capacity, half of a machine of 24 GB
    // (measured with bench/ui/bench_memo_memory).
    static constexpr std::size_t Capacity = std::size_t{100} << 20;

    explicit Memo(QWidget* parent = nullptr);

    Text text() const;
    // Replaces the whole text; a text equal to the present one changes nothing.
    // Throws "Text exceeds memo capacity", changing nothing, for a text longer
    // than the capacity.
    void setText(std::string_view text);

    std::size_t capacity() const { return capacity_; }
    // Another capacity than Capacity; tests set a small one.
    void setCapacity(std::size_t bytes) { capacity_ = bytes; }
    // Throws "Text exceeds memo capacity" unless a text of that many bytes fits,
    // so that a caller can refuse a text before it builds it.
    void checkRoomFor(std::size_t bytes) const;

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
    std::size_t capacity_ = Capacity;
};

} // namespace sorvinta
