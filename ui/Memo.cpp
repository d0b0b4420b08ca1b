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

} // namespace

Text Memo::text() const {
    if (!known_)
        // The raw text keeps every character (toPlainText would turn a no-break
        // space into a blank) and holds U+2029 between lines.
        known_ = Cp1251::encodeLines(document()->toRawText());
    return *known_;
}

bool Memo::holds(std::string_view text) const {
    // A line break is one document character and two bytes, so the byte count
    // of the present text is known without reading it.
    const QTextDocument* doc = document();
    const auto bytes = static_cast<std::size_t>(doc->characterCount() - 1 + doc->blockCount() - 1);
    return bytes == text.size() && Memo::text() == text;
}

void Memo::checkRoomFor(std::size_t bytes) const {
    if (bytes > capacity_)
        throw TextExceedsMemoCapacity();
}

void Memo::setText(std::string_view text) {
    checkRoomFor(text.size());
    if (holds(text))
        return;
    // Qt splits the lines at every CR LF, so one break stays one block.
    setPlainText(Cp1251::decode(text));
    if (comesBackAsSet(text))
        known_ = Text(text);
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
    textCursor().insertText(Cp1251::restrict(source->text()));
    ensureCursorVisible();
}

void Memo::keyPressEvent(QKeyEvent* event) {
    if (Cp1251::canHold(event->text())) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent limited(event->type(), event->key(), event->modifiers(),
                      Cp1251::restrict(event->text()), event->isAutoRepeat(),
                      static_cast<ushort>(event->count()));
    QPlainTextEdit::keyPressEvent(&limited);
    event->setAccepted(limited.isAccepted());
}

void Memo::inputMethodEvent(QInputMethodEvent* event) {
    if (!Cp1251::canHold(event->commitString())) {
        QInputMethodEvent limited(event->preeditString(), event->attributes());
        limited.setCommitString(Cp1251::restrict(event->commitString()), event->replacementStart(),
                                event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&limited);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

} // namespace sorvinta
