/*
 * Builds DecimalDigits from doubles and Currency values, rounds them, and writes them as fixed,
 * general or exponent text using the LocaleSettings() separators. Both builders finish with
 * StripZeros, so Digits never has leading or trailing zeros. Both rounding methods go through
 * Keep. The text functions take DecimalDigits by value, round the copy, and then read IntegerPart
 * and Fraction.
 */
#include "platform/rtl/DecimalDigits.h"

#include "platform/rtl/FormatSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rtl::detail {

namespace {

void StripZeros(DecimalDigits& d)
{
    int lead = 0;
    while (lead < d.Digits.size() && d.Digits[lead] == '0') ++lead;
    if (lead) {
        d.Digits.remove(0, lead);
        // Each leading zero lowers the exponent: "0012" with exponent 4 becomes "12" with exponent
        // 2.
        d.Exponent -= lead;
    }
    while (!d.Digits.isEmpty() && d.Digits.endsWith('0')) d.Digits.chop(1);
    // Zero always gets exponent 0, so every zero has the same form.
    if (d.Digits.isEmpty()) d.Exponent = 0;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void Keep(DecimalDigits& d, int keep)
{
    if (d.IsZero() || keep >= d.Digits.size()) return;
    // The first kept digit would lie before the stored ones: 0.004 rounded to 0 decimals ("4",
    // exponent -2, keep -2) becomes zero.
    if (keep < 0) {
        d.Digits.clear();
        d.Exponent = 0;
        return;
    }
    bool up = d.Digits[keep] >= '5';
    d.Digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        // The carry moves left through nines: "1995" kept to 3 digits becomes "200", then "2".
        // "999" kept to 2 digits becomes "1" with the exponent raised by one.
        while (i >= 0 && d.Digits[i] == '9') {
            d.Digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            d.Digits[i] = char(d.Digits[i] + 1);
        } else {
            d.Digits.prepend('1');
            d.Exponent += 1;
        }
    }
    StripZeros(d);
}

QString ExponentDigits(int exponent, bool alwaysSign, int minDigits)
{
    QString s;
    if (exponent < 0)
        s += u'-';
    else if (alwaysSign)
        s += u'+';
    // Exponent -5 with minDigits 2 gives "-05".
    s += QString::number(std::abs(exponent)).rightJustified(minDigits, u'0');
    return s;
}

}  // namespace

DecimalDigits DecimalDigits::FromDouble(double value, int significant)
{
    DecimalDigits d;
    if (std::isnan(value)) {
        d.NaN = true;
        return d;
    }
    d.Negative = std::signbit(value);
    if (std::isinf(value)) {
        d.Infinite = true;
        return d;
    }
    if (value == 0.0) {
        d.Negative = false;
        return d;
    }
    // "d.ddddde+XX", independent of the C library's locale.
    char buf[64];
    // The precision argument counts digits after the point, so it is the significant count minus
    // one, with that count clamped to 1..17.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                             qBound(1, significant, 17) - 1);
    QByteArray text(buf, int(res.ptr - buf));
    const int e = int(text.indexOf('e'));
    for (int i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9') d.Digits.append(text[i]);
    // to_chars writes d.ddd while DecimalDigits uses 0.ddd, hence +1: 1.5e+02 gives "15" with
    // exponent 3.
    d.Exponent = text.mid(e + 1).toInt() + 1;
    StripZeros(d);
    return d;
}

DecimalDigits DecimalDigits::FromCurrency(Currency value)
{
    DecimalDigits d;
    int64_t raw = value.Raw();
    d.Negative = raw < 0;
    // Absolute value taken without negating INT64_MIN in signed arithmetic.
    uint64_t a = raw < 0 ? uint64_t(-(raw + 1)) + 1 : uint64_t(raw);
    d.Digits = QByteArray::number(qulonglong(a));
    // 12.5 is raw 125000, giving "125000" with exponent 2, stripped to "125".
    d.Exponent = int(d.Digits.size()) - 4;
    StripZeros(d);
    if (d.IsZero()) d.Negative = false;
    return d;
}

void DecimalDigits::RoundDecimals(int decimals)
{
    // Exponent counts the integer digits, so keeping Exponent + decimals digits ends at the wanted
    // decimal place.
    Keep(*this, Exponent + decimals);
}

void DecimalDigits::RoundSignificant(int digits)
{
    Keep(*this, digits);
}

QByteArray DecimalDigits::IntegerPart() const
{
    if (IsZero() || Exponent <= 0) return QByteArray();
    QByteArray s = Digits.left(Exponent);
    while (s.size() < Exponent) s.append('0');
    return s;
}

QByteArray DecimalDigits::Fraction(int decimals) const
{
    QByteArray s;
    s.reserve(decimals);
    for (int i = 0; i < decimals; ++i) {
        int j = Exponent + i;
        // Positions before or after the stored digits read as '0'.
        s.append(j >= 0 && j < Digits.size() ? Digits[j] : '0');
    }
    return s;
}

QString Group(const QByteArray& integerDigits, QChar separator)
{
    QString s;
    const int n = int(integerDigits.size());
    for (int i = 0; i < n; ++i) {
        s += QChar(integerDigits[i]);
        int fromRight = n - i - 1;
        // A separator follows each digit that has a non-zero multiple of three digits to its
        // right.
        if (fromRight > 0 && fromRight % 3 == 0) s += separator;
    }
    return s;
}

QString FixedText(DecimalDigits d, int decimals, bool thousands)
{
    const FormatSettings& fs = LocaleSettings();
    d.RoundDecimals(decimals);
    QByteArray whole = d.IntegerPart();
    // A value below 1 has an empty integer part, which is shown as "0".
    if (whole.isEmpty()) whole = "0";
    QString s = thousands ? Group(whole, fs.ThousandSeparator) : QString::fromLatin1(whole);
    if (decimals > 0) s += fs.DecimalSeparator + QString::fromLatin1(d.Fraction(decimals));
    return s;
}

QString GeneralText(DecimalDigits d, int precision, int minExponentDigits)
{
    if (d.NaN) return QStringLiteral("NAN");
    if (d.Infinite) return d.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    d.RoundSignificant(precision);
    if (d.IsZero()) return QStringLiteral("0");
    const FormatSettings& fs = LocaleSettings();
    QString s = d.Negative ? QStringLiteral("-") : QString();
    // Fixed notation is used for exponents from -4 to precision: 0.00012 (exponent -3) stays
    // fixed, while 1E20 (exponent 21 with precision 15) does not.
    if (d.Exponent <= precision && d.Exponent >= -4) {
        QByteArray whole = d.IntegerPart();
        s += whole.isEmpty() ? QStringLiteral("0") : QString::fromLatin1(whole);
        int decimals = int(d.Digits.size()) - d.Exponent;
        if (decimals > 0) s += fs.DecimalSeparator + QString::fromLatin1(d.Fraction(decimals));
    } else {
        s += QChar(d.Digits[0]);
        if (d.Digits.size() > 1) s += fs.DecimalSeparator + QString::fromLatin1(d.Digits.mid(1));
        // One digit goes before the separator, so the printed exponent is Exponent - 1.
        s += u'E' + ExponentDigits(d.Exponent - 1, false, minExponentDigits);
    }
    return s;
}

QString ExponentText(DecimalDigits d, int precision, int minExponentDigits)
{
    if (d.NaN) return QStringLiteral("NAN");
    if (d.Infinite) return d.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    d.RoundSignificant(precision);
    const FormatSettings& fs = LocaleSettings();
    // A value that rounds to zero is shown without a minus sign.
    QString s = (d.Negative && !d.IsZero()) ? QStringLiteral("-") : QString();
    QByteArray m = d.Digits;
    while (m.size() < precision) m.append('0');
    s += QChar(m[0]);
    if (precision > 1) s += fs.DecimalSeparator + QString::fromLatin1(m.mid(1, precision - 1));
    s += u'E' + ExponentDigits(d.IsZero() ? 0 : d.Exponent - 1, true, minExponentDigits);
    return s;
}

}  // namespace rtl::detail
