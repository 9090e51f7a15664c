#pragma once
// The header every log line starts with, written the same way for every writer: the time stamp, the
// thread id (where the writer shows it) and the severity tag padded to five, separated by blanks.
#include "logging/uvornLogClock.h"
#include "logging/uvornLogTypes.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>

class TLogLineHeader {
public:
    // The format every writer stamps with unless told otherwise.
    static QString DefaultDateTimeFormat() { return QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"); }

    // Appends the header (UTF-8) of a line stamped `AStamp`, or from `AReading`, in the date-time format
    // `AFormat`; without a thread id when `AThreadID` is null. Answers its width in characters, by which the
    // continuation lines of the entry are indented (plus the blank after it).
    qsizetype Append(std::string& AOut, const QString& AFormat, const QDateTime& AStamp, const uint32_t* AThreadID,
                     TLogSeverity ASeverity);
    qsizetype Append(std::string& AOut, const QString& AFormat, const vornlog::TClockReading& AReading,
                     const uint32_t* AThreadID, TLogSeverity ASeverity);

    // The stamp alone, as Append writes it; its width in characters.
    qsizetype AppendStamp(std::string& AOut, const QString& AFormat, const QDateTime* AStamp,
                          const vornlog::TClockReading* AReading);
    // Eight upper-case hexadecimal digits.
    static void AppendThreadID(std::string& AOut, uint32_t AThreadID);

private:
    qsizetype AppendRest(std::string& AOut, qsizetype AStampChars, const uint32_t* AThreadID, TLogSeverity ASeverity);
    // The stamp in the default format; false, with nothing appended, for a year out of four digits.
    bool AppendDefaultStamp(std::string& AOut, const QDateTime& AStamp);
    // The same for a wall time in milliseconds since 1970-01-01 local time.
    bool AppendLocalStamp(std::string& AOut, qint64 ALocalMSecs);

    // "yyyy-mm-dd hh:nn:ss" of the last stamp's second, kept while the second and the separator stay: a
    // stream of lines formats each second once.
    int64_t FStampSecond = INT64_MIN;  // in seconds since 1970-01-01 local time
    char16_t FStampSeparator = 0;
    char FStampText[32] = {};
    size_t FStampBytes = 0;
};

namespace vornlog {
// The time stamp as a line header writes it, in a date-time format of the run time ("yyyy-mm-dd hh:nn:ss.zzz"
// and the like).
QString FormatLogDateTime(const QString& AFormat, const QDateTime& ADateTime);
// Eight upper-case hexadecimal digits, as a line header writes them.
QString FormatThreadID(uint32_t AThreadID);
}  // namespace vornlog
