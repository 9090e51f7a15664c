#include "platform/rtl/FormatSettings.h"

namespace rtl {

FormatSettings FormatSettings::SpanishMexico()
{
    FormatSettings s;
    s.DecimalSeparator = u'.';
    s.ThousandSeparator = u',';
    s.DateSeparator = u'/';
    s.TimeSeparator = u':';
    s.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    s.LongDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    s.ShortTimeFormat = QStringLiteral("hh:nn AMPM");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss AMPM");
    static const char16_t* const shortMonths[12] = {u"ene", u"feb", u"mar", u"abr", u"may", u"jun",
                                                    u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"};
    static const char16_t* const longMonths[12] = {u"enero",      u"febrero", u"marzo",     u"abril",
                                                   u"mayo",       u"junio",   u"julio",     u"agosto",
                                                   u"septiembre", u"octubre", u"noviembre", u"diciembre"};
    static const char16_t* const shortDays[7] = {u"dom", u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb"};
    static const char16_t* const longDays[7] = {u"domingo", u"lunes",   u"martes", u"miércoles",
                                                u"jueves",  u"viernes", u"sábado"};
    for (int i = 0; i < 12; ++i) {
        s.ShortMonthNames[i] = QString::fromUtf16(shortMonths[i]);
        s.LongMonthNames[i] = QString::fromUtf16(longMonths[i]);
    }
    for (int i = 0; i < 7; ++i) {
        s.ShortDayNames[i] = QString::fromUtf16(shortDays[i]);
        s.LongDayNames[i] = QString::fromUtf16(longDays[i]);
    }
    s.TimeAMString = QStringLiteral("a. m.");
    s.TimePMString = QStringLiteral("p. m.");
    s.CurrencyString = QStringLiteral("$");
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
