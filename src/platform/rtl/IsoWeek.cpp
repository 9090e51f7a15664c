#include "platform/rtl/IsoWeek.h"

#include "platform/rtl/Exception.h"

namespace rtl {

namespace {

void RequireValid(const QDate& ADate)
{
    if (!ADate.isValid()) throw EConvertError(QStringLiteral("Fecha no válida para calcular la semana."));
}

}  // namespace

int DayOfTheWeek(const QDate& ADate)
{
    RequireValid(ADate);
    return ADate.dayOfWeek();
}

int WeekOfTheYear(const QDate& ADate, int* AYear)
{
    RequireValid(ADate);
    // The Thursday of the date's week decides the year; the week is counted from that year's first one.
    const QDate jueves = ADate.addDays(4 - ADate.dayOfWeek());
    if (AYear) *AYear = jueves.year();
    return (jueves.dayOfYear() - 1) / 7 + 1;
}

int WeeksInYear(int AYear)
{
    // 28 December is always in the year's last week.
    const QDate d(AYear, 12, 28);
    RequireValid(d);
    return WeekOfTheYear(d);
}

}  // namespace rtl
