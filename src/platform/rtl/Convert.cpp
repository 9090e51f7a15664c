/*
 * Converts text and QVariant values to integers, floats, Currency, Booleans and dates and back,
 * raising EConvertError or EVariantError. Integer text goes through ScanInteger (blanks, sign, hex
 * prefix, digits with 64-bit overflow checks) and then a range check for the type. Float text is
 * first rewritten by NormalizeFloat with "." in place of the locale's decimal separator. Each Try
 * function has a strict form that raises and a Def form that falls back. Variant conversions
 * dispatch on KindOf, and the whole-number ones share WholeNumber, which works in 128 bits to
 * check signed and unsigned 64-bit ranges alike.
 */
#include "platform/rtl/Convert.h"

#include "platform/rtl/DecimalDigits.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Guid.h"

#include <QUuid>

#include <cmath>
#include <limits>
#include <type_traits>

namespace rtl {

namespace {

// Only space and tab count as blanks, so a newline or any other whitespace makes number text
// invalid.
bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Any character that is not a hex digit gives -1, which AppendDigit takes as a failure and
// LeadingUInt64 as the end of the number.
int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Skips a hexadecimal prefix ("$", "x" or "0x", either case) at i; the number's base.
quint64 SkipBasePrefix(const QString& s, int& i)
{
    const int n = int(s.size());
    // A lone "$", "x" or "X" marks hex, so "$1F" and "x1F" both give 31. The prefix is consumed
    // even when no digit follows, and the scan then rejects the empty rest.
    if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        ++i;
        return 16;
    }
    // "0x" needs both characters; a plain "0" followed by anything else stays decimal, so "012"
    // parses as 12.
    if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        i += 2;
        return 16;
    }
    return 10;
}

// Appends the digit c to magnitude; false for a character that is no digit of the base, or on 64-bit overflow.
bool AppendDigit(quint64& magnitude, QChar c, quint64 base)
{
    const int d = HexValue(c);
    if (d < 0 || quint64(d) >= base) return false;
    // Overflow is tested before the multiply. With base 10 and magnitude 1844674407370955161,
    // digit 5 passes and gives the 64-bit maximum, while digit 6 fails because (max - 6) / 10 is
    // 1844674407370955160.
    if (magnitude > (std::numeric_limits<quint64>::max() - quint64(d)) / base) return false;
    magnitude = magnitude * base + quint64(d);
    return true;
}

// Sign, hex prefix and digits of a whole text; false when anything else is in it or 64 bits overflow.
bool ScanInteger(const QString& s, bool& negative, bool& hex, quint64& magnitude)
{
    const int n = int(s.size());
    int i = 0;
    while (i < n && IsBlank(s[i])) ++i;
    negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    const quint64 base = SkipBasePrefix(s, i);
    hex = base == 16;
    magnitude = 0;
    // Empty text, or a sign or prefix with nothing after it, fails, so "-" and "$" are not
    // numbers.
    if (i == n) return false;
    for (; i < n; ++i)
        if (!AppendDigit(magnitude, s[i], base)) return false;
    return true;
}

// The text of a number rewritten with "." for the locale's decimal separator; false when it isn't one.
bool NormalizeFloat(const QString& text, QByteArray& ascii)
{
    const QChar sep = LocaleSettings().DecimalSeparator;
    QString s = text;
    while (!s.isEmpty() && IsBlank(s.front())) s.remove(0, 1);
    while (!s.isEmpty() && IsBlank(s.back())) s.chop(1);
    ascii.clear();
    const int n = int(s.size());
    int i = 0;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ascii += char(s[i++].unicode());
    int digits = 0;
    while (i < n && s[i] >= u'0' && s[i] <= u'9') {
        ascii += char(s[i++].unicode());
        ++digits;
    }
    // Only the locale's separator is accepted. With "," as the separator, "1.5" stops at "." and
    // fails the final i == n test.
    if (i < n && s[i] == sep) {
        ascii += '.';
        ++i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            ascii += char(s[i++].unicode());
            ++digits;
        }
    }
    // Digits on either side of the separator count, so ".5" and "5." pass this test but "." alone
    // does not.
    if (digits == 0) return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) ascii += char(s[i++].unicode());
        int expDigits = 0;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            ascii += char(s[i++].unicode());
            ++expDigits;
        }
        // An exponent marker without digits, as in "1e", fails.
        if (expDigits == 0) return false;
    }
    // Any leftover character, a thousands separator included, rejects the text.
    return i == n;
}

[[noreturn]] void InvalidInteger(const QString& s)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
}

[[noreturn]] void InvalidFloat(const QString& s)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Integers

namespace {

// A signed integer of T's width: decimal text within T's range, hexadecimal text within its unsigned
// range (taken as the two's complement, negated when signed).
template <class T>
bool TryStrToSigned(const QString& s, T& value)
{
    using U = std::make_unsigned_t<T>;
    bool negative, hex;
    quint64 m;
    if (!ScanInteger(s, negative, hex, m)) return false;
    // For int, decimal "-2147483648" meets the limit 2147483647 + 1 and "2147483648" fails. Hex
    // "$FFFFFFFF" meets the unsigned limit 0xFFFFFFFF and becomes -1 at the cast below.
    const quint64 limit =
        hex ? quint64(std::numeric_limits<U>::max()) : quint64(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
    if (m > limit) return false;
    const U u = U(m);
    // The negation wraps in U: m = 2147483648 gives 0x80000000, which becomes the int minimum, and
    // "-$1" gives -1.
    value = T(negative ? U(0) - u : u);
    return true;
}

// The strict form of a Try conversion: bad text raises the conversion's error.
template <class T>
T Converted(const QString& s, bool (*tryConvert)(const QString&, T&), void (*invalid)(const QString&))
{
    T v{};
    // Every invalid function passed in throws, so v is returned only after a successful
    // conversion.
    if (!tryConvert(s, v)) invalid(s);
    return v;
}

// The lenient form: bad text gives def.
template <class T>
T ConvertedOr(const QString& s, bool (*tryConvert)(const QString&, T&), T def)
{
    T v{};
    return tryConvert(s, v) ? v : def;
}

[[noreturn]] void InvalidBoolean(const QString& s)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(s));
}

}  // namespace

bool TryStrToInt(const QString& s, int& value)
{
    return TryStrToSigned(s, value);
}

int StrToInt(const QString& s)
{
    return Converted(s, TryStrToInt, InvalidInteger);
}

int StrToIntDef(const QString& s, int def)
{
    return ConvertedOr(s, TryStrToInt, def);
}

bool TryStrToInt64(const QString& s, qint64& value)
{
    return TryStrToSigned(s, value);
}

qint64 StrToInt64(const QString& s)
{
    return Converted(s, TryStrToInt64, InvalidInteger);
}

qint64 StrToInt64Def(const QString& s, qint64 def)
{
    return ConvertedOr(s, TryStrToInt64, def);
}

bool TryStrToUInt64(const QString& s, quint64& value)
{
    bool negative, hex;
    quint64 m;
    if (!ScanInteger(s, negative, hex, m)) return false;
    // "-0" and "-$0" are accepted as 0, and any other negative value fails rather than wrapping.
    if (negative && m != 0) return false;
    value = m;
    return true;
}

quint64 StrToUInt64(const QString& s)
{
    return Converted(s, TryStrToUInt64, InvalidInteger);
}

quint64 StrToUInt64Def(const QString& s, quint64 def)
{
    return ConvertedOr(s, TryStrToUInt64, def);
}

// Reads the longest leading number and ignores the rest: "42abc" gives 42, "abc" gives 0, and an
// overflowing digit ends the number with the value read so far.
quint64 LeadingUInt64(const QString& s)
{
    const int n = int(s.size());
    int i = 0;
    while (i < n && IsBlank(s[i])) ++i;
    if (i < n && s[i] == u'-') return 0;  // only zeros may follow a minus sign
    if (i < n && s[i] == u'+') ++i;
    const quint64 base = SkipBasePrefix(s, i);
    quint64 value = 0;
    while (i < n && AppendDigit(value, s[i], base)) ++i;
    return value;
}

// ---------------------------------------------------------------------------------------------------------
// Floating point, money, Booleans

bool TryStrToFloat(const QString& s, double& value)
{
    QByteArray ascii;
    if (!NormalizeFloat(s, ascii)) return false;
    bool ok = false;
    double v = ascii.toDouble(&ok);
    // isfinite also rejects a text whose value converts to infinity.
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

double StrToFloat(const QString& s)
{
    return Converted(s, TryStrToFloat, InvalidFloat);
}

double StrToFloatDef(const QString& s, double def)
{
    return ConvertedOr(s, TryStrToFloat, def);
}

bool TryStrToCurr(const QString& s, Currency& value)
{
    QByteArray ascii;
    if (!NormalizeFloat(s, ascii)) return false;
    // Currency parses the normalized text, which always uses "." as its separator.
    return Currency::TryFromString(QString::fromLatin1(ascii), value);
}

Currency StrToCurr(const QString& s)
{
    return Converted(s, TryStrToCurr, InvalidFloat);
}

Currency StrToCurrDef(const QString& s, Currency def)
{
    return ConvertedOr(s, TryStrToCurr, def);
}

bool TryStrToBool(const QString& s, bool& value)
{
    double d = 0;
    // Numeric text is tried first, so "0" gives false and "-1" or "2.5" gives true. After that
    // only the whole text "True" or "False", in any case, is accepted, and blanks around those
    // words fail.
    if (TryStrToFloat(s, d)) {
        value = d != 0;
        return true;
    }
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    return false;
}

bool StrToBool(const QString& s)
{
    return Converted(s, TryStrToBool, InvalidBoolean);
}

bool StrToBoolDef(const QString& s, bool def)
{
    return ConvertedOr(s, TryStrToBool, def);
}

QString IntToStr(qint64 value)
{
    return QString::number(value);
}

QString FloatToStr(double value)
{
    return detail::GeneralText(detail::DecimalDigits::FromDouble(value), 15, 0);
}

QString BoolToStr(bool value, bool useBoolStrs)
{
    if (useBoolStrs) return value ? QStringLiteral("True") : QStringLiteral("False");
    // Without useBoolStrs, true is "-1", the same value that WholeNumber and VarToDouble give a
    // true Boolean.
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

// ---------------------------------------------------------------------------------------------------------
// Variants

namespace {

bool IsCurrency(const QVariant& v)
{
    // Currency is tested by its meta type before the switches on QMetaType ids, because its id is
    // not one of the listed constants.
    return v.metaType() == QMetaType::fromType<Currency>();
}

QString VariantTypeName(const QVariant& v)
{
    // These names appear in conversion error messages; any other type uses Qt's own type name.
    if (VarIsNull(v)) return QStringLiteral("Null");
    if (IsCurrency(v)) return QStringLiteral("Currency");
    switch (v.metaType().id()) {
    case QMetaType::QString: return QStringLiteral("String");
    case QMetaType::Int: return QStringLiteral("Integer");
    case QMetaType::LongLong: return QStringLiteral("Int64");
    case QMetaType::ULongLong: return QStringLiteral("UInt64");
    case QMetaType::Double: return QStringLiteral("Double");
    case QMetaType::Bool: return QStringLiteral("Boolean");
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: return QStringLiteral("Date");
    default: return QString::fromLatin1(v.typeName());
    }
}

[[noreturn]] void CannotConvert(const QVariant& v, const char* target)
{
    throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(VariantTypeName(v), QLatin1String(target)));
}

enum class Kind { Null, Bool, Signed, Unsigned, Float, Money, Text, Date, Other };

Kind KindOf(const QVariant& v)
{
    // Null is tested first, so a null value of any type counts as Null rather than as its type's
    // kind.
    if (VarIsNull(v)) return Kind::Null;
    if (IsCurrency(v)) return Kind::Money;
    switch (v.metaType().id()) {
    case QMetaType::Bool: return Kind::Bool;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong: return Kind::Signed;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return Kind::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float: return Kind::Float;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: return Kind::Text;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: return Kind::Date;
    default: return Kind::Other;
    }
}

QString TextOf(const QVariant& v)
{
    // A QByteArray is decoded as UTF-8 rather than through toString.
    return v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

QString Trimmed(const QString& s)
{
    int b = 0, e = int(s.size());
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

// A whole number, exact where possible: integers, halves-to-even rounding of doubles, money and
// decimal text. Out of [lo, hi] (as a signed or unsigned 128-bit comparison) fails.
bool WholeNumber(const QVariant& v, __int128 lo, __int128 hi, __int128& out)
{
    __int128 x = 0;
    switch (KindOf(v)) {
    // A true Boolean counts as -1.
    case Kind::Bool: x = v.toBool() ? -1 : 0; break;
    case Kind::Signed: x = v.toLongLong(); break;
    case Kind::Unsigned: x = v.toULongLong(); break;
    case Kind::Float: {
        double d = v.toDouble();
        // The 1.9e19 bound keeps the value within __int128 for the cast, and the target range is
        // checked below. Halves round to even, so 2.5 gives 2 and 3.5 gives 4.
        if (!std::isfinite(d) || std::fabs(d) > 1.9e19) return false;
        x = __int128(std::nearbyint(d));  // the default rounding mode: halves to even
        break;
    }
    case Kind::Money: {
        // The money is rounded to whole units, then the raw value is divided by Scale.
        Currency c = v.value<Currency>().Rounded(0);
        x = c.Raw() / Currency::Scale;
        break;
    }
    case Kind::Text: {
        const QString s = Trimmed(TextOf(v));
        bool negative, hex;
        quint64 m;
        // Integer text stays exact, so "9007199254740993" keeps its last digit; "$FFFFFFFF" is
        // 4294967295 here and fails for int, unlike with TryStrToInt. Other text such as "2.5" or
        // "1e3" goes through a double and gives 2 or 1000.
        if (ScanInteger(s, negative, hex, m)) {
            x = negative ? -__int128(m) : __int128(m);
        } else {
            double d = 0;
            if (!TryStrToFloat(s, d)) return false;
            // The recursion ends because the Float case never recurses.
            return WholeNumber(QVariant(d), lo, hi, out);
        }
        break;
    }
    default: return false;
    }
    // Bounds are compared in 128 bits, so the unsigned 64-bit maximum fits and negatives fail for
    // VarToUInt64.
    if (x < lo || x > hi) return false;
    out = x;
    return true;
}

}  // namespace

bool VarIsNull(const QVariant& v)
{
    // Covers both a default-constructed variant and a Qt null value.
    return !v.isValid() || v.isNull();
}

bool VarIsInteger(const QVariant& v)
{
    // Only primitive integer meta types count; Bool, Double and numeric text do not.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

QString VarToStr(const QVariant& v)
{
    // Null gives an empty string here, while VarToStrNotNull raises on Null.
    return VarIsNull(v) ? QString() : VarToStrNotNull(v);
}

QString VarToStrNotNull(const QVariant& v)
{
    switch (KindOf(v)) {
    case Kind::Null: CannotConvert(v, "String");
    case Kind::Text: return TextOf(v);
    case Kind::Bool: return BoolToStr(v.toBool(), true);
    case Kind::Signed: return QString::number(v.toLongLong());
    case Kind::Unsigned: return QString::number(v.toULongLong());
    case Kind::Float: return FloatToStr(v.toDouble());
    case Kind::Money: {
        QString s = v.value<Currency>().ToString();
        // Currency text uses "." and is rewritten with the locale's separator, which TryStrToCurr
        // accepts back.
        return s.replace(u'.', LocaleSettings().DecimalSeparator);
    }
    case Kind::Date:
        // A date is given midnight and a time is placed on 1899-12-30, so that each can be
        // formatted as a date-time, each with its own format.
        if (v.metaType().id() == QMetaType::QDate)
            return FormatDateTime(QStringLiteral("ddddd"), QDateTime(v.toDate(), QTime(0, 0)));
        if (v.metaType().id() == QMetaType::QTime)
            return FormatDateTime(QStringLiteral("tt"), QDateTime(QDate(1899, 12, 30), v.toTime()));
        return FormatDateTime(QStringLiteral("c"), v.toDateTime());
    default:
        // A QUuid is the only other type with text; anything else raises.
        if (v.metaType().id() == QMetaType::QUuid) return GuidToString(v.toUuid());
        CannotConvert(v, "String");
    }
}

int VarToInt(const QVariant& v)
{
    __int128 x;
    // VarToInt of 2.5 gives 2, while "3000000000" is outside int and raises.
    if (!WholeNumber(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), x))
        CannotConvert(v, "Integer");
    return int(x);
}

qint64 VarToInt64(const QVariant& v)
{
    __int128 x;
    if (!WholeNumber(v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), x))
        CannotConvert(v, "Int64");
    return qint64(x);
}

quint64 VarToUInt64(const QVariant& v)
{
    __int128 x;
    // With 0 as the lower bound, -1 fails, and so does a true Boolean because it counts as -1.
    if (!WholeNumber(v, 0, __int128(std::numeric_limits<quint64>::max()), x)) CannotConvert(v, "UInt64");
    return quint64(x);
}

double VarToDouble(const QVariant& v)
{
    switch (KindOf(v)) {
    case Kind::Bool: return v.toBool() ? -1.0 : 0.0;
    case Kind::Signed: return double(v.toLongLong());
    case Kind::Unsigned: return double(v.toULongLong());
    case Kind::Float: return v.toDouble();
    case Kind::Money: return v.value<Currency>().ToDouble();
    case Kind::Text: {
        double d = 0;
        if (!TryStrToFloat(TextOf(v), d)) CannotConvert(v, "Double");
        return d;
    }
    // A date becomes the double held by its TDateTime.
    case Kind::Date: return VarToDateTime(v).Value();
    default: CannotConvert(v, "Double");
    }
}

bool VarToBool(const QVariant& v)
{
    switch (KindOf(v)) {
    case Kind::Bool: return v.toBool();
    case Kind::Signed: return v.toLongLong() != 0;
    case Kind::Unsigned: return v.toULongLong() != 0;
    case Kind::Float: return v.toDouble() != 0.0;
    case Kind::Money: return v.value<Currency>().Raw() != 0;
    case Kind::Text: {
        bool b = false;
        // Goes through TryStrToBool, so "0", "false" and "1.5" convert and any other text raises.
        if (!TryStrToBool(TextOf(v), b)) CannotConvert(v, "Boolean");
        return b;
    }
    default: CannotConvert(v, "Boolean");
    }
}

Currency VarToCurr(const QVariant& v)
{
    // An EConvertError from the Currency conversions is replaced by the variant error for this
    // target.
    try {
        switch (KindOf(v)) {
        case Kind::Bool: return Currency(v.toBool() ? -1 : 0);
        case Kind::Signed:
        case Kind::Unsigned:
        case Kind::Float:
        case Kind::Money: return Currency::FromVariant(v);
        case Kind::Text: {
            Currency c;
            if (!TryStrToCurr(TextOf(v), c)) CannotConvert(v, "Currency");
            return c;
        }
        default: CannotConvert(v, "Currency");
        }
    } catch (const EConvertError&) {
        CannotConvert(v, "Currency");
    }
}

TDateTime VarToDateTime(const QVariant& v)
{
    switch (KindOf(v)) {
    case Kind::Date:
        if (v.metaType().id() == QMetaType::QDate) return TDateTime::FromDate(v.toDate());
        if (v.metaType().id() == QMetaType::QTime)
            return TDateTime::FromQDateTime(QDateTime(QDate(1899, 12, 30), v.toTime()));
        if (!v.toDateTime().isValid()) CannotConvert(v, "Date");
        return TDateTime::FromQDateTime(v.toDateTime());
    case Kind::Signed:
    case Kind::Unsigned:
    case Kind::Float:
    // A number is taken as the TDateTime value itself, converted through VarToDouble.
    case Kind::Money: return TDateTime(VarToDouble(v));
    case Kind::Text: {
        const FormatSettings& fs = LocaleSettings();
        const QString s = Trimmed(TextOf(v));
        // ISO date-time with milliseconds is tried first, with every space turned into "T" so that
        // a blank between date and time is accepted.
        QDateTime dt = QDateTime::fromString(QString(s).replace(u' ', u'T'), Qt::ISODateWithMs);
        if (!dt.isValid()) {
            // Next come day-month-year with the locale's separators, then the same with hours and
            // minutes, then with seconds. The last try is a plain ISO date at midnight, and if
            // that also fails the text raises.
            const QString d = QStringLiteral("dd%1MM%1yyyy").arg(fs.DateSeparator);
            const QString t = QStringLiteral("HH%1mm").arg(fs.TimeSeparator);
            for (const QString& f : {d, d + u' ' + t, d + u' ' + t + fs.TimeSeparator + QStringLiteral("ss")}) {
                dt = QDateTime::fromString(s, f);
                if (dt.isValid()) break;
            }
            if (!dt.isValid()) {
                QDate date = QDate::fromString(s, Qt::ISODate);
                if (!date.isValid()) CannotConvert(v, "Date");
                dt = QDateTime(date, QTime(0, 0));
            }
        }
        return TDateTime::FromQDateTime(dt);
    }
    default: CannotConvert(v, "Date");
    }
}

}  // namespace rtl
