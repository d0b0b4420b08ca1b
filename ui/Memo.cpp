#include "Memo.h"

#include "Cp1251.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace sorvinta {

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    // The selection that a menu command acts on stays visible without the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
}

Text Memo::text() const {
    // The raw text keeps every character (toPlainText would turn a no-break
    // space into a blank) and holds U+2029 between lines.
    return Cp1251::encodeLines(document()->toRawText());
}

bool Memo::holds(std::string_view text) const {
    // A line break is one document character and two bytes, so the byte count
    // of the present text is known without reading it.
    const QTextDocument* doc = document();
    const auto bytes = static_cast<std::size_t>(doc->characterCount() - 1 + doc->blockCount() - 1);
    return bytes == text.size() && Memo::text() == text;
}

void Memo::setText(std::string_view text) {
    if (holds(text))
        return;
    // Qt splits the lines at every CR LF, so one break stays one block.
    setPlainText(Cp1251::decode(text));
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
