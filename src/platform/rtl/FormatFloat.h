#pragma once
// Numbers and money as picture formats write them ("#,##0.00", "$,0.00;-$,0.00"), under LocaleSettings().
#include "platform/rtl/Currency.h"

#include <QString>

namespace rtl {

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

}  // namespace rtl
