/*
 * Writes a date and time by a pattern of letter tokens under the current locale settings.
 * AppendDateTime walks the pattern once, copying quoted text and non-letters, turning "/" and ":"
 * into the locale separators and expanding each run of one letter; tokens that stand for a whole
 * locale format recurse, at most two levels deep. afterHour survives separators so that m or mm
 * right after an hour writes minutes, and AmPmFollows looks ahead to put hours on the 12-hour
 * clock. The public functions supply a default value and pattern before calling in.
 */
#include "platform/rtl/FormatDateTime.h"

#include "platform/rtl/FormatSettings.h"

namespace rtl {

namespace {

bool IsLetter(QChar c)
{
    // Only ASCII letters are tokens; any other character is copied as it stands.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char Upper(QChar c)
{
    return char(c.unicode() >= 'a' && c.unicode() <= 'z' ? c.unicode() - 32 : c.unicode());
}

bool StartsAt(const QString& s, int i, QLatin1StringView what)
{
    // Compares ignoring case; near the end mid returns fewer characters, which never match.
    return QStringView(s).mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// An am/pm marker later in the pattern makes the hour a 12-hour one.
bool AmPmFollows(const QString& fmt, int from)
{
    // Scans from just after the hour token to the end of the pattern, not only the next token,
    // skipping quoted text; an unclosed quote ends the search with false.
    const int n = int(fmt.size());
    for (int i = from; i < n; ++i) {
        QChar c = fmt[i];
        if (c == u'\'' || c == u'"') {
            int close = int(fmt.indexOf(c, i + 1));
            if (close < 0) return false;
            i = close;
        } else if (Upper(c) == 'A') {
            if (StartsAt(fmt, i, QLatin1StringView("am/pm")) || StartsAt(fmt, i, QLatin1StringView("a/p")) ||
                StartsAt(fmt, i, QLatin1StringView("ampm")))
                return true;
        }
    }
    return false;
}

QString Two(int v)
{
    // Pads to at least two digits: 7 gives 07, 123 stays 123.
    return QString::number(v).rightJustified(2, u'0');
}

void AppendDateTime(QString& out, const QString& fmt, const QDate& date, const QTime& time, int depth)
{
    const FormatSettings& fs = LocaleSettings();
    const int n = int(fmt.size());
    bool afterHour = false;
    int i = 0;
    auto run = [&](char letter) {
        // Counts the run of one letter in either case from i, so "Mm" is a run of two.
        int count = 0;
        while (i + count < n && Upper(fmt[i + count]) == letter) ++count;
        return count;
    };
    auto nested = [&](const QString& inner) {
        // Depths 0 to 2 expand; a locale format reached deeper writes nothing, which keeps formats
        // that name each other from recursing without end.
        if (depth < 2) AppendDateTime(out, inner, date, time, depth + 1);
    };
    while (i < n) {
        const QChar c = fmt[i];
        if (c == u'\'' || c == u'"') {
            int close = int(fmt.indexOf(c, i + 1));
            // An unclosed quote makes the rest of the pattern literal; i then passes n and the
            // loop ends.
            int end = close < 0 ? n : close;
            out += fmt.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == u'/') {
            out += fs.DateSeparator;
            ++i;
            continue;
        }
        if (c == u':') {
            out += fs.TimeSeparator;
            ++i;
            continue;
        }
        if (!IsLetter(c)) {
            out += c;
            ++i;
            continue;
        }

        const char letter = Upper(c);
        // hourToken marks the token just written; separators and literals continue before the
        // update at the end of the loop, so afterHour survives them, while every letter token
        // resets it.
        bool hourToken = false;
        int count = 1;
        switch (letter) {
        case 'Y':
            count = run('Y');
            // One or two letters give the year mod 100 in two digits (2005 gives 05); three or
            // more give at least four digits.
            out += count <= 2 ? Two(date.year() % 100) : QString::number(date.year()).rightJustified(4, u'0');
            break;
        case 'M':
            count = run('M');
            // Only m and mm turn into minutes after an hour; mmm and mmmm stay month names.
            if (afterHour && count <= 2) {
                out += count == 1 ? QString::number(time.minute()) : Two(time.minute());
            } else if (count == 1) {
                out += QString::number(date.month());
            } else if (count == 2) {
                out += Two(date.month());
            } else {
                // Clamps the month before indexing the name tables, which start at 0 for January.
                const int m = qBound(1, date.month(), 12) - 1;
                out += count == 3 ? fs.ShortMonthNames[m] : fs.LongMonthNames[m];
            }
            break;
        case 'D': {
            count = run('D');
            // dayOfWeek runs from Monday 1 to Sunday 7; % 7 makes Sunday 0 for the day-name
            // tables.
            const int dow = date.dayOfWeek() % 7;  // Sunday first
            switch (count) {
            case 1: out += QString::number(date.day()); break;
            case 2: out += Two(date.day()); break;
            case 3: out += fs.ShortDayNames[qMax(0, dow)]; break;
            case 4: out += fs.LongDayNames[qMax(0, dow)]; break;
            case 5: nested(fs.ShortDateFormat); break;
            default: nested(fs.LongDateFormat); break;
            }
            break;
        }
        case 'H': {
            count = run('H');
            int h = time.hour();
            if (AmPmFollows(fmt, i + count)) {
                // On the 12-hour clock 13 gives 1 and 0 gives 12.
                h %= 12;
                if (h == 0) h = 12;
            }
            out += count == 1 ? QString::number(h) : Two(h);
            hourToken = true;
            break;
        }
        case 'N':
            count = run('N');
            out += count == 1 ? QString::number(time.minute()) : Two(time.minute());
            break;
        case 'S':
            count = run('S');
            out += count == 1 ? QString::number(time.second()) : Two(time.second());
            break;
        case 'Z':
            count = run('Z');
            // z writes milliseconds unpadded and zzz in three digits: 5 ms gives 5 and 005.
            out += count >= 3 ? QString::number(time.msec()).rightJustified(3, u'0') : QString::number(time.msec());
            break;
        case 'T':
            count = run('T');
            nested(count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat);
            break;
        case 'C':
            count = run('C');
            nested(fs.ShortDateFormat);
            // The time is added only when it is not exactly midnight.
            if (time.msecsSinceStartOfDay() != 0) {
                out += u' ';
                nested(fs.LongTimeFormat);
            }
            break;
        case 'A': {
            const bool pm = time.hour() >= 12;
            if (StartsAt(fmt, i, QLatin1StringView("am/pm"))) {
                // Written in the letter case of the pattern: "AM/PM" gives "PM", "am/pm" "pm".
                out += pm ? fmt.mid(i + 3, 2) : fmt.mid(i, 2);
                count = 5;
            } else if (StartsAt(fmt, i, QLatin1StringView("a/p"))) {
                // a/p writes one letter of the pattern itself, so "A/P" gives P after noon.
                out += pm ? fmt[i + 2] : fmt[i];
                count = 3;
            } else if (StartsAt(fmt, i, QLatin1StringView("ampm"))) {
                // ampm writes the locale's own strings instead of pattern letters.
                out += pm ? fs.TimePMString : fs.TimeAMString;
                count = 4;
            } else {
                // An "a" that starts no marker is copied and counts as one character.
                out += c;
            }
            break;
        }
        default: out += c; break;
        }
        // "m" right after an hour (separators and literals between them) means minutes.
        afterHour = hourToken;
        // count is the length of the token just written; every arm leaves it at least 1, so the
        // loop always advances.
        i += count;
    }
}

}  // namespace

QString FormatDateTime(const QString& pattern, const QDateTime& value)
{
    // An invalid value is replaced by the date-time of TDateTime 0, so it still formats.
    QDateTime dt = value.isValid() ? value : TDateTime(0.0).ToQDateTime();
    QString out;
    // An empty pattern is the c token.
    AppendDateTime(out, pattern.isEmpty() ? QStringLiteral("c") : pattern, dt.date(), dt.time(), 0);
    return out;
}

QString FormatDateTime(const QString& pattern, TDateTime value)
{
    // Converts the value and formats it through the QDateTime overload.
    return FormatDateTime(pattern, value.ToQDateTime());
}

}  // namespace rtl
