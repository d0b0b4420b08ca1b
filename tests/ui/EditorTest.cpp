// The Windows-1251 boundary of the editors: what goes in comes back byte for byte.
#include "Cp1251.h"
#include "Memo.h"
#include "Text.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace sorvinta;

namespace {

std::string everyByte() {
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

QByteArray bytesOf(const std::string& text) {
    return QByteArray::fromStdString(text);
}

} // namespace

class EditorTest : public QObject {
    Q_OBJECT
private slots:
    void everyByteDecodesAndEncodesBack() {
        const std::string bytes = everyByte();
        const QString decoded = Cp1251::decode(bytes);
        QCOMPARE(decoded.size(), 255);
        QCOMPARE(bytesOf(Cp1251::encode(decoded)), bytesOf(bytes));
        QCOMPARE(decoded.at(0x98 - 1), QChar(0x98));
        QCOMPARE(decoded.at(0xE0 - 1), QChar(0x0430));
    }

    void charactersOutsideWindows1251BecomeQuestionMarks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nominal: Cyrillic and the euro sign")
            << QString::fromUtf8("яЁ€") << QByteArray("\xff\xa8\x88");
        QTest::newRow("robustness: a Chinese character")
            << QString::fromUtf8("a中b") << QByteArray("a?b");
        QTest::newRow("robustness: one character outside the BMP")
            << QString::fromUtf8("a😀b") << QByteArray("a?b");
        QTest::newRow("robustness: NUL") << QString(QChar(0)) << QByteArray("?");
        QTest::newRow("robustness: a lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    }
    void charactersOutsideWindows1251BecomeQuestionMarks() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(bytesOf(Cp1251::encode(text)), bytes);
    }

    void editorGivesBackEveryByteBetweenLineBreaks() {
        // Line breaks in every position, a no-break space, tabs and control bytes included.
        const std::string text = NormalizeEditorText("\r\n" + everyByte() + "\r\n\r\nend\xa0\r\n");
        Memo memo;
        memo.setText(text);
        QCOMPARE(bytesOf(memo.text()), bytesOf(text));
        // One block per line, so the editor shows the lines as the file has them.
        std::size_t breaks = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at + 2))
            ++breaks;
        QCOMPARE(memo.document()->blockCount(), static_cast<int>(breaks) + 1);
    }

    void emptyTextAndFinalBreakStayAsTheyAre_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("nominal: empty") << QByteArray();
        QTest::newRow("nominal: one break") << QByteArray("\r\n");
        QTest::newRow("nominal: text ending in a break") << QByteArray("a\r\nb\r\n");
    }
    void emptyTextAndFinalBreakStayAsTheyAre() {
        QFETCH(QByteArray, text);
        Memo memo;
        memo.setText(text.toStdString());
        QCOMPARE(bytesOf(memo.text()), text);
    }

    void loneBreaksComeBackAsCrLf_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("back");
        QTest::newRow("robustness: lone LF") << QByteArray("a\nb") << QByteArray("a\r\nb");
        QTest::newRow("robustness: lone CR at the end") << QByteArray("a\r") << QByteArray("a\r\n");
        QTest::newRow("robustness: LF CR") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb");
    }
    void loneBreaksComeBackAsCrLf() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, back);
        Memo memo;
        memo.setText(text.toStdString());
        QCOMPARE(bytesOf(memo.text()), back);
    }

    void editsAfterSettingTheTextAreRead() {
        Memo memo;
        memo.setText("abc");
        QCOMPARE(bytesOf(memo.text()), QByteArray("abc"));
        QTest::keyClick(&memo, Qt::Key_End);
        QTest::keyClick(&memo, Qt::Key_Return);
        QTest::keyClicks(&memo, "d");
        QCOMPARE(bytesOf(memo.text()), QByteArray("abc\r\nd"));
    }

    void pastedTextIsLimitedToWindows1251() {
        Memo memo;
        QApplication::clipboard()->setText(QString::fromUtf8("Привет, 世界\n€"));
        memo.paste();
        QCOMPARE(bytesOf(memo.text()), QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2, ??\r\n\x88"));
        QCOMPARE(memo.toPlainText(), QString::fromUtf8("Привет, ??\n€"));
    }

    void typedTextIsLimitedToWindows1251() {
        Memo memo;
        for (const QString& typed : {QString::fromUtf8("ж"), QString::fromUtf8("中")}) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(&memo, &key);
        }
        QCOMPARE(memo.toPlainText(), QString::fromUtf8("ж?"));
    }

    void copyKeepsTheNoBreakSpace() {
        Memo memo;
        memo.setText("a\xa0"
                     "b\r\nc");
        memo.selectAll();
        memo.copy();
        QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("a\u00a0b\nc"));
    }

    // A text bigger than a piece goes in piece by piece; what the editor then
    // holds is read from its document, not from the bytes it was given.
    void bigTextGoesInWholeInPieces_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("shown"); // the document's raw text
        QTest::addColumn<int>("blocks");
        constexpr int Piece = static_cast<int>(Memo::PieceBytes);
        // Lines of 8 bytes: the CR of one line is the last byte of the first
        // piece and its LF the first byte of the second.
        const QByteArray line1251("\xe0\xe1 12\xff\r\n");
        const QString lineShown = QString::fromUtf8("аб 12я\u2029");
        const int lines = Piece / 8 + 1;
        const QByteArray crossing = 'x' + line1251.repeated(lines);
        const QString crossingShown = u'x' + lineShown.repeated(lines);
        QTest::newRow("nominal: Windows-1251, a CR LF across the first piece's end")
            << crossing << int(TextEncoding::Windows1251) << crossingShown << lines + 1;
        const QByteArray lineUtf8("\xd0\xb0\xd0\xb1 12\xd1\x8f\r\n");
        QString utf8Shown = lineShown.repeated(lines);
        QTest::newRow("nominal: UTF-8 lines past two pieces")
            << lineUtf8.repeated(lines) << int(TextEncoding::Utf8) << utf8Shown << lines + 1;
        // A line longer than a piece is not cut: Qt would lay it out again each time.
        QTest::newRow("boundary: one line longer than a piece, then a short one")
            << QByteArray(Piece + 5, '\xe6') + "\r\nz" << int(TextEncoding::Windows1251)
            << QString(Piece + 5, QChar(0x0436)) + QChar(QChar::ParagraphSeparator) + u'z' << 2;
    }
    void bigTextGoesInWholeInPieces() {
        QFETCH(QByteArray, text);
        QFETCH(int, encoding);
        QFETCH(QString, shown);
        QFETCH(int, blocks);
        Memo memo;
        std::vector<int> told;
        memo.setText(text.toStdString(), static_cast<TextEncoding>(encoding),
                     [&](int percent) { told.push_back(percent); });
        QCOMPARE(memo.document()->toRawText(), shown);
        QCOMPARE(memo.document()->blockCount(), blocks);
        QCOMPARE(bytesOf(memo.text()), text);
        QVERIFY(!told.empty());
        QVERIFY(std::is_sorted(told.begin(), told.end()));
        QCOMPARE(told.back(), 100);
        // As with a small text: no undo back to the empty editor, the cursor at the start.
        QVERIFY(!memo.document()->isUndoAvailable());
        QCOMPARE(memo.textCursor().position(), 0);
    }
};

QTEST_MAIN(EditorTest)
#include "EditorTest.moc"
