#include "platform/rtl/FormatSettings.h"

namespace rtl {

namespace {

// The first character of `format` that is not a letter nor a quote: the separator its fields stand between.
QChar SeparatorIn(const QString& format, QChar fallback)
{
    for (QChar c : format)
        if (!c.isLetter() && c != u'\'') return c;
    return fallback;
}

QChar FirstChar(const QString& text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

}  // namespace

FormatSettings FormatSettings::SpanishMexico()
{
    // Names and separators are Qt's; the patterns are the regional settings' own (four-digit years, 12-hour
    // times), which Qt's locale data does not give.
    const QLocale& l = SpanishMexicoLocale();
    FormatSettings s;
    s.DecimalSeparator = FirstChar(l.decimalPoint(), u'.');
    s.ThousandSeparator = FirstChar(l.groupSeparator(), u',');
    s.DateSeparator = SeparatorIn(l.dateFormat(QLocale::ShortFormat), u'/');
    s.TimeSeparator = SeparatorIn(l.timeFormat(QLocale::ShortFormat), u':');
    s.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    s.LongDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    s.ShortTimeFormat = QStringLiteral("hh:nn AMPM");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss AMPM");
    for (int i = 0; i < 12; ++i) {
        // short month names are three letters ("sep", where Qt writes "sept")
        s.ShortMonthNames[i] = l.monthName(i + 1, QLocale::ShortFormat).left(3);
        s.LongMonthNames[i] = l.monthName(i + 1, QLocale::LongFormat);
    }
    for (int i = 0; i < 7; ++i) {
        const int day = i == 0 ? 7 : i;  // [0] is Sunday, Qt's 7
        s.ShortDayNames[i] = l.dayName(day, QLocale::ShortFormat);
        s.LongDayNames[i] = l.dayName(day, QLocale::LongFormat);
    }
    // "a. m." with a plain blank, where Qt has a no-break space
    s.TimeAMString = l.amText().replace(QChar(0x00A0), u' ');
    s.TimePMString = l.pmText().replace(QChar(0x00A0), u' ');
    s.CurrencyString = l.currencySymbol();
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 1;
    s.CurrencyDecimals = 2;
    s.TwoDigitYearCenturyWindow = 50;
    return s;
}

FormatSettings& LocaleSettings()
{
    static FormatSettings settings = FormatSettings::SpanishMexico();
    return settings;
}

const QLocale& SpanishMexicoLocale()
{
    static const QLocale locale(QLocale::Spanish, QLocale::Mexico);
    return locale;
}

void ResetLocaleSettings()
{
    LocaleSettings() = FormatSettings::SpanishMexico();
}

}  // namespace rtl
