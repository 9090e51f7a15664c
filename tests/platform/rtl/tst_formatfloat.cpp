/*
 * Tests FormatFloat on doubles and FormatCurr on Currency values, both driven by a picture
 * pattern. In the pattern, '0' forces a digit, '#' shows a digit only when needed, ',' turns on
 * grouping and E+/E- choose scientific notation. Up to three sections separated by ';' cover
 * positive, negative and zero values. Rounding is half away from zero on the typed decimal, and
 * the separators come from the shared locale settings that cleanup restores.
 */
#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

#include <QtTest>

#include <limits>

using rtl::Currency;

class TestFormatFloat : public QObject {
    Q_OBJECT
private slots:
    // Resets the locale changed by separatorsComeFromTheLocale so the other rows see '.' and ','.
    void cleanup() { rtl::ResetLocaleSettings(); }

    void pictures_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // The platform's own table of examples.
        QTest::newRow("empty 1234") << "" << 1234.0 << "1234";
        QTest::newRow("empty -0.5") << "" << -0.5 << "-0.5";
        // 0.5 with no decimals rounds half away from zero, to 1.
        QTest::newRow("0 of 0.5") << "0" << 0.5 << "1";
        QTest::newRow("0.00 1234") << "0.00" << 1234.0 << "1234.00";
        QTest::newRow("0.00 -1234") << "0.00" << -1234.0 << "-1234.00";
        QTest::newRow("0.00 0") << "0.00" << 0.0 << "0.00";
        // '#' prints nothing for zero digits, so zero under "#.##" is an empty string, and a
        // decimal point with no digits after it is dropped.
        QTest::newRow("#.## 1234") << "#.##" << 1234.0 << "1234";
        QTest::newRow("#.## 0.5") << "#.##" << 0.5 << ".5";
        QTest::newRow("#.## 0") << "#.##" << 0.0 << "";
        QTest::newRow("#,##0.00 1234") << "#,##0.00" << 1234.0 << "1,234.00";
        // The second section formats negatives without adding a minus sign. An empty second
        // section falls back to the first section with a minus sign, and the third section handles
        // zero.
        QTest::newRow("negative section") << "#,##0.00;(#,##0.00)" << -1234.0 << "(1,234.00)";
        QTest::newRow("zero section") << "#,##0.00;;Zero" << 0.0 << "Zero";
        QTest::newRow("empty negative section") << "#,##0.00;;Zero" << -1234.0 << "-1,234.00";
        // E+ always writes the exponent's sign, while E- writes only a minus sign. The zeros after
        // E set the minimum number of exponent digits.
        QTest::newRow("E+ 1234") << "0.000E+00" << 1234.0 << "1.234E+03";
        QTest::newRow("E+ -1234") << "0.000E+00" << -1234.0 << "-1.234E+03";
        QTest::newRow("E+ 0.5") << "0.000E+00" << 0.5 << "5.000E-01";
        QTest::newRow("E+ 0") << "0.000E+00" << 0.0 << "0.000E+00";
        QTest::newRow("E- 1234") << "#.###E-0" << 1234.0 << "1.234E3";
        QTest::newRow("E- 0.5") << "#.###E-0" << 0.5 << "5E-1";
        QTest::newRow("E- 0") << "#.###E-0" << 0.0 << "0E0";
        // 9.999 rounds to a mantissa of 10.00, which is normalized again to 1.00 with the exponent
        // raised by one.
        QTest::newRow("E rounding carries") << "0.00E+00" << 9.999 << "1.00E+01";

        // Formats of the module.
        QTest::newRow("KB one") << "#.## KB" << 1025.0 / 1024 << "1 KB";
        QTest::newRow("KB fraction") << "#.## KB" << 1.5 << "1.5 KB";
        QTest::newRow("KB rounds up") << "#.## KB" << 2047.0 / 1024 << "2 KB";
        QTest::newRow("bytes") << "#.## bytes" << 1024.0 << "1024 bytes";
        // Digits beyond the placeholders are still printed, and the minus sign goes before leading
        // literal text.
        QTest::newRow("price") << "$ #,###,##0.00" << 1234.5 << "$ 1,234.50";
        QTest::newRow("price zero") << "$ #,###,##0.00" << 0.0 << "$ 0.00";
        QTest::newRow("price beyond the placeholders") << "$ #,###,##0.00" << 1234567890.125 << "$ 1,234,567,890.13";
        QTest::newRow("price negative") << "$ #,###,##0.00" << -5.0 << "-$ 5.00";
        // A single comma anywhere in the integer part turns on grouping for the whole number.
        QTest::newRow("footer sum") << "$ ,0.00" << 1234567.5 << "$ 1,234,567.50";
        QTest::newRow("footer sum small") << "$ ,0.00" << 0.5 << "$ 0.50";
        // The percent sign is literal, and the value is not multiplied by 100.
        QTest::newRow("percentage not scaled") << "0.00%" << 15.5 << "15.50%";
        QTest::newRow("progress") << "0 %" << 45.0 << "45 %";
        QTest::newRow("progress rounds halves up") << "0 %" << 44.5 << "45 %";
        QTest::newRow("cents") << "0.00" << 12.25 << "12.25";
        QTest::newRow("cents round") << "0.00" << 12.999 << "13.00";

        // Rounding, padding and literals.
        QTest::newRow("typed decimal 2.675") << "0.00" << 2.675 << "2.68";
        QTest::newRow("typed decimal 1.005") << "0.00" << 1.005 << "1.01";
        QTest::newRow("negative rounds away") << "0.00" << -0.005 << "-0.01";
        // A value that rounds to zero loses its sign and takes the zero section when one exists.
        QTest::newRow("rounds to zero: no sign") << "0.00" << -0.001 << "0.00";
        QTest::newRow("rounds to zero: zero section") << "0.00;(0.00);cero" << -0.001 << "cero";
        QTest::newRow("leading zeros") << "0000" << 42.0 << "0042";
        QTest::newRow("grouped leading zeros") << "0,000" << 5.0 << "0,005";
        // Rounding 999999.5 up to 1000000 adds a group.
        QTest::newRow("grouping carries") << "#,##0" << 999999.5 << "1,000,000";
        QTest::newRow("optional decimals") << "0.0#" << 1.5 << "1.5";
        QTest::newRow("optional decimals rounded") << "0.0#" << 1.256 << "1.26";
        QTest::newRow("forced decimal") << "0.0#" << 1.0 << "1.0";
        QTest::newRow("no integer placeholder") << ".00" << 12.5 << "12.50";
        QTest::newRow("quoted text") << "'Total: '0.00" << 5.0 << "Total: 5.00";
        QTest::newRow("quoted placeholders") << "\"#\"0" << 5.0 << "#5";
        // A literal between placeholders splits the digits: 1234 becomes 12-34.
        QTest::newRow("literal between digits") << "00-00" << 1234.0 << "12-34";
        QTest::newRow("large fixed") << "0.00" << 1e15 << "1000000000000000.00";
        QTest::newRow("general large") << "" << 1e20 << "1E20";
        QTest::newRow("general small") << "" << 1.5e-7 << "1.5E-7";
        // NaN and infinity ignore the pattern.
        QTest::newRow("NaN") << "0.00" << std::numeric_limits<double>::quiet_NaN() << "NAN";
        QTest::newRow("infinity") << "0.00" << -std::numeric_limits<double>::infinity() << "-INF";
    }
    void pictures()
    {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(rtl::FormatFloat(pattern, value), expected);
    }

    void money_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("footer sum") << "$ ,0.00"
                                    << "1234.5"
                                    << "$ 1,234.50";
        // FormatCurr rounds half away from zero, unlike Currency's own half-to-even rounding.
        QTest::newRow("half away from zero") << "0.00"
                                             << "0.125"
                                             << "0.13";
        QTest::newRow("negative half") << "0.00"
                                       << "-0.125"
                                       << "-0.13";
        // All 19 digits stay exact, which is more than a double can hold.
        QTest::newRow("largest, exact") << "#,##0.0000"
                                        << "922337203685477.5807"
                                        << "922,337,203,685,477.5807";
        QTest::newRow("smallest, exact") << "0.0000"
                                         << "-922337203685477.5808"
                                         << "-922337203685477.5808";
        // A value that rounds to zero prints without a minus sign.
        QTest::newRow("tiny negative") << "#,##0.00"
                                       << "-0.004"
                                       << "0.00";
        QTest::newRow("general") << ""
                                 << "12.3456"
                                 << "12.3456";
    }
    void money()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(rtl::FormatCurr(pattern, Currency::FromString(value)), expected);
    }

    void separatorsComeFromTheLocale()
    {
        // Only the output characters change, while patterns keep writing ',' and '.' for grouping
        // and the decimal point.
        rtl::LocaleSettings().DecimalSeparator = u',';
        rtl::LocaleSettings().ThousandSeparator = u'.';
        QCOMPARE(rtl::FormatFloat("#,##0.00", 1234.5), QString("1.234,50"));
        QCOMPARE(rtl::FormatFloat("0.00", 12.5), QString("12,50"));
        QCOMPARE(rtl::FormatFloat("", 12.5), QString("12,5"));
        QCOMPARE(rtl::FormatFloat("#.## KB", 1.5), QString("1,5 KB"));
    }
};

QTEST_GUILESS_MAIN(TestFormatFloat)
#include "tst_formatfloat.moc"
