/*
 * Writes the header of a log line as UTF-8 into a std::string: the time stamp, an optional
 * eight-digit hex thread id and the severity tag padded to five, separated by blanks. Append calls
 * AppendStamp, which takes a hand-written path for the default format and otherwise hands the
 * stamp to the run time's FormatDateTime. On the hand-written path the date-and-time text of the
 * current second is cached in the TLogLineHeader object, so a header object reused for a stream of
 * lines formats each second once. AppendRest then adds the thread id and tag and totals the width
 * in characters, not bytes, because the time separator may take several UTF-8 bytes. The free
 * functions at the end build a fresh header per call.
 */
#include "logging/uvornLogLineHeader.h"

#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatSettings.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

// Splits a local second count into a day since 1970-01-01 and the second within that day.
constexpr qint64 kSecondsPerDay = 86400;
// Width in characters of "yyyy-mm-dd hh:nn:ss.zzz": 19 for the date and time plus 4 for the dot
// and milliseconds; a multi-byte separator still counts as one character.
constexpr qsizetype kDefaultStampChars = 23;
// Shorter tags are padded with blanks up to this width; longer ones are written whole.
constexpr qsizetype kTagWidth = 5;

// Writes exactly `width` digits, filled from the right, so 7 with width 3 gives "007" and 12345
// with width 4 gives "2345"; `width` must not exceed 8, the size of the buffer.
void AppendDigits(std::string& out, int v, int width)
{
    char digits[8];
    for (int i = width - 1; i >= 0; --i, v /= 10) digits[i] = char('0' + v % 10);
    out.append(digits, size_t(width));
}

// "yyyy-mm-dd hh:nn:ss" with the locale's time separator (UTF-8); false, nothing written, for a year out of
// four digits.
bool AppendWallTime(std::string& out, const QDate& d, int hour, int minute, int second, char16_t sep)
{
    if (d.year() < 0 || d.year() > 9999) return false;
    // The separator starts out as its single byte; a non-ASCII one is replaced by its UTF-8 bytes,
    // which a single UTF-16 unit never makes longer than three.
    char sepText[4] = {char(sep), 0, 0, 0};
    size_t sepBytes = 1;
    if (sep >= 0x80) {
        const QByteArray bytes = QString(QChar(sep)).toUtf8();
        sepBytes = size_t(std::min<qsizetype>(bytes.size(), 3));
        std::memcpy(sepText, bytes.constData(), sepBytes);
    }
    AppendDigits(out, d.year(), 4);
    out += '-';
    AppendDigits(out, d.month(), 2);
    out += '-';
    AppendDigits(out, d.day(), 2);
    out += ' ';
    AppendDigits(out, hour, 2);
    out.append(sepText, sepBytes);
    AppendDigits(out, minute, 2);
    out.append(sepText, sepBytes);
    AppendDigits(out, second, 2);
    return true;
}

}  // namespace

qsizetype TLogLineHeader::Append(std::string& AOut, const QString& AFormat, const QDateTime& AStamp,
                                 const uint32_t* AThreadID, TLogSeverity ASeverity)
{
    // The stamp is written first, and its width in characters is carried into the total that
    // AppendRest returns.
    return AppendRest(AOut, AppendStamp(AOut, AFormat, &AStamp, nullptr), AThreadID, ASeverity);
}

qsizetype TLogLineHeader::Append(std::string& AOut, const QString& AFormat, const vornlog::TClockReading& AReading,
                                 const uint32_t* AThreadID, TLogSeverity ASeverity)
{
    // The reading overload lets the default format skip building a QDateTime.
    return AppendRest(AOut, AppendStamp(AOut, AFormat, nullptr, &AReading), AThreadID, ASeverity);
}

qsizetype TLogLineHeader::AppendStamp(std::string& AOut, const QString& AFormat, const QDateTime* AStamp,
                                      const vornlog::TClockReading* AReading)
{
    // Only the exact default format takes the fast path. When that path refuses a year outside
    // 0..9999, it has appended nothing, so falling through to the general formatter writes the
    // stamp once.
    if (AFormat == DefaultDateTimeFormat()) {
        // A reading's wall time is MSecs plus Offset seconds scaled to milliseconds: MSecs 0 with
        // Offset 3600 gives 3,600,000, that is 01:00:00.000 on 1970-01-01.
        const bool done = AReading ? AppendLocalStamp(AOut, AReading->MSecs + qint64(AReading->Offset) * 1000)
                                   : AppendDefaultStamp(AOut, *AStamp);
        if (done) return kDefaultStampChars;
    }
    const QString stamp = rtl::FormatDateTime(AFormat, AReading ? vornlog::StampOf(*AReading) : *AStamp);
    const QByteArray bytes = stamp.toUtf8();
    AOut.append(bytes.constData(), size_t(bytes.size()));
    // The width is the QString length in UTF-16 units, which is what the continuation lines are
    // indented by.
    return stamp.size();
}

void TLogLineHeader::AppendThreadID(std::string& AOut, uint32_t AThreadID)
{
    // Fills from the last digit backwards, four bits at a time, so 0x1A gives "0000001A"; all
    // eight digits are written every time.
    static const char kHex[] = "0123456789ABCDEF";
    char text[8];
    for (int i = 7; i >= 0; --i, AThreadID >>= 4) text[i] = kHex[AThreadID & 0xF];
    AOut.append(text, 8);
}

qsizetype TLogLineHeader::AppendRest(std::string& AOut, qsizetype AStampChars, const uint32_t* AThreadID,
                                     TLogSeverity ASeverity)
{
    // Counts characters, not bytes: the stamp, then a blank and 8 digits for the thread id, then a
    // blank and the padded tag.
    qsizetype chars = AStampChars;
    if (AThreadID) {
        AOut += ' ';
        AppendThreadID(AOut, *AThreadID);
        chars += 1 + 8;
    }
    AOut += ' ';
    const QString tag = LogSeverityAbbrev(ASeverity);
    for (QChar c : tag) AOut += char(c.unicode());  // the tags are ASCII
    for (qsizetype i = tag.size(); i < kTagWidth; ++i) AOut += ' ';
    // A tag longer than five counts its own length. A four-letter tag gets one pad blank and adds
    // 6, including the blank before it.
    return chars + 1 + std::max(tag.size(), kTagWidth);
}

bool TLogLineHeader::AppendLocalStamp(std::string& AOut, qint64 ALocalMSecs)
{
    // Floor division: -1 ms becomes second -1 with msec 999, so times before 1970 still split into
    // a valid second and millisecond.
    qint64 second = ALocalMSecs / 1000;
    int msec = int(ALocalMSecs % 1000);
    if (msec < 0) {
        msec += 1000;
        --second;
    }
    // The separator is read on every call, so a locale change also invalidates the cached text
    // below.
    const char16_t sep = rtl::LocaleSettings().TimeSeparator.unicode();
    // The date-and-time text is rebuilt only when the second or the separator changes; the
    // milliseconds are appended fresh each time.
    if (second != FStampSecond || sep != FStampSeparator) {
        // Floored again for the day: second -1 gives day -1 and rest 86399, that is 1969-12-31
        // 23:59:59.
        qint64 day = second / kSecondsPerDay;
        qint64 rest = second % kSecondsPerDay;
        if (rest < 0) {
            rest += kSecondsPerDay;
            --day;
        }
        const QDate d = QDate(1970, 1, 1).addDays(day);
        std::string text;
        // Built in a scratch string so that a rejected year leaves both the cache and AOut
        // untouched.
        if (!AppendWallTime(text, d, int(rest / 3600), int(rest / 60 % 60), int(rest % 60), sep)) return false;
        // At most 17 ASCII bytes plus two separators of up to three bytes each, 23 in all, which
        // fits the 32 bytes of FStampText.
        std::memcpy(FStampText, text.data(), text.size());
        FStampBytes = text.size();
        FStampSecond = second;
        FStampSeparator = sep;
    }
    // msec is 0..999 after the adjustment above, so it always gives three digits: 45 gives ".045".
    const char millis[4] = {'.', char('0' + msec / 100), char('0' + msec / 10 % 10), char('0' + msec % 10)};
    AOut.append(FStampText, FStampBytes);
    AOut.append(millis, 4);
    return true;
}

bool TLogLineHeader::AppendDefaultStamp(std::string& AOut, const QDateTime& AStamp)
{
    // UTC and fixed-offset stamps go through the cached path. Local-time and time-zone stamps use
    // their own date and time and bypass the cache.
    const Qt::TimeSpec kind = AStamp.timeSpec();
    // The wall time from the stamp's instant and offset.
    if (kind == Qt::UTC || kind == Qt::OffsetFromUTC)
        return AppendLocalStamp(AOut, AStamp.toMSecsSinceEpoch() + qint64(AStamp.offsetFromUtc()) * 1000);
    const QTime t = AStamp.time();
    if (!AppendWallTime(AOut, AStamp.date(), t.hour(), t.minute(), t.second(),
                        rtl::LocaleSettings().TimeSeparator.unicode()))
        return false;
    AOut += '.';
    AppendDigits(AOut, t.msec(), 3);
    return true;
}

namespace vornlog {

QString FormatLogDateTime(const QString& AFormat, const QDateTime& ADateTime)
{
    // A fresh header is made per call, so its second cache never carries over between calls.
    TLogLineHeader header;
    std::string text;
    header.AppendStamp(text, AFormat, &ADateTime, nullptr);
    // Decoded from UTF-8 because the stamp may hold a non-ASCII separator.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString FormatThreadID(uint32_t AThreadID)
{
    std::string text;
    TLogLineHeader::AppendThreadID(text, AThreadID);
    // Latin-1 is enough because the digits are ASCII.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace vornlog
