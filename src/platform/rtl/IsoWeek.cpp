/*
 * Week and weekday numbers taken from QDate's ISO numbering; every routine raises EConvertError
 * for an invalid date before asking Qt.
 */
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
    return ADate.weekNumber(AYear);
}

int WeeksInYear(int AYear)
{
    // 28 December is always in the year's last week.
    const QDate d(AYear, 12, 28);
    // A year QDate cannot hold, such as 0, makes 28 December invalid, so it raises EConvertError
    // too.
    RequireValid(d);
    return WeekOfTheYear(d);
}

}  // namespace rtl
