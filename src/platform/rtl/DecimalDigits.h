#pragma once
// Decimal digits of a number, shared by the formatting and conversion routines of this folder.
#include "platform/rtl/Currency.h"

#include <QByteArray>
#include <QString>

namespace rtl::detail {

// value = 0.d1 d2 d3 ... x 10^Exponent; Digits holds no leading or trailing zeros, empty for zero.
struct DecimalDigits {
    bool Negative = false;
    bool NaN = false;
    bool Infinite = false;
    QByteArray Digits;
    int Exponent = 0;

    bool IsZero() const { return Digits.isEmpty(); }
    // Fifteen significant digits: the decimal the user typed, not the binary fraction's tail.
    static DecimalDigits FromDouble(double value, int significant = 15);
    static DecimalDigits FromCurrency(Currency value);

    // Half away from zero, as the platform rounds what it shows.
    void RoundDecimals(int decimals);
    void RoundSignificant(int digits);

    // Integer digits without leading zeros (empty below 1) and `decimals` digits after the point.
    QByteArray IntegerPart() const;
    QByteArray Fraction(int decimals) const;
};

// "1234567" -> "1,234,567" with the given separator.
QString Group(const QByteArray& integerDigits, QChar separator);
// Fixed notation with exactly `decimals` decimals (rounded), optional thousands separators; no sign.
QString FixedText(DecimalDigits d, int decimals, bool thousands);
// General notation with up to `precision` significant digits; sign included.
QString GeneralText(DecimalDigits d, int precision, int minExponentDigits);
// "-d.ddd E+ddd" with `precision` digits in all; sign included.
QString ExponentText(DecimalDigits d, int precision, int minExponentDigits);

}  // namespace rtl::detail
