/*
 * Expands printf-like placeholders of a format string into a stack buffer. FormatTo copies literal
 * runs, reads each placeholder's index, flag, width, precision and type letter, takes a value from
 * the list and appends its text padded, and Format wraps the buffer into a QString. Integers are
 * read in place by IntegerValue and written by AppendInteger; double and Currency values go
 * through DecimalDigits and the detail text helpers, or through the locale's currency layout. The
 * running value index `next` is shared by the placeholder reader, the "*" reader and the index
 * syntax, so values are taken left to right unless an index resets it. Every fault throws
 * EFormatError naming the placeholder as read so far.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/DecimalDigits.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <QMetaType>

namespace rtl {

using detail::DecimalDigits;

namespace {

// The placeholder as read so far, fmt[start, end), is only made when the format raises.
[[noreturn]] Q_DECL_COLD_FUNCTION void InvalidFormat(const QString& fmt, qsizetype start, qsizetype end)
{
    // end may lie one past the string when the format stops inside a placeholder; qMin clamps it
    // so mid never reads beyond the end.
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
    // Signed kinds return at once with isUnsigned false; unsigned kinds break to the shared tail
    // that sets it. A long counts as wide only where it has more than 32 bits.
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
        // The cast to qint64 keeps the bit pattern, so a ULongLong of 2^64-1 is held as -1 and
        // AppendInteger restores it through quint64.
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
    // A zero or negative count appends nothing, so a width smaller than the text adds no padding.
    for (; count > 0; --count) out.append(c);
}

void AppendPadding(FormatBuffer& out, qsizetype count)
{
    AppendRepeated(out, u' ', count);
}

// The value of a "*" at fmt[i - 1], the next of the values, an integer.
int StarValue(const QString& fmt, qsizetype start, qsizetype i, const QVariantList& args, qsizetype& next)
{
    // i already points past the "*", so a fault names the placeholder through the character after
    // it. The integer is narrowed to int.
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
    // The "*" is consumed before StarValue, so i ends after it, as it does after digits.
    if (i < n && f[i] == u'*') return StarValue(fmt, start, ++i, args, next);
    // -1 means no number; the caller then treats the width as absent, or the precision as 0 after
    // a point.
    if (i >= n || f[i] < u'0' || f[i] > u'9') return -1;
    qint64 value = 0;
    while (i < n && f[i] >= u'0' && f[i] <= u'9') {
        value = value * 10 + (f[i] - u'0');
        // Caps a written number at 100000 and raises on the digit that passes it: "%1000000d"
        // fails at its seventh digit.
        if (value > 100000) InvalidFormat(fmt, start, i + 1);
        ++i;
    }
    return int(value);
}

// `text` padded with blanks to `width`, on the right when `left`.
void AppendPadded(FormatBuffer& out, const char16_t* text, qsizetype size, int width, bool left)
{
    // Padding goes before the text unless it is left-justified; text longer than the width is
    // never cut here.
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
    // Only d of a signed kind shows a sign. -(value + 1) + 1 forms the magnitude without
    // overflowing at the most negative qint64: -5 gives 4 + 1 = 5.
    if (type == 'D' && !isUnsigned) {
        negative = value < 0;
        magnitude = negative ? quint64(-(value + 1)) + 1 : quint64(value);
    } else if (!isUnsigned && !wide) {
        // u and x of a narrow signed kind wrap in 32 bits, so -1 shows as 4294967295 or FFFFFFFF;
        // a wide signed kind wraps in 64 bits.
        magnitude = quint32(qint32(value));
    } else {
        magnitude = quint64(value);
    }
    // Each base in a loop of its own: a constant divisor is a multiplication or a shift, not a division.
    char16_t digits[24];
    // Digits are filled from the end; 24 places hold the 20 decimal digits of the largest quint64.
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
    // Precision is a minimum digit count, not counting the sign: 42 with "%.5d" gives 00042, and
    // -42 gives -00042.
    const qsizetype zeros = precision > digitCount ? precision - digitCount : 0;
    // The width covers the sign, the zeros and the digits together.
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
    // Currency has no fixed meta-type id, so it is compared by meta type.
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
    // The sign is taken from the unrounded value but dropped when rounding to `decimals` gives
    // zero, so -0.001 with 2 decimals takes the positive layout.
    QString n = detail::FixedText(d, decimals, true);
    DecimalDigits rounded = d;
    rounded.RoundDecimals(decimals);
    const QString& c = fs.CurrencyString;
    if (!d.Negative || rounded.IsZero()) {
        // The layout is picked by the locale's code; any code not listed takes the default arm.
        switch (fs.CurrencyFormat) {
        case 1: return n + c;
        case 2: return c + u' ' + n;
        case 3: return n + u' ' + c;
        default: return c + n;
        }
    }
    // Any negative-layout code not listed gives a minus before the symbol.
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
    // Reads the raw UTF-16 of fmt; `next` is the running value index that ReadNumber and StarValue
    // also advance.
    const char16_t* f = reinterpret_cast<const char16_t*>(fmt.constData());
    const qsizetype n = fmt.size();
    const qsizetype count = args.size();
    qsizetype next = 0;  // next value to use
    qsizetype i = 0;
    while (i < n) {
        const qsizetype literal = i;
        while (i < n && f[i] != u'%') ++i;
        // Copies the run of literal text up to the next "%" in one append.
        out.append(f + literal, i - literal);
        if (i >= n) break;
        const qsizetype start = i++;
        // "%%" writes one percent sign and takes no value.
        if (i < n && f[i] == u'%') {
            out.append(u'%');
            ++i;
            continue;
        }
        // The first number may be an index or a width; only a following ":" decides which.
        int number = ReadNumber(fmt, start, i, args, next);
        if (i < n && f[i] == u':') {
            // An index needs a number, so "%:d" raises, as does a "*" that gives a negative value.
            // "%1:d" sets next to 1, and later placeholders continue from 2.
            if (number < 0) InvalidFormat(fmt, start, i + 1);
            next = number;
            ++i;
            number = -1;
        }
        bool left = false;
        // "-" is read only when no number came before it, so "%5-d" fails with "-" read as its
        // type.
        if (number < 0 && i < n && f[i] == u'-') {
            left = true;
            ++i;
        }
        // When the first number was no index it is the width; otherwise the width is read now and
        // may take a "*" value.
        const int width = number >= 0 ? number : ReadNumber(fmt, start, i, args, next);
        int precision = -1;
        if (i < n && f[i] == u'.') {
            ++i;
            precision = ReadNumber(fmt, start, i, args, next);
            // A point with no digits, as in "%.f", means precision 0.
            if (precision < 0) precision = 0;
        }
        // A format that ends inside a placeholder raises before any value is taken.
        if (i >= n) InvalidFormat(fmt, start, i + 1);
        const char16_t typeChar = f[i];
        // ASCII lower case is folded to upper; any non-ASCII type becomes '?', which the switch
        // below rejects.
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
        // The type is checked before the value count, so a bad type raises InvalidFormat even when
        // no values remain.
        default: InvalidFormat(fmt, start, end);
        }
        if (next >= count) NoArgument(fmt, start, end);
        const QVariant& v = args[next++];

        // A QString for s is appended straight from its own data, cut to precision characters.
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
            // NAN and INF ignore the precision but are still padded to the width.
            if (d.NaN || d.Infinite) {
                text = d.NaN ? QStringLiteral("NAN") : d.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
                break;
            }
            if (type == 'E') {
                // e and g default to 15 significant digits and clamp a given precision to 1..18.
                text = detail::ExponentText(d, precision < 0 ? 15 : qBound(1, precision, 18), 3);
            } else if (type == 'G') {
                text = detail::GeneralText(d, precision < 0 ? 15 : qBound(1, precision, 18), 0);
            } else if (type == 'M') {
                // m uses the locale's currency decimals unless a precision, capped at 18, is
                // given.
                text = CurrencyText(d, precision < 0 ? LocaleSettings().CurrencyDecimals : qMin(precision, 18));
            } else {
                // f and n default to 2 decimals and differ only in the flag passed to FixedText.
                // The minus is added only when the value rounded to `decimals` is not zero, so
                // -0.004 with "%.2f" gives 0.00.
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
            // Upper-case hex padded with zeros to two digits per pointer byte, 16 digits where
            // pointers are 8 bytes.
            text = QString::number(quint64(p), 16).toUpper().rightJustified(int(sizeof(void*) * 2), u'0');
            break;
        }
        default: {  // 'S' of the other text kinds
            switch (v.metaType().id()) {
            case QMetaType::QChar: text = QString(v.toChar()); break;
            // A char is read as an unsigned byte, so a byte above 127 becomes the Latin-1
            // character of the same code.
            case QMetaType::Char: text = QString(QChar(uchar(v.value<char>()))); break;
            case QMetaType::QByteArray: text = QString::fromUtf8(v.toByteArray()); break;
            default: InvalidFormat(fmt, start, end);
            }
            // Precision cuts the text of these s kinds to that many UTF-16 units.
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
    // Copies the buffer's UTF-16 units into a new QString; char16_t and QChar have the same size.
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

}  // namespace rtl
