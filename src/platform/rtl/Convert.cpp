#include "platform/rtl/Convert.h"

#include "platform/rtl/DecimalDigits.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Guid.h"

#include <QUuid>

#include <cmath>
#include <limits>

namespace rtl {

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Sign, hex prefix and digits of a whole text; false when anything else is in it or 64 bits overflow.
bool ScanInteger(const QString& s, bool& negative, bool& hex, quint64& magnitude)
{
    const int n = int(s.size());
    int i = 0;
    while (i < n && IsBlank(s[i])) ++i;
    negative = false;
    hex = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    const quint64 base = hex ? 16 : 10;
    magnitude = 0;
    int digits = 0;
    for (; i < n; ++i, ++digits) {
        int d = HexValue(s[i]);
        if (d < 0 || quint64(d) >= base) return false;
        if (magnitude > (std::numeric_limits<quint64>::max() - quint64(d)) / base) return false;
        magnitude = magnitude * base + quint64(d);
    }
    return digits > 0;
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
    if (i < n && s[i] == sep) {
        ascii += '.';
        ++i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            ascii += char(s[i++].unicode());
            ++digits;
        }
    }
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
        if (expDigits == 0) return false;
    }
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

bool TryStrToInt(const QString& s, int& value)
{
    bool negative, hex;
    quint64 m;
    if (!ScanInteger(s, negative, hex, m)) return false;
    if (hex) {
        if (m > 0xFFFFFFFFull) return false;
        quint32 u = quint32(m);
        value = int(negative ? quint32(0) - u : u);
        return true;
    }
    if (negative ? m > 2147483648ull : m > 2147483647ull) return false;
    value = negative ? int(-qint64(m)) : int(m);
    return true;
}

int StrToInt(const QString& s)
{
    int v = 0;
    if (!TryStrToInt(s, v)) InvalidInteger(s);
    return v;
}

int StrToIntDef(const QString& s, int def)
{
    int v = 0;
    return TryStrToInt(s, v) ? v : def;
}

bool TryStrToInt64(const QString& s, qint64& value)
{
    bool negative, hex;
    quint64 m;
    if (!ScanInteger(s, negative, hex, m)) return false;
    if (!hex && (negative ? m > 9223372036854775808ull : m > 9223372036854775807ull)) return false;
    value = qint64(negative ? quint64(0) - m : m);
    return true;
}

qint64 StrToInt64(const QString& s)
{
    qint64 v = 0;
    if (!TryStrToInt64(s, v)) InvalidInteger(s);
    return v;
}

qint64 StrToInt64Def(const QString& s, qint64 def)
{
    qint64 v = 0;
    return TryStrToInt64(s, v) ? v : def;
}

bool TryStrToUInt64(const QString& s, quint64& value)
{
    bool negative, hex;
    quint64 m;
    if (!ScanInteger(s, negative, hex, m)) return false;
    if (negative && m != 0) return false;
    value = m;
    return true;
}

quint64 StrToUInt64(const QString& s)
{
    quint64 v = 0;
    if (!TryStrToUInt64(s, v)) InvalidInteger(s);
    return v;
}

quint64 StrToUInt64Def(const QString& s, quint64 def)
{
    quint64 v = 0;
    return TryStrToUInt64(s, v) ? v : def;
}

quint64 LeadingUInt64(const QString& s)
{
    const int n = int(s.size());
    int i = 0;
    while (i < n && IsBlank(s[i])) ++i;
    if (i < n && s[i] == u'-') return 0;  // only zeros may follow a minus sign
    if (i < n && s[i] == u'+') ++i;
    quint64 base = 10;
    if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    quint64 value = 0;
    for (; i < n; ++i) {
        int d = HexValue(s[i]);
        if (d < 0 || quint64(d) >= base) break;
        if (value > (std::numeric_limits<quint64>::max() - quint64(d)) / base) break;
        value = value * base + quint64(d);
    }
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
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

double StrToFloat(const QString& s)
{
    double v = 0;
    if (!TryStrToFloat(s, v)) InvalidFloat(s);
    return v;
}

double StrToFloatDef(const QString& s, double def)
{
    double v = 0;
    return TryStrToFloat(s, v) ? v : def;
}

bool TryStrToCurr(const QString& s, Currency& value)
{
    QByteArray ascii;
    if (!NormalizeFloat(s, ascii)) return false;
    return Currency::TryFromString(QString::fromLatin1(ascii), value);
}

Currency StrToCurr(const QString& s)
{
    Currency v;
    if (!TryStrToCurr(s, v)) InvalidFloat(s);
    return v;
}

Currency StrToCurrDef(const QString& s, Currency def)
{
    Currency v;
    return TryStrToCurr(s, v) ? v : def;
}

bool TryStrToBool(const QString& s, bool& value)
{
    double d = 0;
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
    bool v = false;
    if (!TryStrToBool(s, v)) throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(s));
    return v;
}

bool StrToBoolDef(const QString& s, bool def)
{
    bool v = false;
    return TryStrToBool(s, v) ? v : def;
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
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

// ---------------------------------------------------------------------------------------------------------
// Variants

namespace {

bool IsCurrency(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

QString VariantTypeName(const QVariant& v)
{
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
    case Kind::Bool: x = v.toBool() ? -1 : 0; break;
    case Kind::Signed: x = v.toLongLong(); break;
    case Kind::Unsigned: x = v.toULongLong(); break;
    case Kind::Float: {
        double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > 1.9e19) return false;
        x = __int128(std::nearbyint(d));  // the default rounding mode: halves to even
        break;
    }
    case Kind::Money: {
        Currency c = v.value<Currency>().Rounded(0);
        x = c.Raw() / Currency::Scale;
        break;
    }
    case Kind::Text: {
        const QString s = Trimmed(TextOf(v));
        bool negative, hex;
        quint64 m;
        if (ScanInteger(s, negative, hex, m)) {
            x = negative ? -__int128(m) : __int128(m);
        } else {
            double d = 0;
            if (!TryStrToFloat(s, d)) return false;
            return WholeNumber(QVariant(d), lo, hi, out);
        }
        break;
    }
    default: return false;
    }
    if (x < lo || x > hi) return false;
    out = x;
    return true;
}

}  // namespace

bool VarIsNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

QString VarToStr(const QVariant& v)
{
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
        return s.replace(u'.', LocaleSettings().DecimalSeparator);
    }
    case Kind::Date:
        if (v.metaType().id() == QMetaType::QDate)
            return FormatDateTime(QStringLiteral("ddddd"), QDateTime(v.toDate(), QTime(0, 0)));
        if (v.metaType().id() == QMetaType::QTime)
            return FormatDateTime(QStringLiteral("tt"), QDateTime(QDate(1899, 12, 30), v.toTime()));
        return FormatDateTime(QStringLiteral("c"), v.toDateTime());
    default:
        if (v.metaType().id() == QMetaType::QUuid) return GuidToString(v.toUuid());
        CannotConvert(v, "String");
    }
}

int VarToInt(const QVariant& v)
{
    __int128 x;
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
        if (!TryStrToBool(TextOf(v), b)) CannotConvert(v, "Boolean");
        return b;
    }
    default: CannotConvert(v, "Boolean");
    }
}

Currency VarToCurr(const QVariant& v)
{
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
    case Kind::Money: return TDateTime(VarToDouble(v));
    case Kind::Text: {
        const FormatSettings& fs = LocaleSettings();
        const QString s = Trimmed(TextOf(v));
        QDateTime dt = QDateTime::fromString(QString(s).replace(u' ', u'T'), Qt::ISODateWithMs);
        if (!dt.isValid()) {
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
