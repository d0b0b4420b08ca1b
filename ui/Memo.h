// A multi-line plain-text editor that holds a text with CR LF line breaks, in
// Windows-1251 (8-bit) or in UTF-8, and gives it back byte for byte.
//
//   memo.setText("a\r\nb"); // two lines, Windows-1251
//   memo.text();            // "a\r\nb"
//   memo.setText("\xd0\xb0", TextEncoding::Utf8); // "а", read and given back as UTF-8
//
// The editor keeps one block per line, a line longer than LongLineChars in
// several blocks; the text reads the lines joined by CR LF.
// In a Windows-1251 text, what is typed or pasted is limited to what Windows-1251
// holds ("?" for the rest); a UTF-8 text takes every character.
#pragma once

#include "Encoding.h"
#include "Text.h"

#include <QColor>
#include <QPlainTextEdit>

#include <cstddef>
#include <functional>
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

    // The text in the editor's encoding.
    const Text& text() const;
    TextEncoding encoding() const { return encoding_; }
    // Replaces the whole text, read in the encoding given, which is the
    // editor's from now on; the same text in the same encoding changes nothing.
    // A UTF-8 text must be valid UTF-8. Throws "Text exceeds memo capacity",
    // changing nothing, for a text longer than the capacity. A big text goes in
    // piece by piece, progress told the share done after each.
    using Progress = std::function<void(int percent)>;
    void setText(std::string_view text, TextEncoding encoding = TextEncoding::Windows1251,
                 const Progress& progress = {});

    // The same, keeping the given bytes themselves (no copy of a big text).
    void setText(Text&& text, TextEncoding encoding, const Progress& progress);

    // A text longer than this goes in piece by piece, each at most this long.
    static constexpr std::size_t PieceBytes = std::size_t{1} << 20;
    // A longer line is shown in blocks of this many characters, so that it is
    // laid out as quickly as the lines of a text.
    static constexpr int LongLineChars = 4096;

    std::size_t capacity() const { return capacity_; }
    // Another capacity than Capacity; tests set a small one.
    void setCapacity(std::size_t bytes) { capacity_ = bytes; }
    // Throws "Text exceeds memo capacity" unless a text of that many bytes fits,
    // so that a caller can refuse a text before it builds it.
    void checkRoomFor(std::size_t bytes) const;

    // Marks the characters beyond ASCII, the first most of them, with a
    // background colour: in a conversion's result, those the table did not list.
    // A new text takes the marks away.
    void markBeyondAscii(std::size_t most);
    static inline const QColor MarkColour{255, 196, 110};

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool holds(std::string_view text, TextEncoding encoding) const;
    // Puts the text in, unless it is there already; tells which.
    bool assign(std::string_view text, TextEncoding encoding, const Progress& progress);
    QString decoded(std::string_view bytes) const;
    void insertInPieces(std::string_view text, const Progress& progress);
    class LineInserter;
    void breakLinesInserted(int from, int to, bool joinPreviousStep);
    void stepOverGoingOn(const QKeyEvent* event);
    // What is typed or pasted, as the encoding can hold it.
    QString limited(QStringView text) const;
    bool holdsAll(QStringView text) const;

    TextEncoding encoding_ = TextEncoding::Windows1251;

    // The bytes of the present text while the document is unchanged since they
    // were set or read, so that a big text is not encoded again and again.
    mutable std::optional<Text> known_;
    std::size_t capacity_ = Capacity;
    // Some line of the text set is shown in several blocks (undo may bring
    // such blocks back until another text is set).
    bool linesCut_ = false;
};

} // namespace sorvinta
