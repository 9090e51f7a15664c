// The one place where field values become display text through a format pattern.
#include "platform/db/Field.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace db {

namespace {

// Decimals a numeric pattern asks for ("#,##0.00" -> 2).
int PatternDecimals(const QString& pattern)
{
    const qsizetype dot = pattern.indexOf(u'.');
    if (dot < 0) return 0;
    int n = 0;
    for (qsizetype i = dot + 1; i < pattern.size() && (pattern[i] == u'0' || pattern[i] == u'#'); ++i) ++n;
    return n;
}

QString FormatNumber(const QString& pattern, double value)
{
    const int decimals = PatternDecimals(pattern);
    const bool grouping = pattern.contains(u',');
    QString number = grouping ? QLocale::c().toString(std::fabs(value), 'f', decimals)
                              : QString::number(std::fabs(value), 'f', decimals);
    if (value < 0 && number.contains(QRegularExpression(QStringLiteral("[1-9]")))) number.prepend(u'-');
    // literal text around the digits stays ("$ #,##0.00", "0.00%", "0 %")
    static const QRegularExpression digits(QStringLiteral("[#0,.]+"));
    const QRegularExpressionMatch m = digits.match(pattern);
    if (!m.hasMatch()) return number;
    return pattern.left(m.capturedStart()) + number + pattern.mid(m.capturedEnd());
}

QString FormatDate(const QString& pattern, const QDateTime& dt)
{
    // Delphi-style tokens to Qt's: mm after h is minutes (nn), mmm month name, ampm.
    QString qt;
    const QString p = pattern;
    bool ampm = p.contains(QStringLiteral("ampm"), Qt::CaseInsensitive) || p.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive);
    bool lastWasHour = false;
    for (qsizetype i = 0; i < p.size();) {
        auto run = [&](QChar c) { qsizetype j = i; while (j < p.size() && p[j].toLower() == c) ++j; return j - i; };
        const QChar c = p[i].toLower();
        if (p.mid(i, 4).compare(QStringLiteral("ampm"), Qt::CaseInsensitive) == 0) { qt += QStringLiteral("AP"); i += 4; continue; }
        if (p.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) { qt += QStringLiteral("AP"); i += 5; continue; }
        if (c == u'd') { qsizetype n = run(u'd'); qt += QString(n > 4 ? 4 : n, u'd'); i += n; lastWasHour = false; continue; }
        if (c == u'y') { qsizetype n = run(u'y'); qt += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); i += n; continue; }
        if (c == u'm') {
            qsizetype n = run(u'm');
            if (lastWasHour && n <= 2) qt += QString(n, u'm');
            else qt += QString(n > 4 ? 4 : n, u'M');
            i += n;
            lastWasHour = false;
            continue;
        }
        if (c == u'n') { qsizetype n = run(u'n'); qt += QString(n > 2 ? 2 : n, u'm'); i += n; continue; }
        if (c == u'h') { qsizetype n = run(u'h'); qt += QString(n > 2 ? 2 : n, ampm ? u'h' : u'H'); i += n; lastWasHour = true; continue; }
        if (c == u's') { qsizetype n = run(u's'); qt += QString(n > 2 ? 2 : n, u's'); i += n; continue; }
        if (c == u'z') { qsizetype n = run(u'z'); qt += QStringLiteral("zzz"); i += n; continue; }
        if (c == u'\'' || c == u'"') {
            const qsizetype j = p.indexOf(p[i], i + 1);
            const QString lit = p.mid(i + 1, (j < 0 ? p.size() : j) - i - 1);
            qt += u'\'' + QString(lit).replace(u'\'', QStringLiteral("''")) + u'\'';
            i = j < 0 ? p.size() : j + 1;
            continue;
        }
        if (p[i].isLetter()) qt += u'\'' + QString(p[i]) + u'\''; else qt += p[i];
        ++i;
    }
    return QLocale::c().toString(dt, qt);
}

}  // namespace

QString Field::FormatValue(const QVariant& v, bool display) const
{
    if (v.isNull() || !v.isValid()) return QString();
    QString pattern = FDisplayFormat;
    if (!display && !FEditFormat.isEmpty()) pattern = FEditFormat;
    switch (FType) {
    case FieldType::Currency:
    case FieldType::BCD:
        if (!pattern.isEmpty()) return FormatNumber(pattern, rtl::Currency::FromVariant(v).ToDouble());
        return AsString();
    case FieldType::Float:
    case FieldType::LargeInt:
    case FieldType::Integer:
    case FieldType::SmallInt:
        if (!pattern.isEmpty()) return FormatNumber(pattern, v.toDouble());
        return AsString();
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        if (display && pattern.isEmpty() && FDataSet) pattern = DefaultDateTimeFormat();
        if (display && !pattern.isEmpty()) return FormatDate(pattern, dt);
        if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return AsString();
    }
}

}  // namespace db
