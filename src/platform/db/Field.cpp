/*
 * Converts between the QVariant values that drivers and callers supply and the typed values each
 * Field holds, and maps declared column types to FieldType. Assigning, reading and comparing all
 * pass through the helpers in the anonymous namespace: ToInt64 and ParseDateTime normalise input,
 * ConvertFail turns any rejected value into an rtl::EConvertError with a message for the user, and
 * fast paths accept the common already-typed cases before the general conversion runs. Field
 * delegates storage to its Dataset through Value, StoredValue and FieldAssigned. Its As* readers
 * use CurrentValue so that a value the dataset already holds is read in place rather than copied.
 * Declared-type parses are cached process-wide behind a mutex.
 */
#include "platform/db/Field.h"

#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/db/StoredDateTime.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Guid.h"

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QUuid>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace db {

namespace {

// The metatypes compared in the hot paths, computed at compile time so that each check is a single
// metatype comparison.
constexpr QMetaType kCurrencyType = QMetaType::fromType<rtl::Currency>();
constexpr QMetaType kLongLongType = QMetaType::fromType<qlonglong>();
constexpr QMetaType kIntType = QMetaType::fromType<int>();
constexpr QMetaType kStringType = QMetaType::fromType<QString>();

bool IsCurrency(const QVariant& v)
{
    return v.metaType() == kCurrencyType;
}

// Money shows as text and as a number wherever a QVariant is converted.
void RegisterCurrencyConverters()
{
    // Each converter is registered only if none exists yet, so running this registration a second
    // time adds nothing.
    if (!QMetaType::hasRegisteredConverterFunction<rtl::Currency, QString>())
        QMetaType::registerConverter<rtl::Currency, QString>([](const rtl::Currency& c) { return c.ToString(); });
    if (!QMetaType::hasRegisteredConverterFunction<rtl::Currency, double>())
        QMetaType::registerConverter<rtl::Currency, double>([](const rtl::Currency& c) { return c.ToDouble(); });
}
// Runs the registration when the library loads, before any field converts a Currency through
// QVariant.
Q_CONSTRUCTOR_FUNCTION(RegisterCurrencyConverters)

// What a value must be, and how to type it, in the user's words.
enum class Expected { Integer, Number, DateTime, Boolean, Guid };

// Never returns: every path builds the message for the expected kind, puts the offending value's
// text in it and throws, which lets callers end a case without a return.
[[noreturn]] void ConvertFail(const QVariant& v, Expected what)
{
    QString text;
    switch (what) {
    case Expected::Integer:
        text = QStringLiteral("'%1' no es un número entero válido. Escriba solo cifras, sin punto decimal.");
        break;
    case Expected::Number:
        text = QStringLiteral("'%1' no es un número válido. Escriba solo cifras con punto decimal, por ejemplo 12.5.");
        break;
    case Expected::DateTime:
        text = QStringLiteral("'%1' no es una fecha válida. Escriba el día, el mes y el año, por ejemplo 31/12/2026.");
        break;
    case Expected::Boolean:
        text = QStringLiteral("'%1' no es un valor de sí o no válido. Marque o desmarque la casilla.");
        break;
    case Expected::Guid: text = QStringLiteral("'%1' no es un identificador válido."); break;
    }
    throw rtl::EConvertError(text.arg(v.toString()));
}

// Whole numbers as the windows show them: with thousands separators.
QString Grouped(qint64 n)
{
    // Used only in range messages, so a value such as 100000 shows with the thousands separators
    // the user sees elsewhere.
    return rtl::SpanishMexicoLocale().toString(n);
}

bool IsIntegral(const QVariant& v)
{
    // Bool counts as integral, so true and false compare and convert as 1 and 0.
    return v.metaType().id() == QMetaType::Bool || rtl::VarIsInteger(v);
}

bool IsNumber(const QVariant& v)
{
    const int id = v.metaType().id();
    return IsIntegral(v) || id == QMetaType::Double || id == QMetaType::Float || IsCurrency(v);
}

qint64 ToInt64(const QVariant& v)
{
    // A Currency is first rounded to zero places, so the raw value divided by Scale is already the
    // whole amount.
    if (IsIntegral(v)) return v.toLongLong();
    if (IsCurrency(v)) {
        const rtl::Currency c = v.value<rtl::Currency>().Rounded(0);
        return c.Raw() / rtl::Currency::Scale;
    }
    const int id = v.metaType().id();
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double d = v.toDouble();
        // Anything non-finite or beyond roughly the qint64 limit is rejected before llround, which
        // has no defined result out of range; llround rounds halves away from zero, so 2.5 gives 3
        // and -2.5 gives -3.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) ConvertFail(v, Expected::Integer);
        return std::llround(d);
    }
    const QString s = v.toString().trimmed();
    bool ok = false;
    // Text is tried as an integer first. "12" succeeds here, while "12.0" fails and reaches the
    // double check below, which gives 12; "12.5" fails both and throws.
    qint64 n = s.toLongLong(&ok);
    if (ok) return n;
    // "12.0" as a database may render an integral value
    const double d = s.toDouble(&ok);
    if (ok && std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.2e18) return qint64(d);
    ConvertFail(v, Expected::Integer);
}

// Declared ahead because ParseDateTime uses it, while it is defined among the fast paths further
// down.
bool TryParseIsoDateTime(const QString& s, QDateTime& out);

// Each typed input is taken directly: a QDate becomes midnight and a number is read as a TDateTime
// serial value. Only text falls through to the format list, and the order of that list matters,
// since the longest patterns with fractions are tried before the shorter ones.
QDateTime ParseDateTime(const QVariant& v)
{
    const int id = v.metaType().id();
    if (id == QMetaType::QDateTime) return v.toDateTime();
    if (id == QMetaType::QString) {
        QDateTime fast;
        if (TryParseIsoDateTime(*static_cast<const QString*>(v.constData()), fast)) return fast;
    }
    if (id == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (id == QMetaType::Double || id == QMetaType::Float || IsIntegral(v))
        return rtl::TDateTime(v.toDouble()).ToQDateTime();
    const QString s = v.toString().trimmed();
    static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                                          "yyyy-MM-ddTHH:mm:ss",     "yyyy-MM-dd HH:mm",    "yyyy-MM-dd",
                                          "dd/MM/yyyy HH:mm:ss",     "dd/MM/yyyy HH:mm",    "dd/MM/yyyy"};
    for (const char* f : formats) {
        QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
        if (dt.isValid()) return dt;
    }
    // fractions of other lengths ("12:00:00.5", "...1234567")
    static const QRegularExpression frac(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})[ T](\\d{2}:\\d{2}:\\d{2})\\.(\\d+)$"));
    const QRegularExpressionMatch m = frac.match(s);
    if (m.hasMatch()) {
        QDateTime dt =
            QDateTime::fromString(m.captured(1) + u' ' + m.captured(2), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The fraction is padded and cut to milliseconds: "5" becomes "5000" and then "500",
        // adding 500 ms, while "1234567" becomes "123".
        const QString f = (m.captured(3) + QStringLiteral("000")).left(3);
        if (dt.isValid()) return dt.addMSecs(f.toInt());
    }
    ConvertFail(v, Expected::DateTime);
}

// Fast paths of the conversions that every fetched row goes through; each answers only when it is sure and
// leaves every other value to the general conversion.

// A GUID already in the stored form: 38 characters, braces, upper-case hexadecimal digits.
bool IsCanonicalGuid(const QString& s)
{
    // 38 characters is 36 for the digits and dashes plus the two braces. Lower-case digits fail
    // here and go through the general GUID conversion, which rewrites them in the stored form.
    if (s.size() != 38 || s.front() != u'{' || s.back() != u'}') return false;
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    for (int i = 1; i < 37; ++i) {
        const char16_t c = p[i];
        // Offsets 9, 14, 19 and 24 are the dash positions once the opening brace is counted.
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != u'-') return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

// the forms the drivers store
bool TryParseIsoDateTime(const QString& s, QDateTime& out)
{
    return stored::ParseDateTime(s.constData(), s.size(), out);
}

}  // namespace

// That decimal is also the one the general path finds through its fifteen digits.
bool TryCurrencyFromDouble(double d, rtl::Currency& out)
{
    // The negated comparison also rejects NaN, because every comparison with NaN is false.
    if (!(std::fabs(d) < 1e11)) return false;
    // Scales the double to the currency's raw integer. The division back must reproduce d exactly,
    // otherwise d carries more places than the currency holds and the general path decides.
    const qint64 n = std::llround(d * double(rtl::Currency::Scale));
    if (double(n) / double(rtl::Currency::Scale) != d) return false;
    out = rtl::Currency::FromRaw(n);
    return true;
}

QString FieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::LargeInt: return QStringLiteral("LargeInt");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::SmallInt: return QStringLiteral("SmallInt");
    // DateTime reports the SQL time-stamp name, not its enum name. Unknown and any unlisted value
    // fall to "Unknown".
    case FieldType::DateTime: return QStringLiteral("SQLTimeStamp");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::BCD: return QStringLiteral("BCD");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::WideMemo: return QStringLiteral("WideMemo");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Guid: return QStringLiteral("Guid");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Blob: return QStringLiteral("Blob");
    default: return QStringLiteral("Unknown");
    }
}

namespace {

// Works on trimmed, lower-cased text. With a parenthesis the regex splits off the base and a size
// or "max", and ignores a second number such as a decimal scale: "decimal(18,4)" gives BCD with
// size 0. Text the regex does not match keeps its whole text as the base, so it usually comes out
// Unknown.
FieldType ParseDeclaredType(const QString& declared, int& size)
{
    size = 0;
    const QString t = declared.trimmed().toLower();
    // Without a parenthesis the whole text is the base, whether it matches or not: the expression (compiled
    // at its first match, which is most of its cost) is left to the types with a size.
    QString base = t;
    QString arg;
    if (t.contains(u'(')) {
        static const QRegularExpression re(
            QStringLiteral("^([a-z_ ]+?)\\s*(?:\\(\\s*(max|\\d+)\\s*(?:,\\s*\\d+\\s*)?\\))?$"));
        const QRegularExpressionMatch m = re.match(t);
        if (m.hasMatch()) {
            base = m.captured(1).trimmed();
            arg = m.captured(2);
        }
    }
    if (base == QStringLiteral("bigint")) return FieldType::LargeInt;
    if (base == QStringLiteral("int") || base == QStringLiteral("integer")) return FieldType::Integer;
    if (base == QStringLiteral("smallint") || base == QStringLiteral("tinyint")) return FieldType::SmallInt;
    if (base == QStringLiteral("datetime") || base == QStringLiteral("datetime2") ||
        base == QStringLiteral("smalldatetime") || base == QStringLiteral("date") ||
        base == QStringLiteral("timestamp"))
        return FieldType::DateTime;
    if (base == QStringLiteral("money") || base == QStringLiteral("smallmoney")) return FieldType::Currency;
    if (base == QStringLiteral("decimal") || base == QStringLiteral("numeric")) return FieldType::BCD;
    // SQLite schemas spell GUID columns "uniqueidentifier char(38)" to get text affinity.
    if (base.startsWith(QStringLiteral("uniqueidentifier"))) {
        size = 38;
        return FieldType::Guid;
    }
    if (base == QStringLiteral("bit") || base == QStringLiteral("boolean") || base == QStringLiteral("bool"))
        return FieldType::Boolean;
    if (base == QStringLiteral("float") || base == QStringLiteral("real") || base == QStringLiteral("double") ||
        base == QStringLiteral("double precision"))
        return FieldType::Float;
    if (base == QStringLiteral("varbinary") || base == QStringLiteral("binary") || base == QStringLiteral("image") ||
        base == QStringLiteral("blob"))
        return FieldType::Blob;
    // A leading n marks the wide text forms: "nvarchar(max)" strips to varchar and gives WideMemo.
    // "numeric" and "ntext" are matched before or after this by name, so stripping the n never
    // misreads them.
    const bool wide = base.startsWith(u'n');
    const QString plain = wide ? base.mid(1) : base;
    if (plain == QStringLiteral("varchar") || plain == QStringLiteral("char") || plain == QStringLiteral("character") ||
        plain == QStringLiteral("varying character") || plain == QStringLiteral("character varying")) {
        // A text type with no size or with max is a memo; "varchar(50)" gives String with size 50.
        if (arg.isEmpty() || arg == QStringLiteral("max")) return wide ? FieldType::WideMemo : FieldType::Memo;
        size = arg.toInt();
        return FieldType::String;
    }
    if (base == QStringLiteral("ntext")) return FieldType::WideMemo;
    if (base == QStringLiteral("text") || base == QStringLiteral("clob")) return FieldType::Memo;
    return FieldType::Unknown;
}

// What each declared type text gave, for the process: every open of a dataset over a table asks again for
// the same few types, and the parse is a regular expression.
QMutex gDeclaredTypesLock;
using DeclaredTypes = QHash<QString, std::pair<FieldType, int>>;
Q_GLOBAL_STATIC(DeclaredTypes, gDeclaredTypes)
constexpr qsizetype kDeclaredTypesKept = 1024;

}  // namespace

// The cache key is the declared text exactly as given, so variants in case or spacing each get
// their own entry. The parse runs outside the lock, so two threads may parse the same text at
// once; both store the same result, so this is harmless. Once 1024 entries are kept, new texts are
// parsed on every call and are never evicted.
FieldType FieldTypeFromDeclared(const QString& declared, int* size)
{
    {
        QMutexLocker lock(&gDeclaredTypesLock);
        const auto known = gDeclaredTypes->constFind(declared);
        if (known != gDeclaredTypes->cend()) {
            if (size) *size = known->second;
            return known->first;
        }
    }
    int n = 0;
    const FieldType type = ParseDeclaredType(declared, n);
    {
        QMutexLocker lock(&gDeclaredTypesLock);
        if (gDeclaredTypes->size() < kDeclaredTypesKept) gDeclaredTypes->insert(declared, {type, n});
    }
    if (size) *size = n;
    return type;
}

bool IsTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::Memo || t == FieldType::WideMemo || t == FieldType::Guid;
}

bool IsNumericType(FieldType t)
{
    return t == FieldType::LargeInt || t == FieldType::Integer || t == FieldType::SmallInt ||
           t == FieldType::Currency || t == FieldType::BCD || t == FieldType::Float;
}

// Null and invalid values count as the same null. Mixed numeric types compare by value, so int 5
// equals qlonglong 5 and true equals 1. A string and a number are not both numbers, so "5" and 5
// compare as text and come out equal.
bool ValuesEqual(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn) return an && bn;
    // the common case of keys and links, two 64-bit integers, without the general tests
    const QMetaType ta = a.metaType();
    if (ta.id() == QMetaType::LongLong && b.metaType() == ta)
        return *static_cast<const qint64*>(a.constData()) == *static_cast<const qint64*>(b.constData());
    if (IsNumber(a) && IsNumber(b)) {
        if (IsIntegral(a) && IsIntegral(b)) return a.toLongLong() == b.toLongLong();
        // A Currency on either side compares exactly as Currency instead of as a double. A value
        // that cannot become Currency makes the pair unequal rather than throwing.
        if (IsCurrency(a) || IsCurrency(b)) {
            try {
                return rtl::Currency::FromVariant(a) == rtl::Currency::FromVariant(b);
            } catch (const rtl::Exception&) {
                return false;
            }
        }
        return a.toDouble() == b.toDouble();
    }
    // If only one side is a date-time, the other is converted with toDateTime, and text that does
    // not convert gives an invalid date-time, so the pair is unequal.
    if (a.metaType().id() == QMetaType::QDateTime || b.metaType().id() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime();
    return a.toString() == b.toString();
}

// A Guid field given size 0 takes the stored GUID length of 38.
Field::Field(Dataset* owner, const QString& name, FieldType type, int size, FieldKind kind)
    : FDataSet(owner), FName(name), FType(type), FSize(type == FieldType::Guid && size == 0 ? 38 : size), FKind(kind)
{
}

// Blank or whitespace-only text becomes null for every non-text type, so an emptied edit clears
// the value instead of failing. Each case tries the cheapest exact-type check first.
QVariant Field::Convert(const QVariant& v) const
{
    if (!v.isValid() || v.isNull()) return QVariant();
    switch (FType) {
    case FieldType::LargeInt:
        if (v.metaType().id() == QMetaType::LongLong) return v;
        if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty()) return QVariant();
        return QVariant(ToInt64(v));
    case FieldType::Integer:
    case FieldType::SmallInt: {
        if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty()) return QVariant();
        const qint64 n = ToInt64(v);
        // SmallInt accepts the 16-bit range and Integer the int range, but both are stored as int.
        const qint64 lo = FType == FieldType::SmallInt ? -32768 : std::numeric_limits<int>::min();
        const qint64 hi = FType == FieldType::SmallInt ? 32767 : std::numeric_limits<int>::max();
        if (n < lo || n > hi)
            throw rtl::EConvertError(QStringLiteral("%1 no es un valor válido para el campo '%2'. Escriba un número "
                                                    "entero de %3 a %4.")
                                         .arg(Grouped(n), DisplayLabel(), Grouped(lo), Grouped(hi)));
        return QVariant(int(n));
    }
    case FieldType::Currency:
    case FieldType::BCD: {
        if (IsCurrency(v)) return v;
        rtl::Currency fast;
        // A double from a money column becomes Currency without any text round trip when
        // TryCurrencyFromDouble is sure of the amount.
        if (v.metaType().id() == QMetaType::Double && TryCurrencyFromDouble(v.toDouble(), fast))
            return QVariant::fromValue(fast);
        if (v.metaType().id() == QMetaType::LongLong) return QVariant::fromValue(rtl::Currency::FromVariant(v));
        if (v.metaType().id() == QMetaType::Bool) return QVariant::fromValue(rtl::Currency(v.toBool() ? 1 : 0));
        if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty()) return QVariant();
        try {
            return QVariant::fromValue(rtl::Currency::FromVariant(v));
        } catch (const rtl::EConvertError& e) {
            // The conversion error is rethrown with the field's label in front, so the user sees
            // which field rejected the value.
            throw rtl::EConvertError(QStringLiteral("Campo '%1': %2").arg(DisplayLabel(), e.Message()));
        }
    }
    case FieldType::Float: {
        if (IsCurrency(v)) return v.value<rtl::Currency>().ToDouble();
        if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty()) return QVariant();
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) ConvertFail(v, Expected::Number);
        return d;
    }
    case FieldType::DateTime:
        if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty()) return QVariant();
        return ParseDateTime(v);
    case FieldType::Boolean: {
        // Any nonzero number is true. Text accepts "true", "1" and "-1" as true in any case, and
        // "false" and "0" as false.
        if (IsNumber(v)) return IsCurrency(v) ? v.value<rtl::Currency>().Raw() != 0 : v.toDouble() != 0;
        const QString s = v.toString().trimmed().toLower();
        if (s.isEmpty()) return QVariant();
        if (s == QStringLiteral("true") || s == QStringLiteral("1") || s == QStringLiteral("-1")) return true;
        if (s == QStringLiteral("false") || s == QStringLiteral("0")) return false;
        ConvertFail(v, Expected::Boolean);
    }
    case FieldType::Guid: {
        if (v.metaType().id() == QMetaType::QString && IsCanonicalGuid(*static_cast<const QString*>(v.constData())))
            return v;
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return QVariant();
        QUuid u;
        // Braced forms go through the rtl parser, and bare forms without braces go through QUuid.
        // Both are rewritten in the stored form.
        if (rtl::TryStringToGUID(s, u)) return rtl::GuidToString(u);
        const QUuid bare = QUuid::fromString(s);
        if (!bare.isNull() || s == QStringLiteral("00000000-0000-0000-0000-000000000000"))
            return rtl::GuidToString(bare);
        ConvertFail(v, Expected::Guid);
    }
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::WideMemo:
        // Text is returned unchanged, with no trimming or size check. Date-times get a fixed
        // pattern with milliseconds so that the text reads back through ParseDateTime.
        if (v.metaType().id() == QMetaType::QString) return v;
        if (IsCurrency(v)) return v.value<rtl::Currency>().ToString();
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (v.metaType().id() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
        return v.toString();
    case FieldType::Blob: return v.toByteArray();
    default: return v;
    }
}

QVariant Field::Value() const
{
    return FDataSet->FieldValue(*this);
}

QVariant Field::OldValue() const
{
    return FDataSet->FieldOldValue(*this);
}

bool Field::IsNull() const
{
    // hold is needed only when the dataset does not hold the value itself; it lives until the
    // return.
    std::optional<QVariant> hold;
    return CurrentValue(hold).isNull();
}

void Field::SetValue(const QVariant& v)
{
    FDataSet->FieldAssigned(*this, v);
}

// The returned reference points either into the dataset or into hold, so callers must keep hold
// alive for as long as they use the reference.
const QVariant& Field::CurrentValue(std::optional<QVariant>& hold) const
{
    if (const QVariant* held = FDataSet->StoredValue(*this)) return *held;
    return hold.emplace(Value());
}

int Field::AsInteger() const
{
    std::optional<QVariant> hold;
    const QVariant& v = CurrentValue(hold);
    // the type a field of the kind holds (a typed null holds the default value, what a null reads as)
    const QMetaType type = v.metaType();
    if (type == kIntType) return *static_cast<const int*>(v.constData());
    // After the int fast path, null reads as 0 and any other type goes through ToInt64 and the int
    // range check.
    if (v.isNull()) return 0;
    const qint64 n = ToInt64(v);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw rtl::EConvertError(QStringLiteral("%1 no cabe en el campo '%2': un número entero va de %3 a %4.")
                                     .arg(Grouped(n), DisplayLabel(), Grouped(std::numeric_limits<int>::min()),
                                          Grouped(std::numeric_limits<int>::max())));
    return int(n);
}

qint64 Field::AsLargeInt() const
{
    std::optional<QVariant> hold;
    const QVariant& v = CurrentValue(hold);
    const QMetaType type = v.metaType();
    if (type == kLongLongType) return *static_cast<const qint64*>(v.constData());
    if (type == kIntType) return *static_cast<const int*>(v.constData());
    return v.isNull() ? 0 : ToInt64(v);
}

double Field::AsFloat() const
{
    std::optional<QVariant> hold;
    const QVariant& v = CurrentValue(hold);
    if (v.isNull()) return 0.0;
    if (IsCurrency(v)) return v.value<rtl::Currency>().ToDouble();
    // A date-time reads as its TDateTime serial number.
    if (v.metaType().id() == QMetaType::QDateTime) return rtl::TDateTime::FromQDateTime(v.toDateTime()).Value();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) ConvertFail(v, Expected::Number);
    return d;
}

// Only Currency and BCD fields recover: a finite number that failed conversion becomes Max when
// positive and Min otherwise. Every other failure is rethrown unchanged.
QVariant Field::ConvertStored(const QVariant& v) const
{
    try {
        return Convert(v);
    } catch (const rtl::EConvertError&) {
        // A stored number beyond money's range (SQLite rounds 922337203685477.5807 up to a double above it)
        // reads as the range's end, so that its record still opens.
        bool number = false;
        const double d = v.toDouble(&number);
        if ((FType != FieldType::Currency && FType != FieldType::BCD) || !number || !std::isfinite(d)) throw;
        return QVariant::fromValue(d > 0 ? rtl::Currency::Max() : rtl::Currency::Min());
    }
}

rtl::Currency Field::AsCurrency() const
{
    std::optional<QVariant> hold;
    const QVariant& v = CurrentValue(hold);
    if (v.metaType() == kCurrencyType) return *static_cast<const rtl::Currency*>(v.constData());
    if (v.isNull()) return rtl::Currency();
    // A Bool reads as 1 or 0, the same way Convert treats it.
    if (v.metaType().id() == QMetaType::Bool) return rtl::Currency(v.toBool() ? 1 : 0);
    return rtl::Currency::FromVariant(v);
}

QString Field::AsString() const
{
    std::optional<QVariant> hold;
    const QVariant& v = CurrentValue(hold);
    // A QString value is returned as it is held. Bools read as "True" or "False", and date-times
    // use FormatDateTime with an empty pattern.
    if (v.metaType() == kStringType) return *static_cast<const QString*>(v.constData());
    if (v.isNull() || !v.isValid()) return QString();
    if (IsCurrency(v)) return v.value<rtl::Currency>().ToString();
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: return rtl::FloatToStr(v.toDouble());
    case QMetaType::QDateTime: return rtl::FormatDateTime(QString(), v.toDateTime());
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return v.toString();
    }
}

void Field::SetAsString(const QString& v)
{
    // Blank text for a DateTime field is assigned as null directly instead of being passed on as
    // text.
    if (FType == FieldType::DateTime && v.trimmed().isEmpty()) {
        SetValue(QVariant());
        return;
    }
    SetValue(v);
}

bool Field::AsBoolean() const
{
    std::optional<QVariant> hold;
    const QVariant& v = CurrentValue(hold);
    if (v.isNull()) return false;
    // For any other field type, a temporary owner-less Boolean field applies the same rules as
    // Convert. Text that is not a boolean raises EConvertError, and blank text converts to null,
    // which reads as false.
    const QVariant b = FType == FieldType::Boolean ? v : [&] {
        Field probe(nullptr, FName, FieldType::Boolean, 0, FieldKind::Data);
        return probe.Convert(v);
    }();
    return b.toBool();
}

rtl::TDateTime Field::AsDateTime() const
{
    std::optional<QVariant> hold;
    const QVariant& v = CurrentValue(hold);
    // Null reads as a default TDateTime. Otherwise the value goes through ParseDateTime, so text
    // that is not a date throws.
    if (v.isNull()) return rtl::TDateTime();
    return rtl::TDateTime::FromQDateTime(ParseDateTime(v));
}

QDateTime Field::AsQDateTime() const
{
    std::optional<QVariant> hold;
    const QVariant& v = CurrentValue(hold);
    if (v.isNull()) return QDateTime();
    return ParseDateTime(v);
}

QString Field::DisplayText() const
{
    QString text = FormatValue(Value(), true);
    // The handler receives the formatted text and can replace it. const_cast is needed because the
    // handler takes a non-const Field.
    if (FOnGetText) FOnGetText(const_cast<Field&>(*this), text, true);
    return text;
}

QString Field::Text() const
{
    QString text = FormatValue(Value(), false);
    if (FOnGetText) FOnGetText(const_cast<Field&>(*this), text, false);
    return text;
}

QString Field::DefaultDateTimeFormat() const
{
    // Without a dataset or connection the format is empty, which leaves date formatting to
    // rtl::FormatDateTime's default.
    if (FDataSet && FDataSet->GetConnection()) return FDataSet->GetConnection()->DateTimeDisplayFormat();
    return QString();
}

}  // namespace db
