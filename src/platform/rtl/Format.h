#pragma once
// printf-like text formatting ("%d", "%.2f", "%s"), under LocaleSettings(); with the picture and date-time
// formatters, so that one include gives every formatter.
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"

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

}  // namespace rtl
