#pragma once
// The process's regional settings, read by every formatting and conversion routine of the run-time layer.
// The defaults are those of a Windows machine set to Spanish (Mexico).
#include <QChar>
#include <QLocale>
#include <QString>

namespace rtl {

struct FormatSettings {
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QChar DateSeparator;
    QChar TimeSeparator;
    QString ShortDateFormat;  // "ddddd" and the date of "c"
    QString LongDateFormat;   // "dddddd"
    QString ShortTimeFormat;  // "t"
    QString LongTimeFormat;   // "tt" and the time of "c"
    QString ShortMonthNames[12];
    QString LongMonthNames[12];
    QString ShortDayNames[7];  // [0] is Sunday
    QString LongDayNames[7];
    QString TimeAMString;
    QString TimePMString;
    QString CurrencyString;
    int CurrencyFormat = 0;  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 1;   // 0 "($1)" ... 15 "(1 $)", the platform's sixteen layouts
    int CurrencyDecimals = 2;
    int TwoDigitYearCenturyWindow = 50;

    // Spanish as used in Mexico.
    static FormatSettings SpanishMexico();
};

// Process-wide settings; writable so that a test can switch separators.
FormatSettings& LocaleSettings();
// Back to SpanishMexico().
void ResetLocaleSettings();
// Qt's locale of the same language and country, for what Qt gives (names, first day of the week, grouping).
const QLocale& SpanishMexicoLocale();

}  // namespace rtl
