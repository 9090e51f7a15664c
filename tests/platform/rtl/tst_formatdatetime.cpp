/*
 * Tests FormatDateTime, which turns a pattern of letter codes into text for a QDateTime or
 * TDateTime value. The default locale settings give Spanish month and day names, "a. m."/"p. m."
 * markers and '/' and ':' separators. The same letter can mean different things depending on what
 * came before it, and composite codes expand to whole date or time layouts.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

#include <QtTest>

class TestFormatDateTime : public QObject {
    Q_OBJECT
private slots:
    // Qt calls cleanup after each test function, which undoes the separators and names changed in
    // separatorsAndNamesComeFromTheLocale.
    void cleanup() { rtl::ResetLocaleSettings(); }

    void patterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("expected");
        const QDateTime afternoon(QDate(2026, 12, 16), QTime(15, 4, 5, 7));  // a Wednesday
        const QDateTime night(QDate(2026, 1, 3), QTime(0, 30, 0));
        const QDateTime noon(QDate(2026, 7, 9), QTime(12, 0, 0));
        const QDateTime midnight(QDate(2026, 12, 16), QTime(0, 0));

        QTest::newRow("date display") << "dd-mmm-yyyy" << afternoon << "16-dic-2026";
        // ampm switches to a 12-hour clock and inserts the locale marker, so hour 15 prints as "03
        // p. m.".
        QTest::newRow("date-time display") << "dd-mmm-yyyy hh:mm ampm" << afternoon << "16-dic-2026 03:04 p. m.";
        QTest::newRow("time display") << "hh:mm ampm" << afternoon << "03:04 p. m.";
        // Hour 0 prints as 12 a. m., and hour 12 prints as 12 p. m.
        QTest::newRow("half past midnight") << "hh:mm ampm" << night << "12:30 a. m.";
        QTest::newRow("noon") << "hh:mm ampm" << noon << "12:00 p. m.";
        QTest::newRow("log time stamp") << "yyyy-mm-dd hh:nn:ss.zzz" << afternoon << "2026-12-16 15:04:05.007";
        QTest::newRow("link date") << "dd-mmmm-yyyy" << afternoon << "16-diciembre-2026";
        // Single letters do not pad, so zero milliseconds under z print as "0", while zzz pads to
        // three digits.
        QTest::newRow("short forms") << "d/m/yy h:n:s.z" << night << "3/1/26 0:30:0.0";
        QTest::newRow("day names") << "ddd dddd" << afternoon << "mié miércoles";
        QTest::newRow("quoted literals") << "d 'de' mmmm \"hh\"" << afternoon << "16 de diciembre hh";
        QTest::newRow("upper-case letters") << "YYYY-MM-DD HH:NN" << afternoon << "2026-12-16 15:04";
        // An m right after an hour code means minutes. Elsewhere it means the month.
        QTest::newRow("m after h is minutes") << "hh mm" << afternoon << "15 04";
        QTest::newRow("m after the date is the month") << "mm/dd hh:mm" << afternoon << "12/16 15:04";
        // AM/PM and am/pm print in the case written in the pattern, not the locale's marker
        // strings.
        QTest::newRow("AM/PM in its case") << "hh:nn AM/PM" << afternoon << "03:04 PM";
        QTest::newRow("am/pm in its case") << "h:nn am/pm" << night << "12:30 am";
        QTest::newRow("a/p") << "h a/p" << afternoon << "3 p";
        QTest::newRow("no am/pm: 24 hours") << "hh:nn" << afternoon << "15:04";
        // c is the short date followed by the long time, and the time is left out when it is
        // exactly midnight.
        QTest::newRow("c") << "c" << afternoon << "16/12/2026 03:04:05 p. m.";
        QTest::newRow("c at midnight") << "c" << midnight << "16/12/2026";
        QTest::newRow("empty is c") << "" << afternoon << "16/12/2026 03:04:05 p. m.";
        QTest::newRow("short date") << "ddddd" << afternoon << "16/12/2026";
        QTest::newRow("long date") << "dddddd" << afternoon << "miércoles, 16 de diciembre de 2026";
        QTest::newRow("short time") << "t" << afternoon << "03:04 p. m.";
        QTest::newRow("long time") << "tt" << afternoon << "03:04:05 p. m.";
        // short names of three letters ("sep", where Qt's locale writes "sept"); Sunday is day 0 of the table
        QTest::newRow("short months") << "mmm" << QDateTime(QDate(2026, 9, 1), QTime()) << "sep";
        QTest::newRow("saturday") << "ddd dddd" << QDateTime(QDate(2026, 12, 19), QTime()) << "sáb sábado";
        QTest::newRow("sunday") << "ddd dddd mmmm" << QDateTime(QDate(2026, 2, 1), QTime()) << "dom domingo febrero";
        // Characters that are not codes are copied as they are.
        QTest::newRow("other characters stay") << "[yyyy] #1" << afternoon << "[2026] #1";
    }
    void patterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QDateTime, value);
        QFETCH(QString, expected);
        QCOMPARE(rtl::FormatDateTime(pattern, value), expected);
    }

    void separatorsAndNamesComeFromTheLocale()
    {
        // A reference to the shared settings. '/' and ':' in patterns are replaced by these
        // separators, ShortMonthNames is zero-based so index 11 is the twelfth month, and
        // TimePMString feeds ampm.
        rtl::FormatSettings& fs = rtl::LocaleSettings();
        fs.DateSeparator = u'-';
        fs.TimeSeparator = u'.';
        fs.ShortMonthNames[11] = "DIC";
        fs.TimePMString = "PM";
        const QDateTime dt(QDate(2026, 12, 16), QTime(15, 4));
        QCOMPARE(rtl::FormatDateTime("dd/mm/yyyy hh:nn", dt), QString("16-12-2026 15.04"));
        QCOMPARE(rtl::FormatDateTime("dd-mmm-yyyy hh:mm ampm", dt), QString("16-DIC-2026 03.04 PM"));
    }

    void platformDateValues()
    {
        // The TDateTime overload: 0.0 is the epoch, and the .5 fraction in 25569.5 gives 12:00.
        QCOMPARE(rtl::FormatDateTime("yyyy-mm-dd hh:nn", rtl::TDateTime(0.0)), QString("1899-12-30 00:00"));
        QCOMPARE(rtl::FormatDateTime("yyyy-mm-dd hh:nn", rtl::TDateTime(25569.5)), QString("1970-01-01 12:00"));
        // The two-digit day pads to "01".
        QCOMPARE(rtl::FormatDateTime("dd-mmm-yyyy", rtl::TDateTime::EncodeDate(2026, 2, 1)), QString("01-feb-2026"));
    }
};

QTEST_GUILESS_MAIN(TestFormatDateTime)
#include "tst_formatdatetime.moc"
