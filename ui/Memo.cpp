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

// A block that goes on with the line of the block before it: a long line is
// shown in blocks of at most LongLineChars characters, as Qt shapes and lays
// out a whole block at once, which takes seconds for a line of megabytes, and
// again on every key pressed in it.
constexpr int GoesOnProperty = QTextFormat::UserProperty + 1;

bool goesOn(const QTextBlock& block) {
    return block.blockFormat().boolProperty(GoesOnProperty);
}

// The characters that QTextCursor::insertText starts a new block at.
bool startsBlock(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 ||
           c.unicode() == 0xFDD1;
}

// Drops the separators in front of the blocks that go on with a line from a
// stretch of the document's raw text that starts at the position from.
void dropLineGoingOn(QString& raw, const QTextDocument* document, int from) {
    const int to = from + static_cast<int>(raw.size());
    qsizetype kept = 0, read = 0;
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int separator = block.position() - 1 - from;
        if (separator < 0 || separator >= raw.size() || !goesOn(block))
            continue;
        while (read < separator)
            raw[kept++] = raw[read++];
        ++read;
    }
    if (read == kept)
        return;
    while (read < raw.size())
        raw[kept++] = raw[read++];
    raw.truncate(kept);
}

bool hasLongLine(QStringView text) {
    int lineChars = 0;
    for (const QChar c : text) {
        lineChars = startsBlock(c) ? 0 : lineChars + 1;
        if (lineChars > Memo::LongLineChars)
            return true;
    }
    return false;
}

} // namespace

// Puts a text in at a cursor, a line longer than LongLineChars as blocks that go
// on with it. The text may come in pieces cut between any two characters but
// CR and LF.
class Memo::LineInserter {
public:
    explicit LineInserter(QTextCursor& cursor) : cursor_(cursor) {
        plain_ = cursor.blockFormat();
        plain_.clearProperty(GoesOnProperty);
        goingOn_ = plain_;
        goingOn_.setProperty(GoesOnProperty, true);
    }

    // Tells whether a line was shown in several blocks.
    bool cut() const { return cut_; }

    void insert(const QString& text) {
        // One change for the layout: a text typed into a block lays the whole
        // block out again at once, a change of many blocks only marks them.
        cursor_.beginEditBlock();
        qsizetype inserted = 0;
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar c = text[at];
            if (startsBlock(c)) {
                // A new block would take the format of the one it follows.
                if (lineCut_) {
                    put(text, inserted, at);
                    cursor_.insertBlock(plain_);
                    if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
                        ++at;
                    inserted = at + 1;
                    lineCut_ = false;
                }
                shownChars_ = 0;
                continue;
            }
            if (shownChars_ >= LongLineChars && !c.isLowSurrogate()) {
                put(text, inserted, at);
                cursor_.insertBlock(goingOn_);
                inserted = at;
                shownChars_ = 0;
                lineCut_ = cut_ = true;
            }
            ++shownChars_;
        }
        put(text, inserted, text.size());
        cursor_.endEditBlock();
    }

private:
    void put(const QString& text, qsizetype from, qsizetype to) {
        if (from == 0 && to == text.size())
            cursor_.insertText(text);
        else if (to > from)
            cursor_.insertText(text.sliced(from, to - from));
    }

    QTextCursor& cursor_;
    QTextBlockFormat plain_, goingOn_;
    int shownChars_ = 0; // of the present line in the present block
    bool lineCut_ = false;
    bool cut_ = false;
};

const Text& Memo::text() const {
    // The raw text keeps every character (toPlainText would turn a no-break
    // space into a blank) and holds U+2029 between blocks.
    if (!known_) {
        QString raw = document()->toRawText();
        if (linesCut_)
            dropLineGoingOn(raw, document(), 0);
        known_ = encoding_ == TextEncoding::Utf8 ? encodeUtf8Lines(raw) : Cp1251::encodeLines(raw);
    }
    return *known_;
}

bool Memo::holds(std::string_view text, TextEncoding encoding) const {
    if (encoding != encoding_)
        return false;
    if (encoding_ == TextEncoding::Windows1251 && !linesCut_) {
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
    if (text.size() <= PieceBytes) {
        const QString shown = decoded(text);
        if (!hasLongLine(shown)) {
            setPlainText(shown);
            linesCut_ = false;
            return true;
        }
    }
    insertInPieces(text, progress);
    return true;
}

QString Memo::decoded(std::string_view bytes) const {
    return encoding_ == TextEncoding::Utf8
               ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
               : Cp1251::decode(bytes);
}

namespace {

// Where a piece of a text ends: after the last LF within most bytes; in a
// longer line, between two characters, never between CR and LF.
std::size_t pieceEnd(std::string_view text, std::size_t from, std::size_t most,
                     TextEncoding encoding) {
    const std::size_t limit = std::min(text.size(), from + most);
    if (limit == text.size())
        return limit;
    // Only this piece is searched: a long line's pieces would search it all again.
    const std::size_t lineEnd = text.substr(from, limit - from).rfind('\n');
    if (lineEnd != std::string_view::npos)
        return from + lineEnd + 1;
    auto inside = [&](std::size_t at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        return text[at - 1] == '\r' || (encoding == TextEncoding::Utf8 && (byte & 0xC0) == 0x80);
    };
    std::size_t cut = limit;
    while (cut > from + 1 && inside(cut))
        --cut;
    return cut;
}

} // namespace

// A big text in pieces: the one decoded piece is all that is copied at a time,
// and between pieces the caller can let the window paint.
void Memo::insertInPieces(std::string_view text, const Progress& progress) {
    setPlainText(QString());
    document()->setUndoRedoEnabled(false); // as setPlainText: no undo of the text going in
    QTextCursor end(document());
    LineInserter lines(end);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = pieceEnd(text, at, PieceBytes, encoding_);
        lines.insert(decoded(text.substr(at, next - at)));
        at = next;
        if (progress)
            progress(static_cast<int>(at * 100 / text.size()));
    }
    linesCut_ = lines.cut();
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
    const QTextCursor selection = textCursor();
    QString selected = selection.selectedText();
    if (linesCut_)
        dropLineGoingOn(selected, document(), selection.selectionStart());
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    data->setText(selected);
    return data;
}

void Memo::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText())
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    const int from = cursor.selectionStart();
    cursor.insertText(limited(source->text()));
    breakLinesInserted(from, cursor.position(), false);
    cursor.endEditBlock();
    ensureCursorVisible();
}

// A line break typed or pasted into a long line's block makes a new block of
// that block's format: it is made a line of its own, in the same step of undo.
void Memo::breakLinesInserted(int from, int to, bool joinPreviousStep) {
    if (!linesCut_)
        return;
    QTextBlock block = document()->findBlock(from);
    const QTextBlock last = document()->findBlock(to);
    if (block == last)
        return;
    QTextCursor change(document());
    if (joinPreviousStep)
        change.joinPreviousEditBlock();
    for (block = block.next(); block.isValid() && block.position() <= last.position();
         block = block.next()) {
        if (!goesOn(block))
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.clearProperty(GoesOnProperty);
        change.setPosition(block.position());
        change.setBlockFormat(format);
    }
    if (joinPreviousStep)
        change.endEditBlock();
}

QString Memo::limited(QStringView text) const {
    return encoding_ == TextEncoding::Utf8 ? text.toString() : Cp1251::restrict(text);
}

bool Memo::holdsAll(QStringView text) const {
    return encoding_ == TextEncoding::Utf8 || Cp1251::canHold(text);
}

// A block that goes on with a line has no break before it: Backspace, Delete,
// Left and Right at its edge act on the character beyond, with no step lost.
void Memo::stepOverGoingOn(const QKeyEvent* event) {
    QTextCursor cursor = textCursor();
    const bool selecting = event->matches(QKeySequence::SelectPreviousChar) ||
                           event->matches(QKeySequence::SelectNextChar);
    if (!linesCut_ || (cursor.hasSelection() && !selecting))
        return;
    const bool backspace =
        event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
    const bool back = backspace || event->matches(QKeySequence::MoveToPreviousChar) ||
                      event->matches(QKeySequence::SelectPreviousChar);
    const bool forward = event->matches(QKeySequence::Delete) ||
                         event->matches(QKeySequence::MoveToNextChar) ||
                         event->matches(QKeySequence::SelectNextChar);
    const QTextBlock block = cursor.block();
    const auto mode = selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    if (back && cursor.atBlockStart() && goesOn(block))
        cursor.setPosition(cursor.position() - 1, mode);
    else if (forward && cursor.atBlockEnd() && block.next().isValid() && goesOn(block.next()))
        cursor.setPosition(cursor.position() + 1, mode);
    else
        return;
    setTextCursor(cursor);
}

void Memo::keyPressEvent(QKeyEvent* event) {
    stepOverGoingOn(event);
    const int from = textCursor().selectionStart();
    const int blocks = document()->blockCount();
    if (holdsAll(event->text())) {
        QPlainTextEdit::keyPressEvent(event);
    } else {
        QKeyEvent restricted(event->type(), event->key(), event->modifiers(),
                             limited(event->text()), event->isAutoRepeat(),
                             static_cast<ushort>(event->count()));
        QPlainTextEdit::keyPressEvent(&restricted);
        event->setAccepted(restricted.isAccepted());
    }
    if (document()->blockCount() > blocks)
        breakLinesInserted(from, textCursor().position(), true);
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
