// The program's own character tables against independent ones: the Windows-1251
// decoding against iconv's "CP1251", the queue's case folding against Qt's.
#include "CaseFold.h"
#include "Cp1251.h"

#include <QChar>
#include <QTest>

#include <iconv.h>

#include <memory>

using namespace sorvinta;

namespace {

// What iconv makes of one Windows-1251 byte, as UTF-16; empty when it has none.
QString iconvDecoded(iconv_t cd, unsigned char byte) {
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return {};
    return QString::fromUtf8(out, static_cast<qsizetype>(outPtr - out));
}

} // namespace

class CharacterTablesTest : public QObject {
    Q_OBJECT

private slots:
    void everyByteDecodesAsIconvDecodesIt() {
        const iconv_t cd = ::iconv_open("UTF-8", "CP1251");
        QVERIFY2(cd != reinterpret_cast<iconv_t>(-1), "iconv has no CP1251");
        const std::unique_ptr<void, int (*)(iconv_t)> closing(cd, ::iconv_close);
        for (int b = 1; b < 256; ++b) {
            if (b == 0x98)
                continue; // undefined in Windows-1251; the editors keep it as U+0098
            const std::string byte(1, static_cast<char>(b));
            const QString expected = iconvDecoded(cd, static_cast<unsigned char>(b));
            QVERIFY2(!expected.isEmpty(), qPrintable(QString::number(b, 16)));
            QCOMPARE(Cp1251::decode(byte), expected);
            QCOMPARE(Cp1251::encode(expected), byte);
        }
        QCOMPARE(Cp1251::decode("\x98"), QString(QChar(0x98)));
    }

    // Every code point of the ranges the folding covers folds as Qt folds it.
    void caseFoldingAgreesWithQtOverTheRangesItCovers() {
        const std::pair<char32_t, char32_t> ranges[] = {
            {0x0000, 0x017F}, // Basic Latin, Latin-1, Latin Extended-A
            {0x0345, 0x0345}, // combining ypogegrammeni
            {0x0370, 0x03FF}, // Greek
            {0x0400, 0x052F}, // Cyrillic and its supplement
        };
        for (const auto& [first, last] : ranges) {
            for (char32_t c = first; c <= last; ++c) {
                const char32_t qt = QChar::toCaseFolded(c);
                if (FoldCase(c) != qt)
                    QFAIL(qPrintable(QStringLiteral("U+%1 folds to U+%2, Qt gives U+%3")
                                         .arg(uint(c), 4, 16, QLatin1Char('0'))
                                         .arg(uint(FoldCase(c)), 4, 16, QLatin1Char('0'))
                                         .arg(uint(qt), 4, 16, QLatin1Char('0'))));
            }
        }
    }
};

QTEST_MAIN(CharacterTablesTest)
#include "CharacterTablesTest.moc"
