#pragma once
// Text formatting with format strings ("%d", "#,##0.00", "dd/mm/yyyy"), always under LocaleSettings().
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QDateTime>
#include <QString>
#include <QVarLengthArray>
#include <QVariantList>

namespace rtl {

// printf-like formatting: "%" [index ":"] ["-"] [width] ["." precision] type, "%%" for a percent sign.
// Types (either letter case): d u x (upper-case digits) take integers; e f g n m take doubles or Currency;
// s takes text (QString, QChar, QByteArray as UTF-8); p takes a pointer. index, width and precision may
// be "*" (the next value, an integer). A value of the wrong kind, too few values or a broken placeholder
// raise EFormatError; values left over are ignored.
QString Format(const QString& fmt, const QVariantList& args);

// Format's text appended to `out`, for callers that keep it on the stack. When it raises, `out` is left
// partly written.
using FormatBuffer = QVarLengthArray<char16_t, 256>;
void FormatTo(FormatBuffer& out, const QString& fmt, const QVariantList& args);

// Picture formats: up to three sections separated by ';' (positive; negative; zero), digit placeholders
// "0" (always a digit) and "#" (a digit when significant), "." the decimal separator, any "," turns on
// thousands separators, "E+" "E-" "e+" "e-" with up to four "0" for the exponent, text in single or double
// quotes and every other character ("%", "$", blanks, letters) written as it stands. A value that rounds to
// zero is written as zero, without a sign. An empty pattern gives the general format.
QString FormatFloat(const QString& pattern, double value);
QString FormatCurr(const QString& pattern, Currency value);
// Money as the windows show it where nothing else is asked for: FormatCurr with MoneyFormat().
QString MoneyFormat();  // "$,0.00;-$,0.00"
QString FormatMoney(Currency value);

// Date-time patterns: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after h or hh), yy yyyy,
// h hh (12-hour when am/pm, a/p or ampm follows), n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, "/" and ":"
// as the locale's separators, quoted literal text; letters are read in either case. An empty pattern is "c".
QString FormatDateTime(const QString& pattern, const QDateTime& value);
QString FormatDateTime(const QString& pattern, TDateTime value);

}  // namespace rtl
