#pragma once
// The stored forms of a date and time, "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-ddTHH:mm:ss.zzz",
// read by position: one reader for a column's UTF-8 bytes and for a field's text.
#include <QChar>
#include <QDateTime>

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

template <typename Ch>
bool ParseDateTime(const Ch* p, qsizetype n, QDateTime& out)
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
    out = QDateTime(date, time);
    return out.isValid();
}

}  // namespace db::stored
