/*
 * Formats numbers by picture patterns of up to three ';'-separated sections for positive, negative
 * and zero values. FormatDigits picks a section, Analyse counts its placeholders into a Picture,
 * the value is rounded to what the picture can show, and Apply walks the section again writing
 * digits, separators, exponent and literal text. Values arrive as DecimalDigits, so doubles and
 * Currency share one path; only the digit count of the general form differs.
 */
#include "platform/rtl/FormatFloat.h"

#include "platform/rtl/DecimalDigits.h"
#include "platform/rtl/FormatSettings.h"

#include <cmath>

namespace rtl {

using detail::DecimalDigits;

namespace {

QStringList SplitSections(const QString& pattern)
{
    // Splits at ';' outside quotes, keeping the quotes in each section for Analyse and Apply.
    // There is always at least one section: "" gives one empty section, "a;;b" three with an empty
    // middle.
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
    // IntPlaceholders and DecPlaceholders count 0 and # before and after the point; MinInt is the
    // integer digits forced from the first 0 onward; MinDec is the position of the last 0 after
    // the point.
    int IntPlaceholders = 0;
    int MinInt = 0;
    int DecPlaceholders = 0;
    int MinDec = 0;
    // Set by a ',' anywhere in the section, even after the point.
    bool Thousands = false;
    bool Scientific = false;
    bool HasDigits = false;
};

bool IsExponentAt(const QString& s, int i)
{
    // An E without a following sign is plain text; the size test comes before s[i + 1] is read.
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
            // Quoted text is skipped; an unclosed quote ends the analysis.
            i = close < 0 ? n : close;
        } else if (c == u'0' || c == u'#') {
            p.HasDigits = true;
            if (!point) {
                ++p.IntPlaceholders;
                // firstZero is the 1-based placeholder of the first integer 0: "#0#.##" gives
                // firstZero 2 and MinInt 3 - 2 + 1 = 2.
                if (c == u'0' && firstZero < 0) firstZero = p.IntPlaceholders;
            } else {
                ++p.DecPlaceholders;
                // Keeps the last 0 seen: "0.0#0#" gives MinDec 3.
                if (c == u'0') p.MinDec = p.DecPlaceholders;
            }
        } else if (c == u'.') {
            point = true;
        } else if (c == u',') {
            p.Thousands = true;
        } else if (IsExponentAt(section, i)) {
            p.Scientific = true;
            // Placeholders after the exponent are not counted.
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
            // The mantissa fills all placeholders, padded with zeros, and the exponent is shifted
            // by the integer placeholders it takes.
            exponent = d.Exponent - p.IntPlaceholders;
            QByteArray m = d.Digits;
            const int all = p.IntPlaceholders + p.DecPlaceholders;
            while (m.size() < all) m.append('0');
            whole = m.left(p.IntPlaceholders);
            decimals = m.mid(p.IntPlaceholders, p.DecPlaceholders);
        } else if (p.IntPlaceholders > 0) {
            // A zero in scientific form shows 0 for its integer part and exponent 0.
            whole = "0";
        }
    } else {
        whole = d.IntegerPart();
        decimals = d.Fraction(p.DecPlaceholders);
    }
    while (decimals.size() > p.MinDec && decimals.endsWith('0')) decimals.chop(1);
    while (decimals.size() < p.MinDec) decimals.append('0');
    while (whole.size() < p.MinInt) whole.prepend('0');
    // The steps above chop trailing zeros down to MinDec and pad any shortfall, so "0.0#" shows
    // 2.50 as 2.5 and 2 as 2.0. Grouping is off in scientific form.
    const bool thousands = p.Thousands && !p.Scientific;

    QString out;
    const int L = int(whole.size());
    const int N = p.IntPlaceholders;
    // After each whole digit a separator follows when the digits still to its right are a nonzero
    // multiple of three: 1234567 gives 1,234,567.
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
                // Each placeholder takes the digit at its distance from the units; placeholders
                // left of the number's digits write nothing, so "###" on 5 gives 5.
                if (fromRight <= L) emitDigit(L - fromRight);
            } else {
                ++decSeen;
                // Decimal placeholders past the trimmed decimals write nothing.
                if (decSeen <= decimals.size()) out += QChar(decimals[decSeen - 1]);
            }
        } else if (c == u'.') {
            if (point || exponentDone) continue;
            point = true;
            // With no integer placeholders the whole digits go out at the point; the separator is
            // written only when decimals remain.
            if (N == 0) emitAllWhole();
            if (!decimals.isEmpty()) out += fs.DecimalSeparator;
        } else if (c == u',') {
            // Commas only switch grouping on and are never written themselves.
            continue;
        } else if (p.Scientific && !exponentDone && IsExponentAt(section, i)) {
            if (!point && N == 0) emitAllWhole();
            exponentDone = true;
            const bool plus = section[i + 1] == u'+';
            i += 2;
            int zeros = 0;
            // Up to four zeros after the sign set the minimum exponent width: "E+00" writes 5 as
            // E+05.
            while (i < n && section[i] == u'0' && zeros < 4) {
                ++zeros;
                ++i;
            }
            // Steps back because the for loop's increment moves past the last zero.
            --i;
            // The E keeps the pattern's case; a minus appears for a negative exponent, a plus only
            // for E+.
            out += c;
            if (exponent < 0)
                out += u'-';
            else if (plus)
                out += u'+';
            out += QString::number(std::abs(exponent)).rightJustified(qMax(zeros, 1), u'0');
        } else {
            // Any other character is copied as literal text, so a section without placeholders
            // writes only its literals.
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
    // An empty first section gives the general form, 19 significant digits when exact and 15
    // otherwise.
    if (sections[0].isEmpty()) return general();

    int index = 0;
    // The negative section is used only when present and not empty; it gets no sign unless its own
    // literals write one.
    if (value.Negative && sections.size() >= 2 && !sections[1].isEmpty()) index = 1;
    Picture p = Analyse(sections[index]);
    DecimalDigits d = value;
    d.Negative = false;
    // Scientific pictures round to significant digits, at least one; the others round to their
    // decimal placeholders.
    if (p.Scientific)
        d.RoundSignificant(qMax(1, p.IntPlaceholders + p.DecPlaceholders));
    else
        d.RoundDecimals(p.DecPlaceholders);

    if (d.IsZero()) {
        // Zero, or a value too small for the pattern: the zero section, else the first, and no sign.
        index = (sections.size() >= 3 && !sections[2].isEmpty()) ? 2 : 0;
        // The chosen section is analysed anew, since it may differ from the one picked above.
        return Apply(sections[index], Analyse(sections[index]), DecimalDigits());
    }
    QString text = Apply(sections[index], p, d);
    // Only the first section gets an automatic minus; a value that rounded to zero never reaches
    // here.
    if (index == 0 && value.Negative) text.prepend(u'-');
    return text;
}

}  // namespace

QString FormatFloat(const QString& pattern, double value)
{
    // Doubles take 15 significant digits in the general form.
    return FormatDigits(pattern, DecimalDigits::FromDouble(value), false);
}

QString FormatCurr(const QString& pattern, Currency value)
{
    // Currency takes 19 significant digits in the general form.
    return FormatDigits(pattern, DecimalDigits::FromCurrency(value), true);
}

QString MoneyFormat()
{
    // A literal $, thousands grouping and two decimals; negatives take the second section with its
    // own minus.
    return QStringLiteral("$,0.00;-$,0.00");
}

QString FormatMoney(Currency value)
{
    return FormatCurr(MoneyFormat(), value);
}

}  // namespace rtl
