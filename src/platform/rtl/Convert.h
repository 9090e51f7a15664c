#pragma once
// Text and variant conversions under LocaleSettings(): numbers, dates and money read and written in the
// user's formats.
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace rtl {

// Integers: leading blanks, an optional sign, then decimal digits or hexadecimal ones after "$", "x" or
// "0x" (either case); nothing may follow. Hexadecimal text may use the type's whole unsigned range
// ("$FFFFFFFF" is -1). Bad text raises EConvertError "'abc' is not a valid integer value".
int StrToInt(const QString& s);
bool TryStrToInt(const QString& s, int& value);
int StrToIntDef(const QString& s, int def);
qint64 StrToInt64(const QString& s);
bool TryStrToInt64(const QString& s, qint64& value);
qint64 StrToInt64Def(const QString& s, qint64 def);
// A sign is accepted only before a zero.
quint64 StrToUInt64(const QString& s);
bool TryStrToUInt64(const QString& s, quint64& value);
quint64 StrToUInt64Def(const QString& s, quint64 def);

// The leading number of a text, never an error: blanks skipped, an optional "+" ("-" only before zeros),
// "$", "x" or "0x" for hexadecimal, digits up to the first other character; no digit gives 0; a number
// too large keeps the digits that fit.
quint64 LeadingUInt64(const QString& s);

// Floating point: blanks around, an optional sign, digits with the locale's decimal separator (no
// thousands separators), an optional exponent. Bad text: "'abc' is not a valid floating point value".
double StrToFloat(const QString& s);
bool TryStrToFloat(const QString& s, double& value);
double StrToFloatDef(const QString& s, double def);

// Money from text in the same form, exact to four decimals.
Currency StrToCurr(const QString& s);
bool TryStrToCurr(const QString& s, Currency& value);
Currency StrToCurrDef(const QString& s, Currency def);

// Booleans: any number (non-zero is true) or the words True / False in any letter case.
bool StrToBool(const QString& s);
bool TryStrToBool(const QString& s, bool& value);
bool StrToBoolDef(const QString& s, bool def);

QString IntToStr(qint64 value);
// Up to 15 significant digits, the locale's decimal separator; "1E20", "1.5E-7" when fixed won't do.
QString FloatToStr(double value);
// "-1" / "0", or "True" / "False" with useBoolStrs.
QString BoolToStr(bool value, bool useBoolStrs = false);

// Variants. Null means an invalid or null QVariant. Every conversion below except VarToStr raises
// EVariantError for null and for a value it cannot convert.
bool VarIsNull(const QVariant& v);
// Whether the variant holds an integer of any width or signedness, char included; a Boolean is not one.
bool VarIsInteger(const QVariant& v);
QString VarToStr(const QVariant& v);  // null gives empty text
QString VarToStrNotNull(const QVariant& v);
int VarToInt(const QVariant& v);  // decimal text and doubles round halves to even
qint64 VarToInt64(const QVariant& v);
quint64 VarToUInt64(const QVariant& v);
double VarToDouble(const QVariant& v);
bool VarToBool(const QVariant& v);  // as StrToBool for text, non-zero for numbers
Currency VarToCurr(const QVariant& v);
TDateTime VarToDateTime(const QVariant& v);  // dates, numbers (days) and text "yyyy-mm-dd[ hh:nn[:ss]]"
                                             // or the locale's "dd/mm/yyyy[ hh:nn[:ss]]"

}  // namespace rtl
