/*
 * Tests the fixed-point money type, the day-number date type and the GUID text helpers with Qt
 * Test. Each private slot is one test function. fromString is data-driven: Qt runs it once for
 * each row that fromString_data adds, and QFETCH reads the columns by the names given to
 * addColumn. Raw() exposes the stored integer, and the rows show that this integer is the amount
 * times 10000.
 */
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Guid.h"

#include <QtTest>

using rtl::Currency;

class TestCurrency : public QObject {
    Q_OBJECT
private slots:
    void fromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("raw");
        // Raw keeps four implied decimals, so "7" becomes 7 × 10000 = 70000.
        QTest::newRow("whole") << "7" << qint64(70000);
        QTest::newRow("four decimals") << "-12.3456" << qint64(-123456);
        // A tie at the fifth decimal goes to the even neighbour: 0.5 raw rounds to 0, 1.5 raw to 2
        // and -2.5 raw to -2. Anything above a tie rounds up, so 0.51 raw becomes 1.
        QTest::newRow("half to even down") << "0.00005" << qint64(0);
        QTest::newRow("half to even up") << "0.00015" << qint64(2);
        QTest::newRow("above half") << "0.000051" << qint64(1);
        QTest::newRow("negative half") << "-0.00025" << qint64(-2);
        QTest::newRow("exponent") << "1.5e3" << qint64(15000000);
        // This row is exactly the largest qint64. One more unit in the fourth decimal, as in
        // badTextRaisesConvertError, must raise instead of wrapping.
        QTest::newRow("largest") << "922337203685477.5807" << qint64(9223372036854775807LL);
    }
    void fromString()
    {
        QFETCH(QString, text);
        QFETCH(qint64, raw);
        QCOMPARE(Currency::FromString(text).Raw(), raw);
    }

    void badTextRaisesConvertError()
    {
        for (const char* bad : {"", "abc", "1.2.3", "1,5", "--1", "922337203685477.5808"})
            QVERIFY_THROWS_EXCEPTION(rtl::EConvertError, Currency::FromString(QString::fromLatin1(bad)));
    }

    void textRoundTripsExactly()
    {
        // The negative extreme round-trips even though its positive counterpart is out of range,
        // because signed 64-bit has one more negative value than positive.
        for (const char* t : {"0", "0.0001", "-0.0001", "123456789012.3456", "-922337203685477.5808"})
            QCOMPARE(Currency::FromString(QString::fromLatin1(t)).ToString(), QString::fromLatin1(t));
        // ToString drops trailing zeros, while ToFixedString pads this value to four decimals.
        QCOMPARE(Currency::FromString("2.5").ToFixedString(), QString("2.5000"));
    }

    void doubleConversionKeepsTheTypedDecimal()
    {
        // FromDouble rounds the shortest decimal text of the double, not its binary value. 0.1 +
        // 0.2 is stored just above 0.3 yet gives 3000, and 2.675, stored just below, gives 26750.
        QCOMPARE(Currency::FromDouble(2.675).Raw(), qint64(26750));
        QCOMPARE(Currency::FromDouble(0.1 + 0.2).Raw(), qint64(3000));
        QCOMPARE(Currency::FromDouble(1.23455).Raw(), qint64(12346));  // half to even on the 4th decimal
        QVERIFY_THROWS_EXCEPTION(rtl::EConvertError, Currency::FromDouble(qQNaN()));
    }

    void arithmeticRoundsHalvesToEven()
    {
        // Products round half to even at the fourth decimal: 0.00005 gives 0 raw and 0.00015 gives
        // 2 raw.
        QCOMPARE((Currency::FromString("0.0001") * Currency::FromString("0.5")).Raw(), qint64(0));
        QCOMPARE((Currency::FromString("0.0003") * Currency::FromString("0.5")).Raw(), qint64(2));
        QCOMPARE((Currency(10) / Currency(3)).ToString(), QString("3.3333"));
        QCOMPARE(Currency::FromString("2.5").Rounded(0), Currency(2));
        QCOMPARE(Currency::FromString("3.5").Rounded(0), Currency(4));
        QCOMPARE(Currency::FromString("-2.5").Rounded(0), Currency(-2));
        QVERIFY_THROWS_EXCEPTION(rtl::EConvertError, Currency(1) / Currency(0));
    }

    void dateTimeEpochs()
    {
        // Dates are day counts from the platform epoch, which is 0.0, and the time of day is the
        // fraction, so noon has fraction 0.5.
        QCOMPARE(rtl::TDateTime::FromDate(QDate(1970, 1, 1)).Value(), 25569.0);
        QCOMPARE(rtl::TDateTime::FromDate(QDate(1899, 12, 30)).Value(), 0.0);
        const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0));
        auto t = rtl::TDateTime::FromQDateTime(noon);
        QCOMPARE(t.Value() - std::trunc(t.Value()), 0.5);
        QCOMPARE(t.ToQDateTime(), noon);
        // A day that does not exist in its month raises EConvertError.
        QVERIFY_THROWS_EXCEPTION(rtl::EConvertError, rtl::TDateTime::EncodeDate(2026, 2, 30));
    }

    void guidText()
    {
        const QString g = rtl::NewGuidText();
        // 38 characters are 32 hex digits, four hyphens and two braces.
        QCOMPARE(g.size(), 38);
        QCOMPARE(g, g.toUpper());
        QVERIFY(g.startsWith('{') && g.endsWith('}'));
        QUuid parsed;
        QVERIFY(rtl::TryStringToGUID(g.toLower(), parsed));
        QCOMPARE(rtl::GuidToString(parsed), g);
        // When parsing fails, the output argument must keep its earlier value, and this copy lets
        // the test check that.
        QUuid untouched = parsed;
        QVERIFY(!rtl::TryStringToGUID("{not-a-guid}", untouched));
        QCOMPARE(untouched, parsed);
    }
};

// Builds main on a QCoreApplication, so no GUI is needed. The moc include supplies the Q_OBJECT
// code for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
