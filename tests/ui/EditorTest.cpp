// The Windows-1251 boundary of the editors: what goes in comes back byte for byte.
#include "Cp1251.h"
#include "Memo.h"
#include "Text.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <QTextBlock>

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
    // (Lines of at most LongLineChars, so one block each.)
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

    // A line longer than LongLineChars is shown in blocks of that many
    // characters and read back whole, wherever a piece of a big text ends.
    void longLineIsShownInBlocksAndReadWhole_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("blocks");
        constexpr int Piece = static_cast<int>(Memo::PieceBytes);
        QTest::newRow("nominal: a line of three blocks and a bit, then two short ones")
            << QByteArray(3 * 4096 + 10, '\xe6') + "\r\nab\r\ncd" << int(TextEncoding::Windows1251)
            << 4 + 2;
        QTest::newRow("boundary: exactly one block's characters")
            << QByteArray(4096, 'a') + "\r\n"
            << int(TextEncoding::Windows1251) << 2;
        QTest::newRow("boundary: one character more")
            << QByteArray(4097, 'a') << int(TextEncoding::Windows1251) << 2;
        // 1 MiB + 5 characters: 256 full blocks, one of 5, and the line "z".
        QTest::newRow("nominal: a line longer than a piece")
            << QByteArray(Piece + 5, '\xe6') + "\r\nz" << int(TextEncoding::Windows1251) << 258;
        // The first piece would end between the two bytes of a letter.
        QTest::newRow("robustness: UTF-8 letters across a piece's end")
            << 'x' + QByteArray("\xd0\xb6").repeated(Piece / 2) << int(TextEncoding::Utf8)
            << (Piece / 2 + 1 + 4095) / 4096;
        // The first piece would end between the CR and the LF of the line's break.
        QTest::newRow("robustness: the long line's CR LF across a piece's end")
            << QByteArray(Piece - 1, 'a') + "\r\nz" << int(TextEncoding::Windows1251) << 256 + 1;
        // The pair of one character outside the BMP stays in one block.
        QTest::newRow("robustness: a surrogate pair at a block's end")
            << QByteArray(4095, 'a') + "\xf0\x9f\x98\x80" + QByteArray(4095, 'b')
            << int(TextEncoding::Utf8) << 2;
        QTest::newRow("robustness: lone CRs after a long line")
            << QByteArray(5000, 'a') + "\r\r" << int(TextEncoding::Windows1251) << 2 + 2;
    }
    void longLineIsShownInBlocksAndReadWhole() {
        QFETCH(QByteArray, text);
        QFETCH(int, encoding);
        QFETCH(int, blocks);
        Memo memo;
        memo.setText(text.toStdString(), static_cast<TextEncoding>(encoding));
        QCOMPARE(memo.document()->blockCount(), blocks);
        for (QTextBlock block = memo.document()->firstBlock(); block.isValid();
             block = block.next()) {
            // At most a block's characters, one more for a pair kept whole.
            const QString shown = block.text();
            QVERIFY2(shown.size() <= 4097 && (shown.isEmpty() || !shown.back().isHighSurrogate()),
                     qPrintable(QString::number(block.blockNumber())));
        }
        QByteArray back = text; // every break a CR LF
        back.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
        if (back == text) {
            // The same text again changes nothing, not even where the cursor is.
            QTextCursor cursor(memo.document());
            cursor.setPosition(3);
            memo.setTextCursor(cursor);
            memo.setText(text.toStdString(), static_cast<TextEncoding>(encoding));
            QCOMPARE(memo.textCursor().position(), 3);
        }
        // A character typed at the end makes the editor read its document.
        QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&memo, "q");
        QCOMPARE(bytesOf(memo.text()), back + "q");
    }

    // Editing a long line shown in blocks edits the line as one: the block
    // edges are no characters of the text. The line of 10,000 characters is
    // three blocks: the positions 0..4096, 4097..8193 and 8194 on; the
    // character i stands at i in the first block and at i + 1 in the second.
    void longLineEditsAsOneLine_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("to"); // the selection's other end, or -1
        QTest::addColumn<QByteArray>("result");
        const QByteArray line = QByteArray("0123456789").repeated(1000);
        auto with = [&](int from, int removed, const QByteArray& put) {
            return QByteArray(line).replace(from, removed, put);
        };
        QTest::newRow("nominal: a letter typed at a block's start")
            << "type" << 4097 << -1 << with(4096, 0, "X");
        QTest::newRow("nominal: Enter inside the second block")
            << "enter" << 5001 << -1 << with(5000, 0, "\r\n");
        QTest::newRow("nominal: Enter at a block's start")
            << "enter" << 4097 << -1 << with(4096, 0, "\r\n");
        QTest::newRow("nominal: Enter undone") << "enter undo" << 5001 << -1 << line;
        QTest::newRow("nominal: Enter undone and redone")
            << "enter undo redo" << 5001 << -1 << with(5000, 0, "\r\n");
        QTest::newRow("nominal: lines pasted inside the second block")
            << "paste" << 5001 << -1 << with(5000, 0, "P\r\nQ\r\nR");
        QTest::newRow("nominal: Backspace at a block's start takes the character before")
            << "backspace" << 4097 << -1 << with(4095, 1, "");
        QTest::newRow("nominal: Delete at a block's end takes the character after")
            << "delete" << 4096 << -1 << with(4096, 1, "");
        QTest::newRow("nominal: a selection across two edges deleted")
            << "delete" << 4000 << 8302 << with(4000, 4300, "");
        QTest::newRow("nominal: deleted across an edge and undone")
            << "delete undo" << 4000 << 4201 << line;
        QTest::newRow("nominal: Right over an edge, then a letter")
            << "right type" << 4096 << -1 << with(4097, 0, "X");
        QTest::newRow("nominal: Left over an edge, then a letter")
            << "left type" << 4097 << -1 << with(4095, 0, "X");
        QTest::newRow("nominal: Shift+Right over an edge selects one character, typed over")
            << "shift-right type" << 4096 << -1 << with(4096, 1, "X");
    }
    void longLineEditsAsOneLine() {
        QFETCH(QString, action);
        QFETCH(int, at);
        QFETCH(int, to);
        QFETCH(QByteArray, result);
        Memo memo;
        memo.setText(QByteArray("0123456789").repeated(1000).toStdString());
        QCOMPARE(memo.document()->blockCount(), 3);
        QTextCursor cursor(memo.document());
        cursor.setPosition(at);
        if (to >= 0)
            cursor.setPosition(to, QTextCursor::KeepAnchor);
        memo.setTextCursor(cursor);
        for (const QString& step : action.split(u' ')) {
            if (step == "type")
                QTest::keyClicks(&memo, "X");
            else if (step == "enter")
                QTest::keyClick(&memo, Qt::Key_Return);
            else if (step == "undo")
                memo.undo();
            else if (step == "redo")
                memo.redo();
            else if (step == "paste") {
                QApplication::clipboard()->setText("P\nQ\nR");
                memo.paste();
            } else if (step == "backspace")
                QTest::keyClick(&memo, Qt::Key_Backspace);
            else if (step == "delete")
                QTest::keyClick(&memo, Qt::Key_Delete);
            else if (step == "right")
                QTest::keyClick(&memo, Qt::Key_Right);
            else if (step == "left")
                QTest::keyClick(&memo, Qt::Key_Left);
            else if (step == "shift-right")
                QTest::keyClick(&memo, Qt::Key_Right, Qt::ShiftModifier);
            else
                QFAIL(qPrintable("unknown step " + step));
        }
        QCOMPARE(bytesOf(memo.text()), result);
    }

    void copyOfALongLineHasNoBreaksAtTheBlockEdges() {
        const QByteArray line = QByteArray("0123456789").repeated(1000);
        Memo memo;
        memo.setText(line.toStdString() + "\r\nab");
        QTextCursor cursor(memo.document());
        cursor.setPosition(4090);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        memo.setTextCursor(cursor);
        memo.copy();
        QCOMPARE(QApplication::clipboard()->text(), QString::fromLatin1(line.mid(4090) + "\nab"));
        memo.cut();
        QCOMPARE(bytesOf(memo.text()), line.left(4090));
    }
};

QTEST_MAIN(EditorTest)
#include "EditorTest.moc"
