/*
 * Converts between TDateTime day counts and Qt dates and times: whole days counted from kEpoch,
 * and the time of day as milliseconds divided by a day's length. A process-wide optional,
 * gFixedNow, replaces the system clock for Now and Today once Clock::SetFixed has set it. Each
 * function that reads it first checks that the global still exists.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exception.h"

#include <cmath>
#include <optional>

namespace rtl {

namespace {
constexpr QDate kEpoch = QDate::fromJulianDay(2415019);  // 30 December 1899
// Built on first use; after destruction at exit its pointer reads as null, which Now and IsFixed
// test for.
Q_GLOBAL_STATIC(std::optional<QDateTime>, gFixedNow)
constexpr qint64 kMsPerDay = 86400000;
}  // namespace

void Clock::SetFixed(const QDateTime* fixed)
{
    if (fixed)
        *gFixedNow = *fixed;
    else
        gFixedNow->reset();
}

QDateTime Clock::Now()
{
    const std::optional<QDateTime>* fixed = gFixedNow;  // null once the exit has destroyed it
    return fixed && *fixed ? **fixed : QDateTime::currentDateTime();
}

bool Clock::IsFixed()
{
    const std::optional<QDateTime>* fixed = gFixedNow;
    return fixed && fixed->has_value();
}

TDateTime TDateTime::FromDate(const QDate& d)
{
    return TDateTime(double(kEpoch.daysTo(d)));
}

TDateTime TDateTime::FromQDateTime(const QDateTime& dt)
{
    // For example, 1899-12-29 06:00 gives days -1 and frac 0.25, so the value is -1.25.
    double days = double(kEpoch.daysTo(dt.date()));
    double frac = double(dt.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Before the epoch the fraction still counts forward from midnight, as the platform stores it.
    return TDateTime(days >= 0 ? days + frac : days - frac);
}

TDateTime TDateTime::EncodeDate(int year, int month, int day)
{
    QDate d(year, month, day);
    // QDate also accepts years outside 1..9999, so the year range is checked separately.
    if (!d.isValid() || year < 1 || year > 9999) throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return FromDate(d);
}

TDateTime TDateTime::EncodeTime(int hour, int minute, int second, int msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    // 12:00:00.000 is 43200000 ms, which is 0.5 of a day.
    return TDateTime(double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / double(kMsPerDay));
}

TDateTime TDateTime::Now()
{
    return FromQDateTime(Clock::Now());
}
TDateTime TDateTime::Today()
{
    return FromDate(Clock::Now().date());
}

QDate TDateTime::ToDate() const
{
    // Truncation toward zero matches the stored form of negative values: -1.25 gives day -1.
    return kEpoch.addDays(qint64(std::trunc(FValue)));
}

QTime TDateTime::ToTime() const
{
    double frac = std::fabs(FValue - std::trunc(FValue));
    qint64 ms = qint64(std::llround(frac * double(kMsPerDay)));
    // A fraction just under 1 can round to a full day; with no date to carry into, it is held at
    // 23:59:59.999.
    if (ms >= kMsPerDay) ms = kMsPerDay - 1;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

QDateTime TDateTime::ToQDateTime() const
{
    // Rounding to the millisecond can carry into the next day.
    double frac = std::fabs(FValue - std::trunc(FValue));
    qint64 ms = qint64(std::llround(frac * double(kMsPerDay)));
    QDate d = ToDate();
    if (ms >= kMsPerDay) {
        // For -1.9999999999, the date moves from day -1 to day -2 at midnight, which matches the
        // value -2.0.
        d = d.addDays(FValue >= 0 ? 1 : -1);
        ms = 0;
    }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

TDateTime TDateTime::DateOf() const
{
    return TDateTime(std::trunc(FValue));
}
TDateTime TDateTime::TimeOf() const
{
    // fabs keeps the time of day positive for negative values as well.
    return TDateTime(std::fabs(FValue - std::trunc(FValue)));
}

}  // namespace rtl
