#pragma once
// Weeks as ISO 8601 counts them: weeks start on Monday, and week 1 of a year is the week that holds its
// first Thursday (so 1 to 3 January may belong to the last week of the year before, and 29 to 31 December
// to week 1 of the next).
#include <QDate>

namespace rtl {

// Day of the week, Monday 1 to Sunday 7.
int DayOfTheWeek(const QDate& ADate);
// The week's number, 1 to 53; AYear, when given, receives the year the week belongs to.
int WeekOfTheYear(const QDate& ADate, int* AYear = nullptr);
// 52 or 53: a year has 53 weeks when it starts on a Thursday, or is a leap year starting on a Wednesday.
int WeeksInYear(int AYear);

}  // namespace rtl
