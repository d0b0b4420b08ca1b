// The Windows-1251 boundary of the editors: what goes in comes back byte for byte.
#include "Cp1251.h"
#include "Memo.h"
#include "Text.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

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
};

QTEST_MAIN(EditorTest)
#include "EditorTest.moc"
