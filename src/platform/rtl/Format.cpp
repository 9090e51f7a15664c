#include "platform/rtl/Format.h"

#include "platform/rtl/DecimalDigits.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <QMetaType>

#include <cmath>

namespace rtl {

using detail::DecimalDigits;

// ---------------------------------------------------------------------------------------------------------
// Format

namespace {

// The placeholder as read so far, fmt[start, end), is only made when the format raises.
[[noreturn]] Q_DECL_COLD_FUNCTION void InvalidFormat(const QString& fmt, qsizetype start, qsizetype end)
{
    throw EFormatError(QStringLiteral("Format '%1' invalid or incompatible with argument")
                           .arg(fmt.mid(start, qMin(end, fmt.size()) - start)));
}

[[noreturn]] Q_DECL_COLD_FUNCTION void NoArgument(const QString& fmt, qsizetype start, qsizetype end)
{
    throw EFormatError(
        QStringLiteral("No argument for format '%1'").arg(fmt.mid(start, qMin(end, fmt.size()) - start)));
}

// An integer of the kinds d, u, x and "*" take, read in place: its value, whether the kind is unsigned (the
// value then holds its bits) and whether it is 64 bits wide. False for any other value.
Q_ALWAYS_INLINE bool IntegerValue(const QVariant& v, qint64& value, bool& isUnsigned, bool& wide)
{
    const void* p = v.constData();
    isUnsigned = false;
    wide = false;
    switch (v.metaType().id()) {
    case QMetaType::Int: value = *static_cast<const int*>(p); return true;
    case QMetaType::Short: value = *static_cast<const short*>(p); return true;
    case QMetaType::SChar: value = *static_cast<const signed char*>(p); return true;
    case QMetaType::Long:
        value = *static_cast<const long*>(p);
        wide = sizeof(long) > 4;
        return true;
    case QMetaType::LongLong:
        value = *static_cast<const qlonglong*>(p);
        wide = true;
        return true;
    case QMetaType::UInt: value = *static_cast<const uint*>(p); break;
    case QMetaType::UShort: value = *static_cast<const ushort*>(p); break;
    case QMetaType::UChar: value = *static_cast<const uchar*>(p); break;
    case QMetaType::ULong:
        value = qint64(*static_cast<const ulong*>(p));
        wide = sizeof(long) > 4;
        break;
    case QMetaType::ULongLong:
        value = qint64(*static_cast<const qulonglong*>(p));
        wide = true;
        break;
    default: return false;
    }
    isUnsigned = true;
    return true;
}

// Appended one at a time: a resize of the buffer reallocates it each time.
void AppendRepeated(FormatBuffer& out, char16_t c, qsizetype count)
{
    for (; count > 0; --count) out.append(c);
}

void AppendPadding(FormatBuffer& out, qsizetype count)
{
    AppendRepeated(out, u' ', count);
}

// The value of a "*" at fmt[i - 1], the next of the values, an integer.
int StarValue(const QString& fmt, qsizetype start, qsizetype i, const QVariantList& args, qsizetype& next)
{
    if (next >= args.size()) NoArgument(fmt, start, i + 1);
    qint64 value;
    bool isUnsigned, wide;
    if (!IntegerValue(args[next++], value, isUnsigned, wide)) InvalidFormat(fmt, start, i + 1);
    return int(value);
}

// A number or "*" at fmt[i] of the placeholder starting at fmt[start]; -1 when absent. A fault names the
// placeholder up to and including the character being read.
Q_ALWAYS_INLINE int ReadNumber(const QString& fmt, qsizetype start, qsizetype& i, const QVariantList& args,
                               qsizetype& next)
{
    const char16_t* f = reinterpret_cast<const char16_t*>(fmt.constData());
    const qsizetype n = fmt.size();
    if (i < n && f[i] == u'*') return StarValue(fmt, start, ++i, args, next);
    if (i >= n || f[i] < u'0' || f[i] > u'9') return -1;
    qint64 value = 0;
    while (i < n && f[i] >= u'0' && f[i] <= u'9') {
        value = value * 10 + (f[i] - u'0');
        if (value > 100000) InvalidFormat(fmt, start, i + 1);
        ++i;
    }
    return int(value);
}

// `text` padded with blanks to `width`, on the right when `left`.
void AppendPadded(FormatBuffer& out, const char16_t* text, qsizetype size, int width, bool left)
{
    if (!left) AppendPadding(out, width - size);
    out.append(text, size);
    if (left) AppendPadding(out, width - size);
}

// The integer for d, u and x: d shows the sign, u and x a negative value's two's complement, in 32 bits for
// a narrow kind; the precision pads the digits with zeros.
void AppendInteger(FormatBuffer& out, qint64 value, bool isUnsigned, bool wide, char type, int precision, int width,
                   bool left)
{
    bool negative = false;
    quint64 magnitude;
    if (type == 'D' && !isUnsigned) {
        negative = value < 0;
        magnitude = negative ? quint64(-(value + 1)) + 1 : quint64(value);
    } else if (!isUnsigned && !wide) {
        magnitude = quint32(qint32(value));
    } else {
        magnitude = quint64(value);
    }
    // Each base in a loop of its own: a constant divisor is a multiplication or a shift, not a division.
    char16_t digits[24];
    qsizetype at = 24;
    if (type == 'X') {
        do {
            digits[--at] = u"0123456789ABCDEF"[magnitude & 15];
            magnitude >>= 4;
        } while (magnitude != 0);
    } else {
        do {
            digits[--at] = char16_t(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
    }
    const qsizetype digitCount = 24 - at;
    const qsizetype zeros = precision > digitCount ? precision - digitCount : 0;
    const qsizetype size = (negative ? 1 : 0) + zeros + digitCount;
    if (!left) AppendPadding(out, width - size);
    if (negative) out.append(u'-');
    AppendRepeated(out, u'0', zeros);
    out.append(digits + at, digitCount);
    if (left) AppendPadding(out, width - size);
}

bool IsFloat(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float || v.metaType() == QMetaType::fromType<Currency>();
}

DecimalDigits FloatDigits(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Currency>()) return DecimalDigits::FromCurrency(v.value<Currency>());
    return DecimalDigits::FromDouble(v.toDouble());
}

QString CurrencyText(const DecimalDigits& d, int decimals)
{
    const FormatSettings& fs = LocaleSettings();
    QString n = detail::FixedText(d, decimals, true);
    DecimalDigits rounded = d;
    rounded.RoundDecimals(decimals);
    const QString& c = fs.CurrencyString;
    if (!d.Negative || rounded.IsZero()) {
        switch (fs.CurrencyFormat) {
        case 1: return n + c;
        case 2: return c + u' ' + n;
        case 3: return n + u' ' + c;
        default: return c + n;
        }
    }
    switch (fs.NegCurrFormat) {
    case 0: return u'(' + c + n + u')';
    case 2: return c + u'-' + n;
    case 3: return c + n + u'-';
    case 4: return u'(' + n + c + u')';
    case 5: return u'-' + n + c;
    case 6: return n + u'-' + c;
    case 7: return n + c + u'-';
    case 8: return u'-' + n + u' ' + c;
    case 9: return u'-' + c + u' ' + n;
    case 10: return n + u' ' + c + u'-';
    case 11: return c + u' ' + n + u'-';
    case 12: return c + u' ' + u'-' + n;
    case 13: return n + u'-' + u' ' + c;
    case 14: return u'(' + c + u' ' + n + u')';
    case 15: return u'(' + n + u' ' + c + u')';
    default: return u'-' + c + n;
    }
}

}  // namespace

void FormatTo(FormatBuffer& out, const QString& fmt, const QVariantList& args)
{
    const char16_t* f = reinterpret_cast<const char16_t*>(fmt.constData());
    const qsizetype n = fmt.size();
    const qsizetype count = args.size();
    qsizetype next = 0;  // next value to use
    qsizetype i = 0;
    while (i < n) {
        const qsizetype literal = i;
        while (i < n && f[i] != u'%') ++i;
        out.append(f + literal, i - literal);
        if (i >= n) break;
        const qsizetype start = i++;
        if (i < n && f[i] == u'%') {
            out.append(u'%');
            ++i;
            continue;
        }
        int number = ReadNumber(fmt, start, i, args, next);
        if (i < n && f[i] == u':') {
            if (number < 0) InvalidFormat(fmt, start, i + 1);
            next = number;
            ++i;
            number = -1;
        }
        bool left = false;
        if (number < 0 && i < n && f[i] == u'-') {
            left = true;
            ++i;
        }
        const int width = number >= 0 ? number : ReadNumber(fmt, start, i, args, next);
        int precision = -1;
        if (i < n && f[i] == u'.') {
            ++i;
            precision = ReadNumber(fmt, start, i, args, next);
            if (precision < 0) precision = 0;
        }
        if (i >= n) InvalidFormat(fmt, start, i + 1);
        const char16_t typeChar = f[i];
        const char type = typeChar < 128 ? char(typeChar >= u'a' && typeChar <= u'z' ? typeChar - 32 : typeChar) : '?';
        const qsizetype end = ++i;  // the placeholder is fmt[start, end)
        switch (type) {
        case 'D':
        case 'U':
        case 'X':
        case 'E':
        case 'F':
        case 'G':
        case 'N':
        case 'M':
        case 'P':
        case 'S': break;
        default: InvalidFormat(fmt, start, end);
        }
        if (next >= count) NoArgument(fmt, start, end);
        const QVariant& v = args[next++];

        if (type == 'S' && v.metaType().id() == QMetaType::QString) {
            const QString& text = *static_cast<const QString*>(v.constData());
            const qsizetype size = precision >= 0 && precision < text.size() ? precision : text.size();
            AppendPadded(out, reinterpret_cast<const char16_t*>(text.constData()), size, width, left);
            continue;
        }
        if (type == 'D' || type == 'U' || type == 'X') {
            qint64 value;
            bool isUnsigned, wide;
            if (!IntegerValue(v, value, isUnsigned, wide)) InvalidFormat(fmt, start, end);
            AppendInteger(out, value, isUnsigned, wide, type, precision, width, left);
            continue;
        }

        QString text;
        switch (type) {
        case 'E':
        case 'F':
        case 'G':
        case 'N':
        case 'M': {
            if (!IsFloat(v)) InvalidFormat(fmt, start, end);
            DecimalDigits d = FloatDigits(v);
            if (d.NaN || d.Infinite) {
                text = d.NaN ? QStringLiteral("NAN") : d.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
                break;
            }
            if (type == 'E') {
                text = detail::ExponentText(d, precision < 0 ? 15 : qBound(1, precision, 18), 3);
            } else if (type == 'G') {
                text = detail::GeneralText(d, precision < 0 ? 15 : qBound(1, precision, 18), 0);
            } else if (type == 'M') {
                text = CurrencyText(d, precision < 0 ? LocaleSettings().CurrencyDecimals : qMin(precision, 18));
            } else {
                int decimals = precision < 0 ? 2 : qMin(precision, 18);
                DecimalDigits r = d;
                r.RoundDecimals(decimals);
                text = detail::FixedText(d, decimals, type == 'N');
                if (d.Negative && !r.IsZero()) text.prepend(u'-');
            }
            break;
        }
        case 'P': {
            if (v.metaType().id() != QMetaType::VoidStar && v.metaType().id() != QMetaType::QObjectStar)
                InvalidFormat(fmt, start, end);
            quintptr p =
                v.metaType().id() == QMetaType::VoidStar ? quintptr(v.value<void*>()) : quintptr(v.value<QObject*>());
            text = QString::number(quint64(p), 16).toUpper().rightJustified(int(sizeof(void*) * 2), u'0');
            break;
        }
        default: {  // 'S' of the other text kinds
            switch (v.metaType().id()) {
            case QMetaType::QChar: text = QString(v.toChar()); break;
            case QMetaType::Char: text = QString(QChar(uchar(v.value<char>()))); break;
            case QMetaType::QByteArray: text = QString::fromUtf8(v.toByteArray()); break;
            default: InvalidFormat(fmt, start, end);
            }
            if (precision >= 0 && precision < text.size()) text.truncate(precision);
            break;
        }
        }
        AppendPadded(out, reinterpret_cast<const char16_t*>(text.constData()), text.size(), width, left);
    }
}

QString Format(const QString& fmt, const QVariantList& args)
{
    FormatBuffer out;
    FormatTo(out, fmt, args);
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

// ---------------------------------------------------------------------------------------------------------
// FormatFloat / FormatCurr

namespace {

QStringList SplitSections(const QString& pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

struct Picture {
    int IntPlaceholders = 0;
    int MinInt = 0;
    int DecPlaceholders = 0;
    int MinDec = 0;
    bool Thousands = false;
    bool Scientific = false;
    bool HasDigits = false;
};

bool IsExponentAt(const QString& s, int i)
{
    return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-');
}

Picture Analyse(const QString& section)
{
    Picture p;
    bool point = false;
    int firstZero = -1;
    const int n = int(section.size());
    for (int i = 0; i < n; ++i) {
        QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            int close = int(section.indexOf(c, i + 1));
            i = close < 0 ? n : close;
        } else if (c == u'0' || c == u'#') {
            p.HasDigits = true;
            if (!point) {
                ++p.IntPlaceholders;
                if (c == u'0' && firstZero < 0) firstZero = p.IntPlaceholders;
            } else {
                ++p.DecPlaceholders;
                if (c == u'0') p.MinDec = p.DecPlaceholders;
            }
        } else if (c == u'.') {
            point = true;
        } else if (c == u',') {
            p.Thousands = true;
        } else if (IsExponentAt(section, i)) {
            p.Scientific = true;
            break;
        }
    }
    if (firstZero > 0) p.MinInt = p.IntPlaceholders - firstZero + 1;
    return p;
}

// Writes `section` for the (already rounded, unsigned) digits.
QString Apply(const QString& section, const Picture& p, DecimalDigits d)
{
    const FormatSettings& fs = LocaleSettings();
    QByteArray whole, decimals;
    int exponent = 0;
    if (p.Scientific) {
        if (!d.IsZero()) {
            exponent = d.Exponent - p.IntPlaceholders;
            QByteArray m = d.Digits;
            const int all = p.IntPlaceholders + p.DecPlaceholders;
            while (m.size() < all) m.append('0');
            whole = m.left(p.IntPlaceholders);
            decimals = m.mid(p.IntPlaceholders, p.DecPlaceholders);
        } else if (p.IntPlaceholders > 0) {
            whole = "0";
        }
    } else {
        whole = d.IntegerPart();
        decimals = d.Fraction(p.DecPlaceholders);
    }
    while (decimals.size() > p.MinDec && decimals.endsWith('0')) decimals.chop(1);
    while (decimals.size() < p.MinDec) decimals.append('0');
    while (whole.size() < p.MinInt) whole.prepend('0');
    const bool thousands = p.Thousands && !p.Scientific;

    QString out;
    const int L = int(whole.size());
    const int N = p.IntPlaceholders;
    auto emitDigit = [&](int index) {  // index into whole
        out += QChar(whole[index]);
        int fromRight = L - index - 1;
        if (thousands && fromRight > 0 && fromRight % 3 == 0) out += fs.ThousandSeparator;
    };
    auto emitAllWhole = [&]() {
        for (int k = 0; k < L; ++k) emitDigit(k);
    };

    bool point = false, exponentDone = false;
    int intSeen = 0, decSeen = 0;
    const int n = int(section.size());
    for (int i = 0; i < n; ++i) {
        QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            int close = int(section.indexOf(c, i + 1));
            int end = close < 0 ? n : close;
            out += section.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u'0' || c == u'#') {
            if (exponentDone) continue;
            if (!point) {
                ++intSeen;
                if (intSeen == 1)
                    for (int k = 0; k < L - N; ++k) emitDigit(k);
                int fromRight = N - intSeen + 1;  // 1 is the units
                if (fromRight <= L) emitDigit(L - fromRight);
            } else {
                ++decSeen;
                if (decSeen <= decimals.size()) out += QChar(decimals[decSeen - 1]);
            }
        } else if (c == u'.') {
            if (point || exponentDone) continue;
            point = true;
            if (N == 0) emitAllWhole();
            if (!decimals.isEmpty()) out += fs.DecimalSeparator;
        } else if (c == u',') {
            continue;
        } else if (p.Scientific && !exponentDone && IsExponentAt(section, i)) {
            if (!point && N == 0) emitAllWhole();
            exponentDone = true;
            const bool plus = section[i + 1] == u'+';
            i += 2;
            int zeros = 0;
            while (i < n && section[i] == u'0' && zeros < 4) {
                ++zeros;
                ++i;
            }
            --i;
            out += c;
            if (exponent < 0)
                out += u'-';
            else if (plus)
                out += u'+';
            out += QString::number(std::abs(exponent)).rightJustified(qMax(zeros, 1), u'0');
        } else {
            out += c;
        }
    }
    return out;
}

QString FormatDigits(const QString& pattern, const DecimalDigits& value, bool exact)
{
    if (value.NaN) return QStringLiteral("NAN");
    if (value.Infinite) return value.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    const QStringList sections = SplitSections(pattern);
    auto general = [&]() { return detail::GeneralText(value, exact ? 19 : 15, 0); };
    if (sections[0].isEmpty()) return general();

    int index = 0;
    if (value.Negative && sections.size() >= 2 && !sections[1].isEmpty()) index = 1;
    Picture p = Analyse(sections[index]);
    DecimalDigits d = value;
    d.Negative = false;
    if (p.Scientific)
        d.RoundSignificant(qMax(1, p.IntPlaceholders + p.DecPlaceholders));
    else
        d.RoundDecimals(p.DecPlaceholders);

    if (d.IsZero()) {
        // Zero, or a value too small for the pattern: the zero section, else the first, and no sign.
        index = (sections.size() >= 3 && !sections[2].isEmpty()) ? 2 : 0;
        return Apply(sections[index], Analyse(sections[index]), DecimalDigits());
    }
    QString text = Apply(sections[index], p, d);
    if (index == 0 && value.Negative) text.prepend(u'-');
    return text;
}

}  // namespace

QString FormatFloat(const QString& pattern, double value)
{
    return FormatDigits(pattern, DecimalDigits::FromDouble(value), false);
}

QString FormatCurr(const QString& pattern, Currency value)
{
    return FormatDigits(pattern, DecimalDigits::FromCurrency(value), true);
}

// ---------------------------------------------------------------------------------------------------------
// FormatDateTime

namespace {

bool IsLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char Upper(QChar c)
{
    return char(c.unicode() >= 'a' && c.unicode() <= 'z' ? c.unicode() - 32 : c.unicode());
}

bool StartsAt(const QString& s, int i, QLatin1StringView what)
{
    return QStringView(s).mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// An am/pm marker later in the pattern makes the hour a 12-hour one.
bool AmPmFollows(const QString& fmt, int from)
{
    const int n = int(fmt.size());
    for (int i = from; i < n; ++i) {
        QChar c = fmt[i];
        if (c == u'\'' || c == u'"') {
            int close = int(fmt.indexOf(c, i + 1));
            if (close < 0) return false;
            i = close;
        } else if (Upper(c) == 'A') {
            if (StartsAt(fmt, i, QLatin1StringView("am/pm")) || StartsAt(fmt, i, QLatin1StringView("a/p")) ||
                StartsAt(fmt, i, QLatin1StringView("ampm")))
                return true;
        }
    }
    return false;
}

QString Two(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

void AppendDateTime(QString& out, const QString& fmt, const QDate& date, const QTime& time, int depth)
{
    const FormatSettings& fs = LocaleSettings();
    const int n = int(fmt.size());
    bool afterHour = false;
    int i = 0;
    auto run = [&](char letter) {
        int count = 0;
        while (i + count < n && Upper(fmt[i + count]) == letter) ++count;
        return count;
    };
    auto nested = [&](const QString& inner) {
        if (depth < 2) AppendDateTime(out, inner, date, time, depth + 1);
    };
    while (i < n) {
        const QChar c = fmt[i];
        if (c == u'\'' || c == u'"') {
            int close = int(fmt.indexOf(c, i + 1));
            int end = close < 0 ? n : close;
            out += fmt.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == u'/') {
            out += fs.DateSeparator;
            ++i;
            continue;
        }
        if (c == u':') {
            out += fs.TimeSeparator;
            ++i;
            continue;
        }
        if (!IsLetter(c)) {
            out += c;
            ++i;
            continue;
        }

        const char letter = Upper(c);
        bool hourToken = false;
        int count = 1;
        switch (letter) {
        case 'Y':
            count = run('Y');
            out += count <= 2 ? Two(date.year() % 100) : QString::number(date.year()).rightJustified(4, u'0');
            break;
        case 'M':
            count = run('M');
            if (afterHour && count <= 2) {
                out += count == 1 ? QString::number(time.minute()) : Two(time.minute());
            } else if (count == 1) {
                out += QString::number(date.month());
            } else if (count == 2) {
                out += Two(date.month());
            } else {
                const int m = qBound(1, date.month(), 12) - 1;
                out += count == 3 ? fs.ShortMonthNames[m] : fs.LongMonthNames[m];
            }
            break;
        case 'D': {
            count = run('D');
            const int dow = date.dayOfWeek() % 7;  // Sunday first
            switch (count) {
            case 1: out += QString::number(date.day()); break;
            case 2: out += Two(date.day()); break;
            case 3: out += fs.ShortDayNames[qMax(0, dow)]; break;
            case 4: out += fs.LongDayNames[qMax(0, dow)]; break;
            case 5: nested(fs.ShortDateFormat); break;
            default: nested(fs.LongDateFormat); break;
            }
            break;
        }
        case 'H': {
            count = run('H');
            int h = time.hour();
            if (AmPmFollows(fmt, i + count)) {
                h %= 12;
                if (h == 0) h = 12;
            }
            out += count == 1 ? QString::number(h) : Two(h);
            hourToken = true;
            break;
        }
        case 'N':
            count = run('N');
            out += count == 1 ? QString::number(time.minute()) : Two(time.minute());
            break;
        case 'S':
            count = run('S');
            out += count == 1 ? QString::number(time.second()) : Two(time.second());
            break;
        case 'Z':
            count = run('Z');
            out += count >= 3 ? QString::number(time.msec()).rightJustified(3, u'0') : QString::number(time.msec());
            break;
        case 'T':
            count = run('T');
            nested(count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat);
            break;
        case 'C':
            count = run('C');
            nested(fs.ShortDateFormat);
            if (time.msecsSinceStartOfDay() != 0) {
                out += u' ';
                nested(fs.LongTimeFormat);
            }
            break;
        case 'A': {
            const bool pm = time.hour() >= 12;
            if (StartsAt(fmt, i, QLatin1StringView("am/pm"))) {
                // Written in the letter case of the pattern: "AM/PM" gives "PM", "am/pm" "pm".
                out += pm ? fmt.mid(i + 3, 2) : fmt.mid(i, 2);
                count = 5;
            } else if (StartsAt(fmt, i, QLatin1StringView("a/p"))) {
                out += pm ? fmt[i + 2] : fmt[i];
                count = 3;
            } else if (StartsAt(fmt, i, QLatin1StringView("ampm"))) {
                out += pm ? fs.TimePMString : fs.TimeAMString;
                count = 4;
            } else {
                out += c;
            }
            break;
        }
        default: out += c; break;
        }
        // "m" right after an hour (separators and literals between them) means minutes.
        afterHour = hourToken;
        i += count;
    }
}

}  // namespace

QString FormatDateTime(const QString& pattern, const QDateTime& value)
{
    QDateTime dt = value.isValid() ? value : TDateTime(0.0).ToQDateTime();
    QString out;
    AppendDateTime(out, pattern.isEmpty() ? QStringLiteral("c") : pattern, dt.date(), dt.time(), 0);
    return out;
}

QString FormatDateTime(const QString& pattern, TDateTime value)
{
    return FormatDateTime(pattern, value.ToQDateTime());
}

QString MoneyFormat()
{
    return QStringLiteral("$,0.00;-$,0.00");
}

QString FormatMoney(Currency value)
{
    return FormatCurr(MoneyFormat(), value);
}

}  // namespace rtl
