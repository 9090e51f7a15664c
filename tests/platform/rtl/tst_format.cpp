/*
 * Tests the printf-like Format function, which takes a pattern and a QVariantList. The rows pin
 * down each type letter, the width and precision rules, argument indexes and star arguments, and
 * how each kind of QVariant is accepted or rejected. Failures raise EFormatError, which is caught
 * as an EConvertError, and its message quotes the placeholder exactly as far as it had been read.
 * Number output reads the shared locale settings, so the one test that changes them relies on
 * cleanup to restore them.
 */
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

#include <QtTest>

#include <climits>

using rtl::Format;

class TestFormat : public QObject {
    Q_OBJECT
private slots:
    // Qt calls cleanup after each test function. Without it, the comma decimal separator set in
    // numbersFollowTheLocale would leak into every later test.
    void cleanup() { rtl::ResetLocaleSettings(); }

    void placeholders_data()
    {
        QTest::addColumn<QString>("fmt");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        // Built once and reused by the %m row.
        const QVariant money = QVariant::fromValue(rtl::Currency::FromString("1234.5"));

        // %.8x pads to eight upper-case hex digits, and %-5s pads on the right to width 5.
        QTest::newRow("log header") << "%s %.8x %-5s" << QVariantList{"2026-12-16 10:00:00.000", 0x1a2bu, "INFO"}
                                    << "2026-12-16 10:00:00.000 00001A2B INFO ";
        // Precision is only a minimum, so a 64-bit value prints all ten of its digits.
        QTest::newRow("log header, 64-bit id") << "%.8x" << QVariantList{quint64(0x1234567890ull)} << "1234567890";
        QTest::newRow("exception text") << "%s\r%s" << QVariantList{"EConvertError", "mal"} << "EConvertError\rmal";
        QTest::newRow("text args") << "Pedido %s de cliente %s" << QVariantList{"17", "ACME"}
                                   << "Pedido 17 de cliente ACME";
        QTest::newRow("percent literal") << "%s: %s%%" << QVariantList{"Pintura", "50"} << "Pintura: 50%";
        QTest::newRow("filter") << "id_plantillaProducto = %d" << QVariantList{qint64(9)} << "id_plantillaProducto = 9";
        QTest::newRow("d negative") << "%d" << QVariantList{-42} << "-42";
        // Precision pads the digits after the sign, so -5 becomes "-005".
        QTest::newRow("d precision pads digits") << "%.3d" << QVariantList{-5} << "-005";
        QTest::newRow("d width") << "[%5d]" << QVariantList{42} << "[   42]";
        QTest::newRow("d left") << "[%-5d]" << QVariantList{42} << "[42   ]";
        QTest::newRow("d unsigned 64") << "%d" << QVariantList{quint64(18446744073709551615ull)}
                                       << "18446744073709551615";
        // %u reads the bits at the value's own width: -1 as int gives 2^32 − 1, while -1 as qint64
        // gives 2^64 − 1.
        QTest::newRow("u of -1 (32-bit)") << "%u" << QVariantList{-1} << "4294967295";
        QTest::newRow("u of -1 (64-bit)") << "%u" << QVariantList{qint64(-1)} << "18446744073709551615";
        QTest::newRow("x upper-case digits") << "%x" << QVariantList{255} << "FF";
        QTest::newRow("X") << "%X" << QVariantList{255} << "FF";
        QTest::newRow("x of -1") << "%x" << QVariantList{-1} << "FFFFFFFF";
        // %f defaults to two decimals and rounds halves away from zero, so 2.5 becomes 3. It
        // rounds the typed decimal, so 2.675 becomes 2.68, and a result that rounds to zero drops
        // its minus sign.
        QTest::newRow("f default two decimals") << "%f" << QVariantList{1234.5} << "1234.50";
        QTest::newRow("f halves away from zero") << "%.0f" << QVariantList{2.5} << "3";
        QTest::newRow("f typed decimal") << "%.2f" << QVariantList{2.675} << "2.68";
        QTest::newRow("f tiny negative is zero") << "%.2f" << QVariantList{-0.001} << "0.00";
        // A Currency value is accepted by %f. 12.345 becomes 12.35 here, half away from zero,
        // unlike the half-to-even rounding of Currency's own arithmetic.
        QTest::newRow("f currency") << "%.2f" << QVariantList{QVariant::fromValue(rtl::Currency::FromString("12.345"))}
                                    << "12.35";
        // With the default locale settings, %n groups with ',' and %m adds a '$' symbol, putting
        // the minus sign before it.
        QTest::newRow("n thousands") << "%n" << QVariantList{1234567.891} << "1,234,567.89";
        QTest::newRow("m money") << "%m" << QVariantList{money} << "$1,234.50";
        QTest::newRow("m negative") << "%m" << QVariantList{-5.0} << "-$5.00";
        // %e defaults to 15 significant digits with a signed three-digit exponent. The precision
        // counts significant digits, so %.3e keeps "1.23".
        QTest::newRow("e") << "%e" << QVariantList{1234.5} << "1.23450000000000E+003";
        QTest::newRow("e precision") << "%.3e" << QVariantList{-0.00012345} << "-1.23E-004";
        // %g prints the shortest form and switches to an exponent without padding for large and
        // small magnitudes.
        QTest::newRow("g fixed") << "%g" << QVariantList{1234.5} << "1234.5";
        QTest::newRow("g large") << "%g" << QVariantList{1e20} << "1E20";
        QTest::newRow("g small") << "%g" << QVariantList{0.000001} << "1E-6";
        QTest::newRow("s precision cuts") << "%.2s" << QVariantList{"abc"} << "ab";
        QTest::newRow("s width") << "[%5s]" << QVariantList{"abc"} << "[  abc]";
        QTest::newRow("s char") << "%s" << QVariantList{QChar(u'ñ')} << "ñ";
        QTest::newRow("s bytes") << "%s" << QVariantList{QByteArray("año")} << "año";
        // An index sets the next argument: after %1:s, a plain %s takes argument 2, which is "c".
        QTest::newRow("index") << "%1:s %0:s" << QVariantList{"a", "b"} << "b a";
        QTest::newRow("index then next") << "%1:s %s %0:s" << QVariantList{"a", "b", "c"} << "b c a";
        // The stars take width 8 and then precision 1 from the arguments before the value, which
        // gives "     3.1".
        QTest::newRow("star width and precision") << "[%*.*f]" << QVariantList{8, 1, 3.14159} << "[     3.1]";
        QTest::newRow("type letter in lower or upper case") << "%S %D" << QVariantList{"x", 1} << "x 1";
        QTest::newRow("extra values ignored") << "%s" << QVariantList{"a", "b"} << "a";
        QTest::newRow("no placeholders") << "100%% listo" << QVariantList{} << "100% listo";
        // Argument text is copied without being scanned again, so a '%' inside a value is not a
        // placeholder.
        QTest::newRow("text with percent is not a format") << "%s" << QVariantList{"50% %d"} << "50% %d";
        QTest::newRow("d of zero and signs") << "%d %d %d" << QVariantList{0, 42, -42} << "0 42 -42";
        QTest::newRow("d precision, empty precision")
            << "%.5d|%.5d|%.d|%.3d" << QVariantList{42, -42, 7, 42} << "00042|-00042|7|042";
        // A width smaller than the number of digits never cuts the number.
        QTest::newRow("d width right, left, below the digits")
            << "%8d|%-8d|%2d" << QVariantList{-42, 42, 12345} << "     -42|42      |12345";
        QTest::newRow("d width and precision") << "%8.4d|%-8.4d|" << QVariantList{-3, 3} << "   -0003|0003    |";
        QTest::newRow("u upper-case") << "%U" << QVariantList{7} << "7";
        // %.10x pads the eight digits of a negative 32-bit value to ten.
        QTest::newRow("u and x of negative 32-bit values")
            << "%u %x %.10x" << QVariantList{-2, -1, -1} << "4294967294 FFFFFFFF 00FFFFFFFF";
        QTest::newRow("u and x of negative 64-bit values")
            << "%u %x" << QVariantList{qlonglong(-2), qlonglong(-1)} << "18446744073709551614 FFFFFFFFFFFFFFFF";
        QTest::newRow("64-bit extremes") << "%d %d %u"
                                         << QVariantList{qlonglong(LLONG_MIN), qulonglong(ULLONG_MAX), uint(UINT_MAX)}
                                         << "-9223372036854775808 18446744073709551615 4294967295";
        // Narrow integer kinds are accepted. ushort 65535 prints as FFFF because the hex uses the
        // value's own width.
        QTest::newRow("short and byte kinds")
            << "%d %d %u %x"
            << QVariantList{QVariant::fromValue(short(-5)), QVariant::fromValue<signed char>(-6),
                            QVariant::fromValue(uchar(250)), QVariant::fromValue(ushort(65535))}
            << "-5 -6 250 FFFF";
        // The expected text assumes a 64-bit long, because -1 prints 16 F digits.
        QTest::newRow("long kinds") << "%d %x %u"
                                    << QVariantList{QVariant::fromValue(long(-1)), QVariant::fromValue(long(-1)),
                                                    QVariant::fromValue(ulong(ULONG_MAX))}
                                    << "-1 FFFFFFFFFFFFFFFF 18446744073709551615";
        QTest::newRow("s cut and padded")
            << "%.3s|%-8s|%8s|%.0s|%-3.2s|" << QVariantList{"abcdef", "abcdef", "abcdef", "abcdef", "abcdef"}
            << "abc|abcdef  |  abcdef||ab |";
        // A null QString is treated as empty text and padded the same way.
        QTest::newRow("s empty and null") << "[%s][%5s]" << QVariantList{QString(""), QString()} << "[][     ]";
        QTest::newRow("non-ASCII text and values")
            << "año %s ü %s" << QVariantList{QStringLiteral("ñandú"), "😀 x"} << "año ñandú ü 😀 x";
        // Width 100000 is accepted, while errorMessage shows that 100001 is rejected.
        QTest::newRow("width of several digits") << "%100000d|" << QVariantList{1} << QString(99999, u' ') + "1|";
        QTest::newRow("star width, left width, precision")
            << "%*d|%-*d|%.*d" << QVariantList{5, 42, 4, 1, 3, 7} << "   42|1   |007";
        // QChar, QByteArray and a QVariant holding char all count as text for %s.
        QTest::newRow("s of other text kinds")
            << "%s %s %s" << QVariantList{QChar(u'x'), QByteArray("bytes"), QVariant::fromValue('c')} << "x bytes c";
        // %p prints 16 hex digits, here all zero.
        QTest::newRow("p") << "%p" << QVariantList{QVariant::fromValue(static_cast<void*>(nullptr))}
                           << "0000000000000000";
    }
    void placeholders()
    {
        QFETCH(QString, fmt);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        QCOMPARE(Format(fmt, args), expected);
    }

    // No kind is converted to another: numeric text, doubles, Booleans and a null QVariant are all
    // rejected by the mismatched letters.
    void mismatchRaisesFormatError_data()
    {
        QTest::addColumn<QString>("fmt");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("d with text") << "%d" << QVariantList{"12"};
        QTest::newRow("d with double") << "%d" << QVariantList{1.5};
        QTest::newRow("d with Boolean") << "%d" << QVariantList{true};
        QTest::newRow("s with integer") << "%s" << QVariantList{5};
        QTest::newRow("s with null") << "%s" << QVariantList{QVariant()};
        QTest::newRow("f with integer") << "%f" << QVariantList{5};
        QTest::newRow("x with text") << "%x" << QVariantList{"FF"};
        QTest::newRow("too few values") << "%s %s" << QVariantList{"a"};
        QTest::newRow("no values") << "%d" << QVariantList{};
        QTest::newRow("unknown type") << "%y" << QVariantList{1};
        QTest::newRow("percent at the end") << "abc %" << QVariantList{1};
        QTest::newRow("unfinished placeholder") << "%-5" << QVariantList{1};
        QTest::newRow("star with text") << "%*d" << QVariantList{"5", 1};
        // An index beyond the list is an error, not an empty value.
        QTest::newRow("index out of range") << "%3:s" << QVariantList{"a"};
    }
    void mismatchRaisesFormatError()
    {
        QFETCH(QString, fmt);
        QFETCH(QVariantList, args);
        QVERIFY_THROWS_EXCEPTION(rtl::EFormatError, Format(fmt, args));
    }

    void errorNamesThePlaceholderAndIsAConversionError()
    {
        try {
            // EFormatError is caught through its base EConvertError, and ClassName still reports
            // the derived name.
            Format("Total: %5.2d", {"x"});
            QFAIL("no error");
        } catch (const rtl::EConvertError& e) {
            QCOMPARE(e.ClassName(), QString("EFormatError"));
            QCOMPARE(e.Message(), QString("Format '%5.2d' invalid or incompatible with argument"));
        }
        try {
            Format("%s y %s", {"x"});
            QFAIL("no error");
        } catch (const rtl::EFormatError& e) {
            QCOMPARE(e.Message(), QString("No argument for format '%s'"));
        }
    }

    // The message names the placeholder as far as it was read when the fault showed.
    void errorMessage_data()
    {
        QTest::addColumn<QString>("fmt");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("Format '%1' invalid or incompatible with argument");
        const QString missing = QStringLiteral("No argument for format '%1'");
        // A syntax fault cuts the quoted placeholder at the offending character, so 'd' is missing
        // from "%5-".
        QTest::newRow("minus after the width") << "%5-d" << QVariantList{1} << invalid.arg("%5-");
        QTest::newRow("width too large") << "%100001d" << QVariantList{1} << invalid.arg("%100001");
        QTest::newRow("precision too large") << "%.100001d" << QVariantList{1} << invalid.arg("%.100001");
        // Only ASCII digits count as a width.
        QTest::newRow("non-ASCII digit") << QStringLiteral(u"%\u0663d") << QVariantList{1}
                                         << invalid.arg(QStringLiteral(u"%\u0663"));
        QTest::newRow("percent at the end, no values") << "50%" << QVariantList{} << invalid.arg("%");
        QTest::newRow("unfinished placeholder") << "ab %-5" << QVariantList{1} << invalid.arg("%-5");
        QTest::newRow("colon without an index") << "%:d" << QVariantList{1} << invalid.arg("%:");
        // A star with no value left gives the missing-argument message and quotes the whole
        // placeholder.
        QTest::newRow("star without a value") << "%*d" << QVariantList{} << missing.arg("%*d");
        QTest::newRow("star with text") << "%-*d" << QVariantList{"5", 1} << invalid.arg("%-*d");
        QTest::newRow("index of no value") << "%3:s" << QVariantList{"a"} << missing.arg("%3:s");
        // The placeholders before it succeed, so only the failing placeholder is quoted.
        QTest::newRow("wrong kind after text") << "total %d of %-4s" << QVariantList{1, 2} << invalid.arg("%-4s");
        QTest::newRow("float for text") << "%8.2f" << QVariantList{"x"} << invalid.arg("%8.2f");
        QTest::newRow("text for a pointer") << "%p" << QVariantList{"x"} << invalid.arg("%p");
        QTest::newRow("too few values") << "%d %5.1d" << QVariantList{1} << missing.arg("%5.1d");
        // A bare 'c' converts to int when the QVariant is built, so the third %s fails.
        // QVariant::fromValue('c') in "s of other text kinds" keeps the char type instead.
        QTest::newRow("a char literal is an integer")
            << "%s %s %s" << QVariantList{QChar(u'x'), QByteArray("b"), 'c'} << invalid.arg("%s");
    }
    void errorMessage()
    {
        QFETCH(QString, fmt);
        QFETCH(QVariantList, args);
        QFETCH(QString, message);
        try {
            Format(fmt, args);
            QFAIL("no error");
        } catch (const rtl::EFormatError& e) {
            QCOMPARE(e.Message(), message);
        }
    }

    void numbersFollowTheLocale()
    {
        // LocaleSettings returns a reference to the shared settings that Format reads, so these
        // assignments change every later call until cleanup resets them.
        rtl::LocaleSettings().DecimalSeparator = u',';
        rtl::LocaleSettings().ThousandSeparator = u'.';
        rtl::LocaleSettings().CurrencyString = "€";
        rtl::LocaleSettings().CurrencyFormat = 3;
        rtl::LocaleSettings().NegCurrFormat = 8;
        QCOMPARE(Format("%.2f", {1.5}), QString("1,50"));
        QCOMPARE(Format("%n", {1234567.5}), QString("1.234.567,50"));
        // With these settings, the expected strings put the symbol after the amount, separated by
        // a space, and a negative amount starts with a minus sign.
        QCOMPARE(Format("%m", {1234.5}), QString("1.234,50 €"));
        QCOMPARE(Format("%m", {-1234.5}), QString("-1.234,50 €"));
    }
};

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
