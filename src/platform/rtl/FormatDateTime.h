#pragma once
// Dates and times as the field formats write them ("dd/mm/yyyy", "hh:nn", "mmm"), under LocaleSettings().
#include "platform/rtl/DateTime.h"

#include <QDateTime>
#include <QString>

namespace rtl {

// Date-time patterns: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after h or hh), yy yyyy,
// h hh (12-hour when am/pm, a/p or ampm follows), n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, "/" and ":"
// as the locale's separators, quoted literal text; letters are read in either case. An empty pattern is "c".
QString FormatDateTime(const QString& pattern, const QDateTime& value);
QString FormatDateTime(const QString& pattern, TDateTime value);

}  // namespace rtl
