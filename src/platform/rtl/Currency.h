#pragma once
// Money: a 64-bit count of ten-thousandths (the SQL Server money type), rounding halves to even, so that sums
// are exact.
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace rtl {

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int units) : FRaw(int64_t(units) * Scale) {}  // NOLINT: whole amounts convert freely

    static constexpr Currency FromRaw(int64_t raw)
    {
        Currency c;
        c.FRaw = raw;
        return c;
    }
    // Nearest ten-thousandth, halves to even; raises EConvertError outside the representable range or for NaN.
    static Currency FromDouble(double value);
    // Exact decimal text ("-12.3456", "7", "0.5"); more than four decimals round halves to even.
    // Raises EConvertError for text that is not a number.
    static Currency FromString(const QString& text);
    static bool TryFromString(const QString& text, Currency& out);
    // From a variant holding a number, a decimal text or a Currency; null gives zero.
    static Currency FromVariant(const QVariant& value);

    static constexpr Currency Max() { return FromRaw(INT64_MAX); }
    static constexpr Currency Min() { return FromRaw(INT64_MIN); }

    constexpr int64_t Raw() const { return FRaw; }
    // Digits of the amount without its leading and trailing zeros: 1200 has 2, 0.0105 has 3, zero has 0.
    int SignificantDigits() const;
    double ToDouble() const { return double(FRaw) / double(Scale); }
    // Shortest exact decimal text with '.' ("12.5", "-0.0001", "3").
    QString ToString() const;
    // Exactly four decimals ("12.5000"): the form sent to databases as a high-precision numeric.
    QString ToFixedString() const;
    QVariant ToVariant() const;

    // Rounds to the given number of decimals (0..4), halves to even.
    Currency Rounded(int decimals) const;

    Currency operator-() const { return FromRaw(-FRaw); }
    Currency& operator+=(Currency o)
    {
        FRaw += o.FRaw;
        return *this;
    }
    Currency& operator-=(Currency o)
    {
        FRaw -= o.FRaw;
        return *this;
    }
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // Products and quotients are rounded to four decimals, halves to even.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b);
    friend constexpr auto operator<=>(Currency a, Currency b) = default;
    friend constexpr bool operator==(Currency a, Currency b) = default;

private:
    int64_t FRaw = 0;
};

}  // namespace rtl

Q_DECLARE_METATYPE(rtl::Currency)
