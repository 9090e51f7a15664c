/*
 * Qt Test cases for the ISO 8601 week functions in rtl: WeekOfTheYear, with an optional
 * out-parameter for the year the week belongs to, DayOfTheWeek with Monday as 1, and WeeksInYear.
 * Fixed dates cover weeks that belong to the year before or after their date. Every day over about
 * sixty years is also checked against QDate's own week numbering, and an invalid date must throw
 * EConvertError.
 */
#include "platform/rtl/Exception.h"
#include "platform/rtl/IsoWeek.h"

#include <QtTest>

using namespace rtl;

class TestIsoWeek : public QObject {
    Q_OBJECT
private slots:
    void weekOfADate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("week");
        QTest::addColumn<int>("year");       // the year the week belongs to
        QTest::addColumn<int>("dayOfWeek");  // Monday 1
        // Week 1 is the week that holds the year's first Thursday, so when 1 January is a Thursday
        // it is in week 1.
        QTest::newRow("Thursday 1 January is week 1") << QDate(2026, 1, 1) << 1 << 2026 << 4;
        QTest::newRow("Sunday after it, still week 1") << QDate(2026, 1, 4) << 1 << 2026 << 7;
        QTest::newRow("Monday starts week 2") << QDate(2026, 1, 5) << 2 << 2026 << 1;
        QTest::newRow("Thursday 31 December, week 53") << QDate(2026, 12, 31) << 53 << 2026 << 4;
        // 1 January 2027 is a Friday, so the Thursday of its week is 31 December 2026, which puts
        // it in week 53 of 2026.
        QTest::newRow("Friday 1 January, last week of the year before") << QDate(2027, 1, 1) << 53 << 2026 << 5;
        QTest::newRow("Sunday 3 January, still the year before") << QDate(2027, 1, 3) << 53 << 2026 << 7;
        QTest::newRow("first Monday of 2027") << QDate(2027, 1, 4) << 1 << 2027 << 1;
        QTest::newRow("Tuesday 1 January is week 1") << QDate(2030, 1, 1) << 1 << 2030 << 2;
        // 30 December 2024 is a Monday whose Thursday is 2 January 2025, so it is week 1 of 2025.
        QTest::newRow("Monday 30 December, week 1 of the next year") << QDate(2024, 12, 30) << 1 << 2025 << 1;
        QTest::newRow("Sunday 1 January, week 52 of the year before") << QDate(2034, 1, 1) << 52 << 2033 << 7;
        QTest::newRow("Saturday 1 January of a leap year") << QDate(2028, 1, 1) << 52 << 2027 << 6;
        QTest::newRow("29 February") << QDate(2028, 2, 29) << 9 << 2028 << 2;
    }
    void weekOfADate()
    {
        QFETCH(QDate, date);
        QFETCH(int, week);
        QFETCH(int, year);
        QFETCH(int, dayOfWeek);
        // The out-parameter receives the week's year, which can differ from date.year().
        int y = 0;
        QCOMPARE(WeekOfTheYear(date, &y), week);
        QCOMPARE(y, year);
        // Without the pointer, the week number must be the same.
        QCOMPARE(WeekOfTheYear(date), week);
        QCOMPARE(DayOfTheWeek(date), dayOfWeek);
    }

    void weeksInAYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("weeks");
        // A year has 53 weeks when it starts on a Thursday, or when it is a leap year starting on
        // a Wednesday.
        QTest::newRow("2026 starts on a Thursday") << 2026 << 53;
        QTest::newRow("2027") << 2027 << 52;
        QTest::newRow("2020, leap, starts on a Wednesday") << 2020 << 53;
        QTest::newRow("2008, leap, starts on a Tuesday") << 2008 << 52;
        QTest::newRow("2032, leap, starts on a Thursday") << 2032 << 53;
        QTest::newRow("2030") << 2030 << 52;
        QTest::newRow("2034") << 2034 << 52;
        QTest::newRow("2037") << 2037 << 53;
    }
    void weeksInAYear()
    {
        QFETCH(int, year);
        QFETCH(int, weeks);
        QCOMPARE(WeeksInYear(year), weeks);
    }

    // Every day of a long span against Qt's own week numbering; a year's count of weeks is the number of
    // Mondays whose week belongs to it.
    void everyDayAgreesWithTheCalendar()
    {
        QHash<int, int> lunes;
        // The span runs from a Monday late in 1999 to early 2061, so every week of the years 2000
        // to 2060 lies wholly inside it.
        for (QDate d(1999, 12, 27); d <= QDate(2061, 1, 10); d = d.addDays(1)) {
            int y = 0, qy = 0;
            QCOMPARE(WeekOfTheYear(d, &y), d.weekNumber(&qy));
            QCOMPARE(y, qy);
            QCOMPARE(DayOfTheWeek(d), d.dayOfWeek());
            // Each ISO week has exactly one Monday, so counting Mondays by their week's year gives
            // that year's number of weeks.
            if (d.dayOfWeek() == 1) ++lunes[qy];
        }
        for (int y = 2000; y <= 2060; ++y) QCOMPARE(WeeksInYear(y), lunes.value(y));
    }

    void anInvalidDateIsRefused()
    {
        // A default-constructed QDate is invalid.
        QVERIFY_THROWS_EXCEPTION(EConvertError, WeekOfTheYear(QDate()));
        QVERIFY_THROWS_EXCEPTION(EConvertError, DayOfTheWeek(QDate()));
    }
};

QTEST_GUILESS_MAIN(TestIsoWeek)
#include "tst_isoweek.moc"
