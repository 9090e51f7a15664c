#pragma once
// The platform's date-time value: days since 1899-12-30, the fraction the time of day (25569 = 1970-01-01).
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

namespace rtl {

class TDateTime {
public:
    static constexpr double UnixEpoch = 25569.0;

    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double value) : FValue(value) {}

    // Local wall-clock time, no time-zone shift: the value names the same calendar day and hour.
    static TDateTime FromQDateTime(const QDateTime& dt);
    static TDateTime FromDate(const QDate& d);
    static TDateTime EncodeDate(int year, int month, int day);                // raises EConvertError when invalid
    static TDateTime EncodeTime(int hour, int minute, int second, int msec);  // raises EConvertError when invalid
    static TDateTime FromUnix(qint64 seconds) { return TDateTime(double(seconds) / 86400.0 + UnixEpoch); }
    static TDateTime Now();  // through the clock seam (rtl::Clock)
    static TDateTime Today();

    constexpr double Value() const { return FValue; }
    QDateTime ToQDateTime() const;
    QDate ToDate() const;
    QTime ToTime() const;
    TDateTime DateOf() const;  // the day, time of day dropped
    TDateTime TimeOf() const;  // the time of day alone
    TDateTime IncDay(double days) const { return TDateTime(FValue + days); }

    friend constexpr bool operator==(TDateTime a, TDateTime b) = default;
    friend constexpr auto operator<=>(TDateTime a, TDateTime b) = default;

private:
    double FValue = 0.0;
};

// The clock the module reads "now" from: tests set a fixed time, nullptr restores the system clock.
namespace Clock {
void SetFixed(const QDateTime* fixed);
QDateTime Now();
bool IsFixed();  // a test has fixed the time
}  // namespace Clock

}  // namespace rtl
