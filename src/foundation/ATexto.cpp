/*
 * Spells a non-negative amount in Spanish words followed by a currency word. TLetras splits the
 * integer part into scales: each level from Trillones down to Unidades handles its own multiplier
 * and hands the remainder to the level below. FMasculino chooses un/una and -cientos/-cientas,
 * while multipliers of a million and above are forced to the masculine, shortened form. AsString
 * adds the currency and cents words. Centimos spells only the cents by briefly swapping FNumero.
 * The result is always lowercased, single-spaced and trimmed.
 */
#include "foundation/ATexto.h"

#include "platform/rtl/Convert.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Text.h"

#include <cmath>

namespace {

// Returned in place of words for values too large to spell.
constexpr char kDesborde[] = "# # # # # # # # #";

// quinientas -> quinientos: the multiplier of millions and above is always masculine.
QString Masculinizar(QString t)
{
    // rtl::Pos is 1-based, so t[p - 1] is the 'a' of each "as". Every replacement removes one
    // match, which ends the loop.
    for (int p; (p = rtl::Pos(QStringLiteral("as"), t)) > 0;) t[p - 1] = u'o';
    return t;
}

// una -> un, veintiuna -> veintiun.
QString Apocopar(QString t)
{
    // Deletes the 'a' that follows each "n" (1-based position p + 1).
    for (int p; (p = rtl::Pos(QStringLiteral("na"), t)) > 0;) rtl::Delete(t, p + 1, 1);
    return t;
}

// Lower case and single blanks.
QString LimpiarTexto(const QString& t)
{
    QString r = rtl::AnsiLowerCase(t);
    // Double blanks arise where a word that ends in a blank meets a separator that starts with
    // one. For example, Centenas(500) gives "quinientos " and Miles then adds " mil ", which
    // produces two blanks.
    for (int p; (p = rtl::Pos(QStringLiteral("  "), r)) > 0;) rtl::Delete(r, p, 1);
    return r;
}

bool Blank(const QString& s)
{
    return rtl::Trim(s).isEmpty();
}

}  // namespace

TLetras::TLetras(QObject* AOwner) : QObject(AOwner), FSeparador(rtl::LocaleSettings().DecimalSeparator)
{
}

// 0 and any other number outside 1–9 give an empty string, so zero parts vanish; the blanks they
// leave are removed later.
QString TLetras::Unidades(int n) const
{
    switch (n) {
    case 1: return FMasculino ? QStringLiteral("un") : QStringLiteral("una");
    case 2: return QStringLiteral("dos");
    case 3: return QStringLiteral("tres");
    case 4: return QStringLiteral("cuatro");
    case 5: return QStringLiteral("cinco");
    case 6: return QStringLiteral("seis");
    case 7: return QStringLiteral("siete");
    case 8: return QStringLiteral("ocho");
    case 9: return QStringLiteral("nueve");
    default: return QString();
    }
}

QString TLetras::Decenas(int n) const
{
    if (n < 10) return Unidades(n);
    switch (n) {
    case 10: return QStringLiteral("diez");
    case 11: return QStringLiteral("once");
    case 12: return QStringLiteral("doce");
    case 13: return QStringLiteral("trece");
    case 14: return QStringLiteral("catorce");
    case 15: return QStringLiteral("quince");
    case 16: return QStringLiteral("dieciséis");
    case 17: return QStringLiteral("diecisiete");
    case 18: return QStringLiteral("dieciocho");
    case 19: return QStringLiteral("diecinueve");
    case 20: return QStringLiteral("veinte");
    case 22: return QStringLiteral("veintidós");
    case 23: return QStringLiteral("veintitrés");
    case 26: return QStringLiteral("veintiséis");
    case 30: return QStringLiteral("treinta");
    case 40: return QStringLiteral("cuarenta");
    case 50: return QStringLiteral("cincuenta");
    case 60: return QStringLiteral("sesenta");
    case 70: return QStringLiteral("setenta");
    case 80: return QStringLiteral("ochenta");
    case 90: return QStringLiteral("noventa");
    default: break;
    }
    // 21–29 that have no accented form above: for example, 24 gives "veinticuatro", and 21 gives
    // "veintiun" or "veintiuna".
    if (n < 30) return QStringLiteral("veinti") + Unidades(n % 10);
    // 31–99 with units: for example, 47 gives "cuarenta y siete".
    return Decenas(n / 10 * 10) + QStringLiteral(" y ") + Unidades(n % 10);
}

QString TLetras::Centenas(int n) const
{
    if (n < 100) return Decenas(n);
    if (n == 100) return QStringLiteral("cien");
    // 101–199: for example, 115 gives "ciento quince".
    if (n < 200) return QStringLiteral("ciento ") + Decenas(n % 100);
    switch (n) {
    case 500: return FMasculino ? QStringLiteral("quinientos ") : QStringLiteral("quinientas ");
    case 700: return FMasculino ? QStringLiteral("setecientos ") : QStringLiteral("setecientas ");
    case 900: return FMasculino ? QStringLiteral("novecientos ") : QStringLiteral("novecientas ");
    default: break;
    }
    const int hundreds = n / 100;
    // Irregular hundreds reuse the literals above: 512 gives "quinientos " + "doce".
    if (hundreds == 5 || hundreds == 7 || hundreds == 9) return Centenas(hundreds * 100) + Decenas(n % 100);
    // Regular hundreds: 234 gives "dos" + "cientos" + " " + "treinta y cuatro".
    return Unidades(hundreds) + (FMasculino ? QStringLiteral("cientos") : QStringLiteral("cientas")) + u' ' +
           Decenas(n % 100);
}

QString TLetras::Miles(int n) const
{
    if (n < 1000) return Centenas(n);
    // 1000–1999 takes no multiplier word: 1234 gives "mil doscientos treinta y cuatro".
    if (n < 2000) return QStringLiteral("mil ") + Centenas(n % 1000);
    return Centenas(n / 1000) + QStringLiteral(" mil ") + Centenas(n % 1000);
}

QString TLetras::Millones(quint64 x) const
{
    // Billones passes values below 10^12, so k stays below 10^6 and fits an int.
    const int k = int(x / 1000000), r = int(x % 1000000);
    if (k == 1) return QStringLiteral("un millón ") + Miles(r);
    // Blank(Miles(k)) holds only when k is 0, and then only the remainder is spelled. For example,
    // 21 million in the feminine gives "veintiuna", which becomes "veintiun millones".
    if (!Blank(Miles(k))) return Apocopar(Masculinizar(Miles(k))) + QStringLiteral(" millones ") + Miles(r);
    return Miles(r);
}

QString TLetras::Billones(quint64 x) const
{
    const quint64 scale = 1000000000000ull;
    const int k = int(x / scale);
    const quint64 r = x % scale;
    if (k == 1) return QStringLiteral("un billón ") + Millones(r);
    if (!Blank(Miles(k))) return Apocopar(Masculinizar(Miles(k))) + QStringLiteral(" billones ") + Millones(r);
    return Millones(r);
}

QString TLetras::Trillones(quint64 x) const
{
    const quint64 scale = 1000000000000000000ull;
    const int k = int(x / scale);
    const quint64 r = x % scale;
    if (k == 1) return QStringLiteral("un trillón ") + Billones(r);
    // k ranges up to 18 for the largest quint64 value; anything from 10 up becomes the overflow
    // marker.
    if (k >= 10) return kDesborde;
    if (!Blank(Miles(k))) return Apocopar(Masculinizar(Miles(k))) + QStringLiteral(" trillones ") + Billones(r);
    return Billones(r);
}

QString TLetras::AsString()
{
    // The sign is dropped and stored back into FNumero.
    FNumero = std::fabs(FNumero);
    const double whole = std::trunc(FNumero);
    int cents = 0;
    // At 10^15 and above, cents stay 0. Below that, the last two characters of the "0.00" form are
    // the cents: 1234.56 gives 56.
    if (whole < 1e15) {
        const QString text = rtl::FormatFloat(QStringLiteral("0.00"), FNumero);
        cents = rtl::StrToIntDef(text.right(2), 0);
    }
    // 10^19 and above (and anything not finite) do not fit the words.
    const QString words = (std::isfinite(whole) && whole < 1e19) ? Trillones(quint64(whole)) : kDesborde;
    // Cents are 1–99 and are spelled by Decenas: 56 gives "cincuenta y seis".
    const QString centsText = cents == 0 ? QString() : Decenas(cents) + u' ' + FCentavos;
    QString result;
    if (!Blank(words)) {
        result = rtl::Trim(words) + u' ' + FMoneda;
        if (!centsText.isEmpty()) result += QStringLiteral(" con ") + centsText;
    } else {
        result = centsText;
    }
    // No blank at the end when the currency or cents word is empty.
    return rtl::Trim(LimpiarTexto(result));
}

QString TLetras::Centimos()
{
    const QString text = rtl::FormatFloat(QStringLiteral("0.00"), FNumero);
    // The separator comes from the locale captured at construction; without it, the first two
    // characters are taken.
    const int at = rtl::Pos(QString(FSeparador), text);
    const QString two = at > 0 ? rtl::Copy(text, at + 1, 2) : rtl::Copy(text, 1, 2);
    const int cents = rtl::StrToInt(two);
    const double kept = FNumero;
    // AsString works on FNumero, so the cents are spelled as a whole amount and followed by
    // FMoneda. For example, 12.05 gives the words for 5 and the currency word. The previous value
    // is restored afterwards.
    FNumero = cents;
    const QString result = AsString();
    FNumero = kept;
    return result;
}
