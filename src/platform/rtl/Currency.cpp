/*
 * Implements Currency's conversions and arithmetic on its raw count of ten-thousandths. Text is
 * parsed into an exact 128-bit integer of its digits, scaled by powers of ten to ten-thousandths,
 * and then passed through DivideHalfEven, which does the one rounding step and the range check.
 * Doubles become 15-digit text and go through the same parser. Multiplication, division and
 * Rounded also go through DivideHalfEven, and text output splits the absolute raw value by Scale.
 */
#include "platform/rtl/Currency.h"

#include "platform/rtl/Exception.h"

#include <cmath>
#include <limits>

namespace rtl {

namespace {

// num / den rounded to the nearest integer, halves to even.
int64_t DivideHalfEven(__int128 num, __int128 den)
{
    // With a positive divisor, the remainder test below can compare against den directly, and the
    // rounding direction depends on num's sign alone.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // C++ division truncates toward zero: 35/10 gives q 3, r 5; twice equals den and q is odd, so
    // q becomes 4, while 25/10 stays 2 and -35/10 becomes -4.
    __int128 q = num / den;
    __int128 r = num % den;
    if (r != 0) {
        __int128 twice = (r < 0 ? -r : r) * 2;
        bool away = twice > den || (twice == den && (q % 2 != 0));
        if (away) q += (num < 0) ? -1 : 1;
    }
    // The check comes after rounding, because rounding can carry a quotient past the int64 limit;
    // TryFromString catches this error and returns false.
    if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
        throw EConvertError(
            QStringLiteral("La cantidad es demasiado grande: el máximo es 922,337,203,685,477.5807. "
                           "Escriba una cantidad menor."));
    return int64_t(q);
}

}  // namespace

Currency Currency::FromDouble(double value)
{
    // These values have no decimal text that FromString could read.
    if (std::isnan(value) || std::isinf(value))
        throw EConvertError(
            QStringLiteral("El resultado no es un número y no puede guardarse como cantidad. Revise "
                           "los valores de los que se calcula."));
    // Fifteen significant digits give the decimal the user typed ("2.675", not 2.67499999...).
    return FromString(QString::number(value, 'g', 15));
}

bool Currency::TryFromString(const QString& text, Currency& out)
{
    QString s = text.trimmed();
    if (s.isEmpty()) return false;
    bool negative = false;
    int i = 0;
    if (s[0] == u'-' || s[0] == u'+') {
        negative = s[0] == u'-';
        ++i;
    }
    __int128 digits = 0;
    int decimals = 0;
    bool seenPoint = false, seenDigit = false;
    int exponent = 0;
    for (; i < s.size(); ++i) {
        QChar c = s[i];
        // Only ASCII digits are accepted, because the arithmetic subtracts '0' and that only works
        // for them.
        if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            // Stops a very long string of digits before digits * 10 can pass the 128-bit range.
            if (digits > (__int128(1) << 100)) return false;
            digits = digits * 10 + (c.unicode() - '0');
            if (seenPoint) ++decimals;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else if ((c == u'e' || c == u'E') && seenDigit) {
            bool ok = false;
            exponent = s.mid(i + 1).toInt(&ok);
            if (!ok || exponent > 30 || exponent < -30) return false;
            break;
        } else {
            return false;
        }
    }
    if (!seenDigit) return false;
    // For "1.23456", digits is 123456 with 5 decimals, so shift is -1 and den is 10; 12345.6
    // rounds to raw 12346. For "2.5e-4", 25 / 10 rounds half to even, giving raw 2.
    int shift = 4 - decimals + exponent;  // power of ten that brings the digits to ten-thousandths
    __int128 num = digits, den = 1;
    for (; shift > 0; --shift) num *= 10;
    for (; shift < 0; ++shift) den *= 10;
    if (negative) num = -num;
    // Turning the range error into false keeps this function from throwing.
    try {
        out = FromRaw(DivideHalfEven(num, den));
    } catch (const EConvertError&) {
        return false;
    }
    return true;
}

Currency Currency::FromString(const QString& text)
{
    Currency c;
    if (!TryFromString(text, c)) {
        // a number that does not fit says the limit; anything else says what to type
        bool number = false;
        const double d = text.trimmed().toDouble(&number);
        if (number && std::isfinite(d))
            throw EConvertError(QStringLiteral("%1 es demasiado grande para una cantidad: el máximo es "
                                               "922,337,203,685,477.5807. Escriba una cantidad menor.")
                                    .arg(QString::number(d, 'f', 0)));
        throw EConvertError(QStringLiteral("'%1' no es una cantidad válida. Escriba solo cifras con punto decimal, "
                                           "por ejemplo 1234.50.")
                                .arg(text));
    }
    return c;
}

Currency Currency::FromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid()) return Currency();
    if (value.canConvert<Currency>() && value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // Integers are multiplied by Scale exactly; with a divisor of 1, DivideHalfEven only checks
    // the range.
    case QMetaType::Short: return FromRaw(DivideHalfEven(__int128(value.toLongLong()) * Scale, 1));
    case QMetaType::Double:
    case QMetaType::Float: return FromDouble(value.toDouble());
    default: return FromString(value.toString());
    }
}

int Currency::SignificantDigits() const
{
    // Takes the absolute value without negating INT64_MIN in signed arithmetic: -(raw+1) fits, and
    // adding 1 in unsigned gives 2^63.
    uint64_t a = FRaw < 0 ? uint64_t(-(FRaw + 1)) + 1 : uint64_t(FRaw);
    if (a == 0) return 0;
    while (a % 10 == 0) a /= 10;
    int n = 0;
    for (; a; a /= 10) ++n;
    return n;
}

QString Currency::ToFixedString() const
{
    uint64_t a = FRaw < 0 ? uint64_t(-(FRaw + 1)) + 1 : uint64_t(FRaw);
    // Raw 125000 gives "12.5000" and raw 1 gives "0.0001"; the sign is added afterwards.
    QString s = QString::number(a / Scale) + u'.' + QString::number(a % Scale).rightJustified(4, u'0');
    return FRaw < 0 ? u'-' + s : s;
}

QString Currency::ToString() const
{
    QString s = ToFixedString();
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

QVariant Currency::ToVariant() const
{
    return QVariant::fromValue(*this);
}

Currency Currency::Rounded(int decimals) const
{
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    int64_t unit = 1;
    // unit is 10^(4 - decimals); for 2 decimals it is 100, so raw 26750 (2.675) gives 267.5, which
    // rounds to 268, that is 2.68.
    for (int i = decimals; i < 4; ++i) unit *= 10;
    return FromRaw(DivideHalfEven(FRaw, unit) * unit);
}

Currency operator*(Currency a, Currency b)
{
    // The product of two raws carries Scale twice, so one Scale is divided out: 15000 * 25000 /
    // 10000 = 37500, which is 3.75.
    return Currency::FromRaw(DivideHalfEven(__int128(a.Raw()) * b.Raw(), Currency::Scale));
}

Currency operator/(Currency a, Currency b)
{
    if (b.Raw() == 0) throw EConvertError(QStringLiteral("No se puede dividir una cantidad entre cero."));
    // The dividend is scaled first so that the quotient stays in ten-thousandths.
    return Currency::FromRaw(DivideHalfEven(__int128(a.Raw()) * Currency::Scale, b.Raw()));
}

}  // namespace rtl
