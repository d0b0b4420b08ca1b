#include "Memo.h"

#include "Cp1251.h"
#include "Error.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace sorvinta {

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    connect(document(), &QTextDocument::contentsChange, this, [this] { known_.reset(); });
    // The selection that a menu command acts on stays visible without the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
}

namespace {

// True when the editor gives the text back exactly as set: every line break a
// CR LF pair and no NUL (the document splits lines at lone CR and LF as well).
bool comesBackAsSet(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        return false;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        if (at == 0 || text[at - 1] != '\r')
            return false;
    for (std::size_t at = text.find('\r'); at != std::string_view::npos;
         at = text.find('\r', at + 1))
        if (at + 1 == text.size() || text[at + 1] != '\n')
            return false;
    return true;
}

// A UTF-8 text's lines, joined by CR LF.
Text encodeUtf8Lines(QStringView text) {
    QString lines = text.toString();
    lines.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return lines.toUtf8().toStdString();
}

} // namespace

const Text& Memo::text() const {
    // The raw text keeps every character (toPlainText would turn a no-break
    // space into a blank) and holds U+2029 between lines.
    if (!known_)
        known_ = encoding_ == TextEncoding::Utf8 ? encodeUtf8Lines(document()->toRawText())
                                                 : Cp1251::encodeLines(document()->toRawText());
    return *known_;
}

bool Memo::holds(std::string_view text, TextEncoding encoding) const {
    if (encoding != encoding_)
        return false;
    if (encoding_ == TextEncoding::Windows1251) {
        // A line break is one document character and two bytes, so the byte
        // count of the present text is known without reading it.
        const QTextDocument* doc = document();
        const auto bytes =
            static_cast<std::size_t>(doc->characterCount() - 1 + doc->blockCount() - 1);
        if (bytes != text.size())
            return false;
    }
    return Memo::text() == text;
}

void Memo::checkRoomFor(std::size_t bytes) const {
    if (bytes > capacity_)
        throw TextExceedsMemoCapacity();
}

void Memo::setText(std::string_view text, TextEncoding encoding, const Progress& progress) {
    if (!assign(text, encoding, progress))
        return;
    if (comesBackAsSet(text))
        known_ = Text(text);
}

void Memo::setText(Text&& text, TextEncoding encoding, const Progress& progress) {
    if (!assign(text, encoding, progress))
        return;
    if (comesBackAsSet(text))
        known_ = std::move(text); // the bytes themselves: no second copy of a big text
}

bool Memo::assign(std::string_view text, TextEncoding encoding, const Progress& progress) {
    checkRoomFor(text.size());
    if (holds(text, encoding))
        return false;
    encoding_ = encoding;
    setExtraSelections({});
    // Qt splits the lines at every CR LF, so one break stays one block.
    if (text.size() <= PieceBytes)
        setPlainText(decoded(text));
    else
        insertInPieces(text, progress);
    return true;
}

QString Memo::decoded(std::string_view bytes) const {
    return encoding_ == TextEncoding::Utf8
               ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
               : Cp1251::decode(bytes);
}

namespace {

// Where a piece of a text ends: after the last line break within most bytes,
// or after the first one past them. A line is never cut, as Qt lays out a whole
// line again each time it grows.
std::size_t pieceEnd(std::string_view text, std::size_t from, std::size_t most) {
    const std::size_t limit = std::min(text.size(), from + most);
    if (limit == text.size())
        return limit;
    const std::size_t lineEnd = text.rfind('\n', limit - 1);
    if (lineEnd != std::string_view::npos && lineEnd >= from)
        return lineEnd + 1;
    const std::size_t nextEnd = text.find('\n', limit);
    return nextEnd == std::string_view::npos ? text.size() : nextEnd + 1;
}

} // namespace

// A big text in pieces: the one decoded piece is all that is copied at a time,
// and between pieces the caller can let the window paint.
void Memo::insertInPieces(std::string_view text, const Progress& progress) {
    setPlainText(QString());
    document()->setUndoRedoEnabled(false); // as setPlainText: no undo of the text going in
    QTextCursor end(document());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = pieceEnd(text, at, PieceBytes);
        end.movePosition(QTextCursor::End);
        end.insertText(decoded(text.substr(at, next - at)));
        at = next;
        if (progress)
            progress(static_cast<int>(at * 100 / text.size()));
    }
    document()->setUndoRedoEnabled(true);
    setTextCursor(QTextCursor(document()));
}
void Memo::markBeyondAscii(std::size_t most) {
    QList<QTextEdit::ExtraSelection> marks;
    auto mark = [&](int from, int length) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(from);
        selection.cursor.setPosition(from + length, QTextCursor::KeepAnchor);
        selection.format.setBackground(MarkColour);
        marks.push_back(selection);
    };
    // Line by line, so that a big text is not copied whole for the look.
    for (QTextBlock block = document()->firstBlock();
         block.isValid() && static_cast<std::size_t>(marks.size()) < most; block = block.next()) {
        const QString line = block.text();
        for (qsizetype at = 0; at < line.size() && static_cast<std::size_t>(marks.size()) < most;) {
            const qsizetype length = line[at].isHighSurrogate() && at + 1 < line.size() ? 2 : 1;
            if (line[at].unicode() >= 0x80)
                mark(block.position() + static_cast<int>(at), static_cast<int>(length));
            at += length;
        }
    }
    setExtraSelections(marks);
}

QMimeData* Memo::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    QString selected = textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    data->setText(selected);
    return data;
}

void Memo::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText())
        return;
    textCursor().insertText(limited(source->text()));
    ensureCursorVisible();
}

QString Memo::limited(QStringView text) const {
    return encoding_ == TextEncoding::Utf8 ? text.toString() : Cp1251::restrict(text);
}

bool Memo::holdsAll(QStringView text) const {
    return encoding_ == TextEncoding::Utf8 || Cp1251::canHold(text);
}

void Memo::keyPressEvent(QKeyEvent* event) {
    if (holdsAll(event->text())) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent restricted(event->type(), event->key(), event->modifiers(), limited(event->text()),
                         event->isAutoRepeat(), static_cast<ushort>(event->count()));
    QPlainTextEdit::keyPressEvent(&restricted);
    event->setAccepted(restricted.isAccepted());
}

void Memo::inputMethodEvent(QInputMethodEvent* event) {
    if (!holdsAll(event->commitString())) {
        QInputMethodEvent restricted(event->preeditString(), event->attributes());
        restricted.setCommitString(limited(event->commitString()), event->replacementStart(),
                                   event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&restricted);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

} // namespace sorvinta
