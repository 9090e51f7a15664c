#pragma once
// The stored forms of a date and time, "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-ddTHH:mm:ss.zzz",
// read by position: one reader for a column's UTF-8 bytes and for a field's text.
#include <QChar>
#include <QDateTime>

#include <array>
#include <limits>

namespace db::stored {

inline char16_t Unit(unsigned char c)
{
    return c;
}
inline char16_t Unit(QChar c)
{
    return c.unicode();
}

template <typename Ch>
int Digits(const Ch* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = Unit(p[i]);
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// Local date-times already made, by their wall-clock reading. Making one asks the system for the zone's rules
// (a full local conversion, the bulk of reading a date-time column); copying one made from the same reading
// gives the same value at the cost of a copy. Only days of exactly 24 hours are kept: on the day the clock
// changes, a reading of the hour that comes twice has no one answer (the system's depends on the conversion it
// made before), so each is made again as it comes. Kept for one column of one read, over which the zone stays
// as it is; a few recent readings, as the rows of a schedule repeat their hours.
class LocalTimes {
public:
    // QDateTime(date, time) in local time.
    QDateTime Make(const QDate& date, const QTime& time)
    {
        const qint64 key = (date.toJulianDay() << 27) | time.msecsSinceStartOfDay();
        Slot& s = FSlots[Index(key / 1000)];
        if (s.Key == key) return s.Value;
        QDateTime made(date, time);
        if (PlainDay(date.toJulianDay())) s = {key, made};
        return made;
    }

private:
    static constexpr int kBits = 6;
    static size_t Index(qint64 n) { return size_t((quint64(n) * 0x9E3779B97F4A7C15ull) >> (64 - kBits)); }
    static constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    bool PlainDay(qint64 day)
    {
        const qint64 a = Midnight(day), b = Midnight(day + 1);
        return a != kNone && b != kNone && b - a == 86400000;
    }
    // The instant the day starts (kNone when its midnight has no local time), each day's worked out once.
    qint64 Midnight(qint64 day)
    {
        Day& d = FDays[Index(day)];
        if (d.Julian != day) {
            const QDateTime m(QDate::fromJulianDay(day), QTime(0, 0));
            d = {day, m.isValid() ? m.toMSecsSinceEpoch() : kNone};
        }
        return d.Instant;
    }
    struct Slot {
        qint64 Key = kNone;
        QDateTime Value;
    };
    struct Day {
        qint64 Julian = kNone;
        qint64 Instant = kNone;
    };
    std::array<Slot, size_t(1) << kBits> FSlots;
    std::array<Day, size_t(1) << kBits> FDays;
};

// `times`, when given, keeps the local date-times made for the next values of the same column.
template <typename Ch>
bool ParseDateTime(const Ch* p, qsizetype n, QDateTime& out, LocalTimes* times = nullptr)
{
    if (n != 10 && n != 19 && n != 23) return false;
    if (Unit(p[4]) != u'-' || Unit(p[7]) != u'-') return false;
    const int y = Digits(p, 4), mo = Digits(p + 5, 2), d = Digits(p + 8, 2);
    if (y < 0 || mo < 0 || d < 0) return false;
    int h = 0, mi = 0, se = 0, ms = 0;
    if (n > 10) {
        if ((Unit(p[10]) != u' ' && Unit(p[10]) != u'T') || Unit(p[13]) != u':' || Unit(p[16]) != u':') return false;
        h = Digits(p + 11, 2), mi = Digits(p + 14, 2), se = Digits(p + 17, 2);
        if (h < 0 || mi < 0 || se < 0) return false;
        if (n == 23) {
            if (Unit(p[19]) != u'.') return false;
            ms = Digits(p + 20, 3);
            if (ms < 0) return false;
        }
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, se, ms);
    if (!date.isValid() || !time.isValid()) return false;
    out = times ? times->Make(date, time) : QDateTime(date, time);
    return out.isValid();
}

}  // namespace db::stored
