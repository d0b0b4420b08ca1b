/*
 * Paths stay raw bytes beside the text that shows them, in an item's data role or a field's
 * dynamic properties, so a name that is not UTF-8 survives being shown. Display and escaping share
 * one walk over the parts between slashes, each part judged alone. A field's text can change
 * later, so its signals recompute the mark, and reading the path back first decides whether the
 * stored bytes still belong to the text.
 */
#include "FileNames.h"

#include "Cp1251.h"
#include "Hints.h"

#include <QFont>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QUtf8StringView>

namespace sorvinta {

namespace {

// Kept apart from HintRole (Qt::UserRole + 10), since a marked entry carries both.
constexpr int BytesRole = Qt::UserRole + 20;
constexpr const char* ShownProperty = "shownPath";
constexpr const char* BytesProperty = "pathBytes";
constexpr const char* MarkedProperty = "pathMarked"; // its mark follows its text

// Calls work(part, last) for each part of the path between "/", the empty
// ones before a leading "/" and after a trailing one included.
template <class Work> void ForEachPart(std::string_view path, Work work) {
    // "a//b" gives "a", "" and "b", and an empty path gives one empty last part, so putting a
    // slash after each part but the last restores the path's own slashes.
    for (;;) {
        const std::size_t slash = path.find('/');
        if (slash == std::string_view::npos) {
            work(path, true);
            return;
        }
        work(path.substr(0, slash), false);
        path.remove_prefix(slash + 1);
    }
}

QString ShownPart(std::string_view part) {
    if (IsUtf8(part))
        return QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
    QString shown = Cp1251::decode(part);
    shown.replace(QChar(0x98), QChar::ReplacementCharacter);
    return shown;
}

QString EscapedPart(std::string_view part) {
    if (IsUtf8(part))
        return QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
    QString escaped;
    for (const char c : part) {
        // Where char is signed, 0xE0 would be negative and print as more than two digits.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so that within such a part it cannot be taken for the
        // start of an escape: the bytes 61 5C E0 give a\x5C\xE0.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            escaped += QLatin1Char(c);
        else
            escaped += QString::asprintf("\\x%02X", byte);
    }
    return escaped;
}

template <class Show> QString JoinParts(std::string_view path, Show show) {
    QString joined;
    ForEachPart(path, [&](std::string_view part, bool last) {
        joined += show(part);
        if (!last)
            joined += QLatin1Char('/');
    });
    return joined;
}

QString MarkHint(const std::string& path) {
    return IsUtf8(path) ? QString() : QStringLiteral("Windows-1251: ") + EscapedPath(path);
}

// The field's mark follows its text: only the text given with the bytes is them.
void MarkField(QLineEdit* field) {
    const std::string path = PathIn(field);
    QFont font = field->font();
    font.setItalic(!IsUtf8(path));
    field->setFont(font);
    SetHint(field, MarkHint(path));
}

} // namespace

bool IsUtf8(std::string_view bytes) {
    return QUtf8StringView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8();
}

QString ShownPath(std::string_view path) {
    // A slash byte never occurs inside a multi-byte UTF-8 sequence, so the whole path reads the
    // same as its parts joined.
    if (IsUtf8(path)) // most paths: no part to read otherwise
        return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
    return JoinParts(path, ShownPart);
}

QString EscapedPath(std::string_view path) {
    return JoinParts(path, EscapedPart);
}

void ShowPathOn(QListWidgetItem* item, const std::string& path, const QFont& listFont) {
    item->setText(ShownPath(path));
    item->setData(BytesRole, QByteArray::fromStdString(path));
    if (IsUtf8(path))
        return;
    QFont italic = listFont;
    italic.setItalic(true);
    item->setFont(italic);
    item->setData(HintRole, MarkHint(path));
}

std::string PathOn(const QListWidgetItem* item) {
    return item->data(BytesRole).toByteArray().toStdString();
}

void ShowPathIn(QLineEdit* field, const std::string& path) {
    const QString shown = ShownPath(path);
    // Both properties go in before setText, whose textChanged runs MarkField, which compares the
    // field's text with them.
    field->setProperty(ShownProperty, shown);
    field->setProperty(BytesProperty, QByteArray::fromStdString(path));
    // Connected once per field, or each further path shown would add another pair of handlers.
    if (!field->property(MarkedProperty).toBool()) {
        field->setProperty(MarkedProperty, true);
        QObject::connect(field, &QLineEdit::textChanged, field, [field] { MarkField(field); });
        // What the user types is a path as it reads, even the text shown before.
        QObject::connect(field, &QLineEdit::textEdited, field, [field] {
            field->setProperty(ShownProperty, QVariant());
            field->setProperty(BytesProperty, QVariant());
            MarkField(field);
        });
    }
    field->setText(shown);
    MarkField(field); // also when the text reads as before
}

std::string PathIn(const QLineEdit* field) {
    const QVariant shown = field->property(ShownProperty);
    // An invalid property means that no path was given or that the user has typed since; text set
    // by other code must equal the stored text to stand for the bytes.
    if (shown.isValid() && field->text() == shown.toString())
        return field->property(BytesProperty).toByteArray().toStdString();
    return field->text().toStdString();
}

} // namespace sorvinta
