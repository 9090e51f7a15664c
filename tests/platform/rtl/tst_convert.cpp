/*
 * Tests the rtl text and variant conversions: parsing integers of both widths, floats, currency
 * and booleans from text, formatting numbers as text, and the Var* readers that turn a QVariant
 * into a typed value. Each parser is checked in its three forms together: Try* returns success as
 * a bool, *Def returns the given default on failure, and the plain form raises EConvertError; the
 * Var* readers raise EVariantError instead. Float and currency parsing read the decimal separator
 * from the global LocaleSettings, which one test changes, so cleanup resets it after every test
 * function.
 */
#include "platform/rtl/Convert.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <QtTest>

using namespace rtl;

class TestConvert : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs cleanup after each test function, so the decimal comma set in
    // floatsFollowTheLocale can't reach later tests.
    void cleanup() { ResetLocaleSettings(); }

    // Hex prefixes are $, 0x or x in either case, and hex is read in the unsigned 32-bit range and
    // then taken as its bit pattern, so "$FFFFFFFF" gives -1 while "$100000000" fails. Leading
    // blanks are skipped but trailing ones are not, and text after the digits fails the whole
    // parse.
    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "42" << true << 42;
        QTest::newRow("leading blanks") << "  42" << true << 42;
        QTest::newRow("negative") << "-42" << true << -42;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("dollar hex") << "$FF" << true << 255;
        QTest::newRow("0x hex") << "0x1f" << true << 31;
        QTest::newRow("x hex") << "X10" << true << 16;
        QTest::newRow("hex uses the unsigned range") << "$FFFFFFFF" << true << -1;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("trailing blank") << "12 " << false << 0;
        QTest::newRow("decimal") << "1.5" << false << 0;
        // 2147483648 is one past int's largest value: decimal text is range-checked as signed
        // while hex is checked as unsigned.
        QTest::newRow("too large") << "2147483648" << false << 0;
        QTest::newRow("hex too large") << "$100000000" << false << 0;
        QTest::newRow("prefix alone") << "0x" << false << 0;
        QTest::newRow("two signs") << "--1" << false << 0;
        QTest::newRow("digits then text") << "12abc" << false << 0;
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        // v starts at 99 so that a success leaving v untouched fails the later comparison.
        int v = 99;
        QCOMPARE(TryStrToInt(text, v), ok);
        // StrToIntDef must agree with TryStrToInt row by row, giving -7 exactly where the Try form
        // fails.
        QCOMPARE(StrToIntDef(text, -7), ok ? value : -7);
        if (ok) {
            QCOMPARE(v, value);
            QCOMPARE(StrToInt(text), value);
        } else {
            QVERIFY_THROWS_EXCEPTION(EConvertError, StrToInt(text));
        }
    }

    // Each message quotes the original text in single quotes and names the target type, in one
    // shared form for all three parsers.
    void errorMessageNamesTheText()
    {
        try {
            StrToInt("abc");
            QFAIL("no error");
        } catch (const EConvertError& e) {
            QCOMPARE(e.Message(), QString("'abc' is not a valid integer value"));
            QCOMPARE(e.ClassName(), QString("EConvertError"));
        }
        try {
            StrToFloat("1,5");
            QFAIL("no error");
        } catch (const EConvertError& e) {
            QCOMPARE(e.Message(), QString("'1,5' is not a valid floating point value"));
        }
        try {
            StrToBool("si");
            QFAIL("no error");
        } catch (const EConvertError& e) {
            QCOMPARE(e.Message(), QString("'si' is not a valid boolean value"));
        }
    }

    // The 64-bit forms apply the same rules one size up: sixteen hex F digits give -1, and the
    // unsigned parser accepts minus zero but no other negative number.
    void wideIntegers()
    {
        QCOMPARE(StrToInt64("9223372036854775807"), Q_INT64_C(9223372036854775807));
        QCOMPARE(StrToInt64("-9223372036854775808"), std::numeric_limits<qint64>::min());
        QCOMPARE(StrToInt64("$FFFFFFFFFFFFFFFF"), Q_INT64_C(-1));
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToInt64("9223372036854775808"));
        QCOMPARE(StrToInt64Def("x", 5), Q_INT64_C(5));
        QCOMPARE(StrToUInt64("18446744073709551615"), Q_UINT64_C(18446744073709551615));
        // Minus zero is the only signed text StrToUInt64 takes; "-1" raises rather than wrapping.
        QCOMPARE(StrToUInt64("-0"), Q_UINT64_C(0));
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToUInt64("-1"));
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToUInt64("18446744073709551616"));
        QCOMPARE(StrToUInt64Def("", 3), Q_UINT64_C(3));
    }

    // Both signed widths take the same text; only their ranges differ.
    void signedWidths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok32");
        QTest::addColumn<int>("value32");
        QTest::addColumn<bool>("ok64");
        QTest::addColumn<qint64>("value64");
        QTest::newRow("32-bit hex all ones") << "$FFFFFFFF" << true << -1 << true << Q_INT64_C(4294967295);
        // A minus before hex negates the bit pattern: in 32 bits $FFFFFFFF is -1 and negates to 1,
        // while the 64-bit parser reads 4294967295 and negates it to -4294967295.
        QTest::newRow("negated 32-bit hex") << "-$FFFFFFFF" << true << 1 << true << Q_INT64_C(-4294967295);
        // In 32 bits 0x80000000 is already int's smallest value and negating it wraps back to the
        // same value, written here as int(0x80000000u); in 64 bits it simply negates to
        // -2147483648.
        QTest::newRow("negated hex sign bit")
            << "-0x80000000" << true << int(0x80000000u) << true << Q_INT64_C(-2147483648);
        QTest::newRow("below 32 bits") << "-2147483649" << false << 0 << true << Q_INT64_C(-2147483649);
        QTest::newRow("above 32 bits") << "2147483648" << false << 0 << true << Q_INT64_C(2147483648);
        // $1FFFFFFFF needs 33 bits, so only the 64-bit parser takes it, as 2^33 - 1 = 8589934591.
        QTest::newRow("33-bit hex") << "$1FFFFFFFF" << false << 0 << true << Q_INT64_C(8589934591);
        QTest::newRow("64-bit hex sign bit negated")
            << "-$8000000000000000" << false << 0 << true << std::numeric_limits<qint64>::min();
        QTest::newRow("below 64 bits") << "-9223372036854775809" << false << 0 << false << Q_INT64_C(0);
        QTest::newRow("65-bit hex") << "$10000000000000000" << false << 0 << false << Q_INT64_C(0);
        QTest::newRow("minus zero") << "-0" << true << 0 << true << Q_INT64_C(0);
        // A sign with no digits fails for both widths, like a hex prefix alone.
        QTest::newRow("sign alone") << "-" << false << 0 << false << Q_INT64_C(0);
    }
    void signedWidths()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok32);
        QFETCH(int, value32);
        QFETCH(bool, ok64);
        QFETCH(qint64, value64);
        // The default 77 keeps a failed parse apart from any value the rows expect.
        QCOMPARE(StrToIntDef(text, 77), ok32 ? value32 : 77);
        QCOMPARE(StrToInt64Def(text, 77), ok64 ? value64 : Q_INT64_C(77));
        if (ok32)
            QCOMPARE(StrToInt(text), value32);
        else
            QVERIFY_THROWS_EXCEPTION(EConvertError, StrToInt(text));
        if (ok64)
            QCOMPARE(StrToInt64(text), value64);
        else
            QVERIFY_THROWS_EXCEPTION(EConvertError, StrToInt64(text));
    }

    // LeadingUInt64 never fails: it skips blanks, takes an optional sign and hex prefix, reads
    // digits up to the first non-digit, gives 0 for no digits or a negative number, and on
    // overflow keeps the value read before the digit that would overflow.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint64>("value");
        QTest::newRow("plain") << "41" << quint64(41);
        QTest::newRow("empty") << "" << quint64(0);
        QTest::newRow("letters") << "abc" << quint64(0);
        QTest::newRow("digits then letters") << "12abc" << quint64(12);
        QTest::newRow("leading blanks") << "  7" << quint64(7);
        QTest::newRow("dollar hex") << "$1F" << quint64(31);
        QTest::newRow("0x hex") << "0x1f" << quint64(31);
        QTest::newRow("x hex") << "x1F" << quint64(31);
        QTest::newRow("plus") << "+9" << quint64(9);
        QTest::newRow("minus zero") << "-0" << quint64(0);
        QTest::newRow("minus five") << "-5" << quint64(0);
        QTest::newRow("largest") << "18446744073709551615" << Q_UINT64_C(18446744073709551615);
        QTest::newRow("too large stops") << "184467440737095516159" << Q_UINT64_C(18446744073709551615);
        // Twenty nines exceed 18446744073709551615, so the twentieth digit is dropped and nineteen
        // nines remain.
        QTest::newRow("too large keeps what fits") << "99999999999999999999" << Q_UINT64_C(9999999999999999999);
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(quint64, value);
        QCOMPARE(LeadingUInt64(text), value);
    }

    // Only the locale's decimal separator is accepted, with no grouping; blanks around the number
    // are allowed, a lone leading or trailing point is fine, an exponent needs digits, and a value
    // beyond double range fails instead of becoming infinity.
    void floats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal") << "15.5" << true << 15.5;
        QTest::newRow("blanks around") << " 15.5 " << true << 15.5;
        QTest::newRow("exponent") << "-1.5e3" << true << -1500.0;
        QTest::newRow("no integer digits") << ".5" << true << 0.5;
        QTest::newRow("no decimals") << "5." << true << 5.0;
        QTest::newRow("integer") << "12" << true << 12.0;
        QTest::newRow("comma") << "1,5" << false << 0.0;
        QTest::newRow("thousands") << "1,000.5" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("bare exponent") << "1e" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("overflow") << "1e999" << false << 0.0;
    }
    void floats()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        double v = 0;
        QCOMPARE(TryStrToFloat(text, v), ok);
        if (ok)
            QCOMPARE(StrToFloat(text), value);
        else
            QVERIFY_THROWS_EXCEPTION(EConvertError, StrToFloat(text));
        QCOMPARE(StrToFloatDef(text, -1.0), ok ? value : -1.0);
    }

    // A comma separator switches both parsing and FloatToStr and makes the point invalid;
    // StrToCurr follows the same setting, while Currency::FromString still reads a point.
    void floatsFollowTheLocale()
    {
        LocaleSettings().DecimalSeparator = u',';
        QCOMPARE(StrToFloat("15,5"), 15.5);
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToFloat("15.5"));
        QCOMPARE(StrToCurr("12,5"), Currency::FromString("12.5"));
        QCOMPARE(FloatToStr(12.5), QString("12,5"));
    }

    // Currency keeps four decimals as a scaled integer, so 15.5 is raw 155000 and -0.0001 is raw
    // -1. A fifth decimal rounds half to even: 12.34565 gives 123456.5, which becomes 123456
    // because 6 is even.
    void money()
    {
        QCOMPARE(StrToCurr("15.5").Raw(), qint64(155000));
        QCOMPARE(StrToCurr(" -0.0001 ").Raw(), qint64(-1));
        QCOMPARE(StrToCurr("12.34565").Raw(), qint64(123456));  // halves to even
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToCurr("abc"));
        QCOMPARE(StrToCurrDef("", Currency(16)), Currency(16));
        Currency c(3);
        // A failed TryStrToCurr leaves its output at the value it held before.
        QVERIFY(!TryStrToCurr("1,5", c));
        QCOMPARE(c, Currency(3));
    }

    // Any number that parses is true unless it is zero, 0.5 included; true and false are matched
    // in any case, and other words fail.
    void booleans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("value");
        QTest::newRow("-1") << "-1" << true << true;
        QTest::newRow("1") << "1" << true << true;
        QTest::newRow("other number") << "2" << true << true;
        QTest::newRow("fraction") << "0.5" << true << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("true") << "true" << true << true;
        QTest::newRow("TRUE") << "TRUE" << true << true;
        QTest::newRow("False") << "False" << true << false;
        QTest::newRow("si") << "si" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void booleans()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(bool, value);
        bool v = false;
        QCOMPARE(TryStrToBool(text, v), ok);
        if (ok)
            QCOMPARE(StrToBool(text), value);
        else
            QVERIFY_THROWS_EXCEPTION(EConvertError, StrToBool(text));
    }

    // FloatToStr keeps 15 significant digits, which hides the binary tail of 0.1 + 0.2, and
    // switches to E notation for values needing more than 15 integer digits or below 0.00001, so
    // 1e15 prints as 1E15 and 0.000001 as 1E-6.
    void toText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 12.5 << "12.5";
        QTest::newRow("binary tail hidden") << 0.1 + 0.2 << "0.3";
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("sixteen digits") << 1e15 << "1E15";
        QTest::newRow("small fixed") << 0.00001 << "0.00001";
        QTest::newRow("small") << 0.000001 << "1E-6";
        QTest::newRow("negative") << -2.5 << "-2.5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("rounded to 15 digits") << 2.0 / 3.0 << "0.666666666666667";
    }
    void toText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FloatToStr(value), text);
    }

    void otherTexts()
    {
        // IntToStr takes a 64-bit value, so the smallest qint64 prints in full; BoolToStr gives -1
        // and 0 unless its second argument asks for True and False.
        QCOMPARE(IntToStr(-5), QString("-5"));
        QCOMPARE(IntToStr(qint64(quint64(1) << 63)), QString("-9223372036854775808"));
        QCOMPARE(BoolToStr(true), QString("-1"));
        QCOMPARE(BoolToStr(false), QString("0"));
        QCOMPARE(BoolToStr(true, true), QString("True"));
        QCOMPARE(BoolToStr(false, true), QString("False"));
    }

    // The read conversions of the settings: null and text that isn't a number raise EVariantError.
    void variantText()
    {
        // A null variant and a typed but null QString both read as empty text, while
        // VarToStrNotNull raises for null.
        QCOMPARE(VarToStr(QVariant()), QString());
        QCOMPARE(VarToStr(QVariant(QMetaType::fromType<QString>())), QString());
        QCOMPARE(VarToStr(QVariant(42)), QString("42"));
        QCOMPARE(VarToStr(QVariant(12.5)), QString("12.5"));
        QCOMPARE(VarToStr(Currency::FromString("15.5").ToVariant()), QString("15.5"));
        // A boolean variant reads as the word True, not as the -1 that BoolToStr gives by default.
        QCOMPARE(VarToStr(QVariant(true)), QString("True"));
        QCOMPARE(VarToStrNotNull(QVariant("x")), QString("x"));
        try {
            VarToStrNotNull(QVariant());
            QFAIL("no error");
        } catch (const EVariantError& e) {
            QCOMPARE(e.Message(), QString("Could not convert variant of type (Null) into type (String)"));
        }
    }

    // String variants go through text, so " 42 " with blanks on both sides and the money text
    // "5.0000" both read; doubles and currency round half to even (2.5 to 2, 3.5 to 4, 7.5 to 8),
    // true becomes -1, and a value beyond 32 bits fails.
    void variantNumbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("int") << QVariant(42) << true << qint64(42);
        QTest::newRow("text") << QVariant("42") << true << qint64(42);
        QTest::newRow("text with blanks") << QVariant(" 42 ") << true << qint64(42);
        QTest::newRow("text of money") << QVariant("5.0000") << true << qint64(5);
        QTest::newRow("double half to even") << QVariant(2.5) << true << qint64(2);
        QTest::newRow("double half to even up") << QVariant(3.5) << true << qint64(4);
        QTest::newRow("money") << Currency::FromString("7.5").ToVariant() << true << qint64(8);
        QTest::newRow("Boolean") << QVariant(true) << true << qint64(-1);
        QTest::newRow("null") << QVariant() << false << qint64(0);
        QTest::newRow("typed null") << QVariant(QMetaType::fromType<int>()) << false << qint64(0);
        QTest::newRow("letters") << QVariant("abc") << false << qint64(0);
        QTest::newRow("empty text") << QVariant("") << false << qint64(0);
        QTest::newRow("out of 32 bits") << QVariant(qint64(1) << 40) << false << qint64(0);
    }
    void variantNumbers()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, ok);
        QFETCH(qint64, expected);
        if (ok) {
            // Every accepted row fits in 32 bits, so VarToInt and VarToInt64 are held to the same
            // value.
            QCOMPARE(VarToInt(value), int(expected));
            QCOMPARE(VarToInt64(value), expected);
        } else {
            // Failing rows are checked against VarToInt only; the 64-bit reader takes the row
            // beyond 32 bits, as variantWideAndDouble shows.
            QVERIFY_THROWS_EXCEPTION(EVariantError, VarToInt(value));
        }
    }

    // VarToUInt64 reads unsigned text up to the full 64-bit range, and VarToDouble reads currency
    // as its exact four-decimal value.
    void variantWideAndDouble()
    {
        QCOMPARE(VarToInt64(QVariant(qint64(1) << 40)), qint64(1) << 40);
        QCOMPARE(VarToUInt64(QVariant("18446744073709551615")), Q_UINT64_C(18446744073709551615));
        QCOMPARE(VarToUInt64(QVariant(qulonglong(7))), Q_UINT64_C(7));
        // A negative int is refused by VarToUInt64 instead of wrapping to a large unsigned value.
        QVERIFY_THROWS_EXCEPTION(EVariantError, VarToUInt64(QVariant(-1)));
        QVERIFY_THROWS_EXCEPTION(EVariantError, VarToUInt64(QVariant()));
        QCOMPARE(VarToDouble(QVariant("15.5")), 15.5);
        QCOMPARE(VarToDouble(QVariant(3)), 3.0);
        QCOMPARE(VarToDouble(Currency::FromString("12.3457").ToVariant()), 12.3457);
        QVERIFY_THROWS_EXCEPTION(EVariantError, VarToDouble(QVariant("abc")));
        QVERIFY_THROWS_EXCEPTION(EVariantError, VarToDouble(QVariant()));
    }

    // Text follows the same rules as StrToBool, and a numeric variant is false only when it is
    // zero.
    void variantBooleans_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("expected");
        QTest::newRow("-1") << QVariant("-1") << true << true;
        QTest::newRow("1") << QVariant("1") << true << true;
        QTest::newRow("5") << QVariant("5") << true << true;
        QTest::newRow("0") << QVariant("0") << true << false;
        QTest::newRow("True any case") << QVariant("tRUE") << true << true;
        QTest::newRow("False") << QVariant("False") << true << false;
        QTest::newRow("Boolean") << QVariant(true) << true << true;
        QTest::newRow("number") << QVariant(0) << true << false;
        QTest::newRow("si") << QVariant("si") << false << false;
        QTest::newRow("empty") << QVariant("") << false << false;
        QTest::newRow("null") << QVariant() << false << false;
    }
    // VarIsInteger is true for each integer width and signedness listed, char included, and false
    // for booleans, floating types, digit text, currency and null.
    void integerVariants_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("integer");
        QTest::newRow("int") << QVariant(int(-3)) << true;
        QTest::newRow("unsigned") << QVariant(3u) << true;
        QTest::newRow("int64") << QVariant(qlonglong(1) << 40) << true;
        QTest::newRow("uint64") << QVariant(qulonglong(3)) << true;
        QTest::newRow("short") << QVariant::fromValue(short(3)) << true;
        QTest::newRow("unsigned short") << QVariant::fromValue(ushort(3)) << true;
        QTest::newRow("char") << QVariant::fromValue(char(3)) << true;
        QTest::newRow("signed char") << QVariant::fromValue(qint8(3)) << true;
        QTest::newRow("unsigned char") << QVariant::fromValue(quint8(3)) << true;
        QTest::newRow("long") << QVariant::fromValue(long(3)) << true;
        QTest::newRow("unsigned long") << QVariant::fromValue(ulong(3)) << true;
        QTest::newRow("Boolean") << QVariant(true) << false;
        QTest::newRow("double") << QVariant(3.0) << false;
        QTest::newRow("float") << QVariant(3.0f) << false;
        QTest::newRow("digits as text") << QVariant(QStringLiteral("3")) << false;
        QTest::newRow("money") << QVariant::fromValue(Currency(3)) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    void integerVariants()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, integer);
        QCOMPARE(VarIsInteger(value), integer);
    }

    void variantBooleans()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, ok);
        QFETCH(bool, expected);
        if (ok)
            QCOMPARE(VarToBool(value), expected);
        else
            QVERIFY_THROWS_EXCEPTION(EVariantError, VarToBool(value));
    }

    // A double is rounded to four decimals on its way to Currency, 12.34567 to 12.3457, and a
    // double too large for Currency raises.
    void variantMoneyAndDates()
    {
        QCOMPARE(VarToCurr(QVariant("15.5")), Currency::FromString("15.5"));
        QCOMPARE(VarToCurr(QVariant(12.34567)), Currency::FromString("12.3457"));
        QCOMPARE(VarToCurr(Currency(3).ToVariant()), Currency(3));
        QVERIFY_THROWS_EXCEPTION(EVariantError, VarToCurr(QVariant()));
        QVERIFY_THROWS_EXCEPTION(EVariantError, VarToCurr(QVariant("abc")));
        QVERIFY_THROWS_EXCEPTION(EVariantError, VarToCurr(QVariant(1e300)));

        // VarToDateTime accepts a QDateTime, ISO text with seconds, day-first text with or without
        // a time, and a QDate; null and unparsable text raise.
        const QDateTime dt(QDate(2026, 12, 16), QTime(10, 30));
        const TDateTime expected = TDateTime::FromQDateTime(dt);
        QCOMPARE(VarToDateTime(QVariant(dt)), expected);
        QCOMPARE(VarToDateTime(QVariant("2026-12-16 10:30:00")), expected);
        QCOMPARE(VarToDateTime(QVariant("16/12/2026 10:30")), expected);
        QCOMPARE(VarToDateTime(QVariant("16/12/2026")), TDateTime::EncodeDate(2026, 12, 16));
        QCOMPARE(VarToDateTime(QVariant(QDate(2026, 12, 16))), TDateTime::EncodeDate(2026, 12, 16));
        // A plain number is taken as the TDateTime value itself, not read as text.
        QCOMPARE(VarToDateTime(QVariant(25569.5)), TDateTime(25569.5));
        QVERIFY_THROWS_EXCEPTION(EVariantError, VarToDateTime(QVariant()));
        QVERIFY_THROWS_EXCEPTION(EVariantError, VarToDateTime(QVariant("abc")));
    }
};

QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
