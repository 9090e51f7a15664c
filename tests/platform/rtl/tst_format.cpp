#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

#include <QtTest>

using rtl::Format;

class TestFormat : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { rtl::ResetLocaleSettings(); }

    void placeholders_data()
    {
        QTest::addColumn<QString>("fmt");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        const QVariant money = QVariant::fromValue(rtl::Currency::FromString("1234.5"));

        QTest::newRow("log header") << "%s %.8x %-5s"
                                    << QVariantList{"2026-12-16 10:00:00.000", 0x1a2bu, "INFO"}
                                    << "2026-12-16 10:00:00.000 00001A2B INFO ";
        QTest::newRow("log header, 64-bit id") << "%.8x" << QVariantList{quint64(0x1234567890ull)} << "1234567890";
        QTest::newRow("exception text") << "%s\r%s" << QVariantList{"EConvertError", "mal"} << "EConvertError\rmal";
        QTest::newRow("text args") << "Pedido %s de cliente %s" << QVariantList{"17", "ACME"} << "Pedido 17 de cliente ACME";
        QTest::newRow("percent literal") << "%s: %s%%" << QVariantList{"Pintura", "50"} << "Pintura: 50%";
        QTest::newRow("filter") << "id_plantillaProducto = %d" << QVariantList{qint64(9)} << "id_plantillaProducto = 9";
        QTest::newRow("d negative") << "%d" << QVariantList{-42} << "-42";
        QTest::newRow("d precision pads digits") << "%.3d" << QVariantList{-5} << "-005";
        QTest::newRow("d width") << "[%5d]" << QVariantList{42} << "[   42]";
        QTest::newRow("d left") << "[%-5d]" << QVariantList{42} << "[42   ]";
        QTest::newRow("d unsigned 64") << "%d" << QVariantList{quint64(18446744073709551615ull)} << "18446744073709551615";
        QTest::newRow("u of -1 (32-bit)") << "%u" << QVariantList{-1} << "4294967295";
        QTest::newRow("u of -1 (64-bit)") << "%u" << QVariantList{qint64(-1)} << "18446744073709551615";
        QTest::newRow("x upper-case digits") << "%x" << QVariantList{255} << "FF";
        QTest::newRow("X") << "%X" << QVariantList{255} << "FF";
        QTest::newRow("x of -1") << "%x" << QVariantList{-1} << "FFFFFFFF";
        QTest::newRow("f default two decimals") << "%f" << QVariantList{1234.5} << "1234.50";
        QTest::newRow("f halves away from zero") << "%.0f" << QVariantList{2.5} << "3";
        QTest::newRow("f typed decimal") << "%.2f" << QVariantList{2.675} << "2.68";
        QTest::newRow("f tiny negative is zero") << "%.2f" << QVariantList{-0.001} << "0.00";
        QTest::newRow("f currency") << "%.2f" << QVariantList{QVariant::fromValue(rtl::Currency::FromString("12.345"))} << "12.35";
        QTest::newRow("n thousands") << "%n" << QVariantList{1234567.891} << "1,234,567.89";
        QTest::newRow("m money") << "%m" << QVariantList{money} << "$1,234.50";
        QTest::newRow("m negative") << "%m" << QVariantList{-5.0} << "-$5.00";
        QTest::newRow("e") << "%e" << QVariantList{1234.5} << "1.23450000000000E+003";
        QTest::newRow("e precision") << "%.3e" << QVariantList{-0.00012345} << "-1.23E-004";
        QTest::newRow("g fixed") << "%g" << QVariantList{1234.5} << "1234.5";
        QTest::newRow("g large") << "%g" << QVariantList{1e20} << "1E20";
        QTest::newRow("g small") << "%g" << QVariantList{0.000001} << "1E-6";
        QTest::newRow("s precision cuts") << "%.2s" << QVariantList{"abc"} << "ab";
        QTest::newRow("s width") << "[%5s]" << QVariantList{"abc"} << "[  abc]";
        QTest::newRow("s char") << "%s" << QVariantList{QChar(u'ñ')} << "ñ";
        QTest::newRow("s bytes") << "%s" << QVariantList{QByteArray("año")} << "año";
        QTest::newRow("index") << "%1:s %0:s" << QVariantList{"a", "b"} << "b a";
        QTest::newRow("index then next") << "%1:s %s %0:s" << QVariantList{"a", "b", "c"} << "b c a";
        QTest::newRow("star width and precision") << "[%*.*f]" << QVariantList{8, 1, 3.14159} << "[     3.1]";
        QTest::newRow("type letter in lower or upper case") << "%S %D" << QVariantList{"x", 1} << "x 1";
        QTest::newRow("extra values ignored") << "%s" << QVariantList{"a", "b"} << "a";
        QTest::newRow("no placeholders") << "100%% listo" << QVariantList{} << "100% listo";
        QTest::newRow("text with percent is not a format") << "%s" << QVariantList{"50% %d"} << "50% %d";
    }
    void placeholders()
    {
        QFETCH(QString, fmt);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        QCOMPARE(Format(fmt, args), expected);
    }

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

    void numbersFollowTheLocale()
    {
        rtl::LocaleSettings().DecimalSeparator = u',';
        rtl::LocaleSettings().ThousandSeparator = u'.';
        rtl::LocaleSettings().CurrencyString = "€";
        rtl::LocaleSettings().CurrencyFormat = 3;
        rtl::LocaleSettings().NegCurrFormat = 8;
        QCOMPARE(Format("%.2f", {1.5}), QString("1,50"));
        QCOMPARE(Format("%n", {1234567.5}), QString("1.234.567,50"));
        QCOMPARE(Format("%m", {1234.5}), QString("1.234,50 €"));
        QCOMPARE(Format("%m", {-1234.5}), QString("-1.234,50 €"));
    }
};

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
