/*
 * Implements TQuelbStrings on the rtl text routines, whose positions are 1-based, with 0 meaning
 * not found. The amount-in-words overloads share one path. Separar splits the fixed-point currency
 * value into a whole part and ten-thousandths, Palabras spells the whole part with TLetras, and
 * Armar formats, trims and upper-cases the result. CreateGlobalStrings creates GlobalStrings once,
 * and FreeGlobalStrings frees it.
 */
#include "foundation/Quelb.Strings.h"

#include "foundation/ATexto.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Text.h"

TQuelbStrings* GlobalStrings = nullptr;

void CreateGlobalStrings()
{
    if (!GlobalStrings) GlobalStrings = new TQuelbStrings();
}

void FreeGlobalStrings()
{
    delete GlobalStrings;
    GlobalStrings = nullptr;
}

namespace {

// The whole part in words, without the blanks around them.
QString Palabras(qint64 whole)
{
    TLetras letras;
    letras.SetNumero(double(whole));
    return rtl::Trim(letras.AsString());
}

struct Partes {
    qint64 whole;     // truncated toward zero
    qint64 fraction;  // ten-thousandths, without sign
};

// C++ integer division and % both truncate toward zero. For -12.3456 (raw -123456 in
// ten-thousandths), whole is -12 and the fraction is -3456, stored as 3456.
Partes Separar(rtl::Currency amount)
{
    const qint64 raw = amount.Raw();
    const qint64 fraction = raw % rtl::Currency::Scale;
    return {raw / rtl::Currency::Scale, fraction < 0 ? -fraction : fraction};
}

QString Armar(const QString& fmt, const QVariantList& args)
{
    return rtl::AnsiUpperCase(rtl::Trim(rtl::Format(fmt, args)));
}

}  // namespace

QString TQuelbStrings::AlphaBase(int Num) const
{
    if (Num <= 0) return QString();
    // 65 is 'A'. For 28, (27 % 26) + 65 gives 'B', and 27 / 26 = 1 recurses to give 'A', so the
    // result is "AB".
    QString last(QChar(char16_t((Num - 1) % 26 + 65)));
    return Num > 26 ? AlphaBase((Num - 1) / 26) + last : last;
}

int TQuelbStrings::AlphaBase(const QString& s) const
{
    // Unsigned arithmetic: a text too long for 32 bits wraps instead of overflowing.
    quint32 value = 0;
    // "AB" gives (0*26 + 1)*26 + 2 = 28. Characters outside A to Z give digit values below 1 or
    // above 26, with no error.
    for (QChar c : s) value = value * 26u + quint32(int(c.unicode()) - 64);
    return int(value);
}

bool TQuelbStrings::CantidadLetra(rtl::Currency ACantidad, QString& ACantidadLetra) const
{
    Partes p = Separar(ACantidad);
    // Hundredths rounded halves to even; 0.995 and more carry into the whole part.
    qint64 cents = p.fraction / 100;
    const qint64 rest = p.fraction % 100;
    if (rest > 50 || (rest == 50 && cents % 2 != 0)) ++cents;
    if (cents == 100) {
        cents = 0;
        // The carry follows the sign: -0.9960 has whole part 0 and becomes -1 with cents 00.
        p.whole += ACantidad.Raw() < 0 ? -1 : 1;
    }
    // Nonzero cents below 10 are not padded here, so 0.05 is written 5/100.
    const QString centavos = cents == 0 ? QStringLiteral("00") : QString::number(cents);
    ACantidadLetra = Armar(QStringLiteral("%s pesos %s/100 M.N."), {Palabras(p.whole), centavos});
    return true;
}

bool TQuelbStrings::CantidadLetra(rtl::Currency ACantidad, QString& ACantidadLetra, bool ADobleCero) const
{
    const Partes p = Separar(ACantidad);
    // The cents are truncated, not rounded: 0.0199 gives 1 cent.
    const qint64 cents = p.fraction / 100;
    const QString centavos = (cents == 0 && ADobleCero) ? QStringLiteral("00") : QString::number(cents);
    ACantidadLetra = Armar(QStringLiteral("%s pesos %s/100 M.N."), {Palabras(p.whole), centavos});
    return true;
}

bool TQuelbStrings::CantidadLetra(rtl::Currency ACantidad, QString& ACantidadLetra, const QString& AMoneda1,
                                  const QString& AMoneda2, bool ADobleCero) const
{
    const Partes p = Separar(ACantidad);
    const qint64 cents = p.fraction / 100;
    QString centavos = QString::number(cents);
    if (cents == 0) {
        if (ADobleCero) centavos = QStringLiteral("00");
    } else if (cents < 10) {
        // Single-digit cents get a leading zero, so 7 becomes "07".
        centavos.prepend(u'0');
    }
    ACantidadLetra = Armar(QStringLiteral("%s %s %s/100 %s"), {Palabras(p.whole), AMoneda1, centavos, AMoneda2});
    return true;
}

QString TQuelbStrings::CapitalCase(const QString& ACadena) const
{
    return rtl::AnsiUpperCase(rtl::Copy(ACadena, 1, 1)) +
           rtl::AnsiLowerCase(rtl::Copy(ACadena, 2, int(ACadena.size())));
}

QString TQuelbStrings::Ceros(const QString& ACadena, int ACantidad, bool AFinal) const
{
    // A count of zero or less gives an empty pad, which is how a text already long enough comes
    // back whole.
    const QString pad = rtl::StringOfChar(u'0', ACantidad - int(ACadena.size()));
    return AFinal ? ACadena + pad : pad + ACadena;
}

QString TQuelbStrings::Espacios(const QString& ACadena, int ACantidad, bool AFinal) const
{
    const QString pad = rtl::StringOfChar(u' ', ACantidad - int(ACadena.size()));
    return AFinal ? ACadena + pad : pad + ACadena;
}

QString TQuelbStrings::CheckHexForHash(const QString& col) const
{
    if (!col.startsWith(u'#')) return col;
    return QString(col).remove(u'#');
}

bool TQuelbStrings::IsEMail(const QString& EMail) const
{
    // Pos is 1-based, so at < 2 rejects both a missing "@" (0) and an "@" in the first position.
    const int at = rtl::Pos(QStringLiteral("@"), EMail);
    if (at < 2) return false;
    const QString domain = rtl::Copy(EMail, at + 1, int(EMail.size()));
    const int dot = rtl::Pos(QStringLiteral("."), domain);
    // dot is counted within the domain: "a@.b" gives dot 1 and is rejected, and "a@b." has the dot
    // last and is also rejected.
    if (dot < 2 || dot == domain.size()) return false;
    // The count goes through the global instance when it exists, and through this object before
    // CreateGlobalStrings has run.
    const TQuelbStrings* strings = GlobalStrings ? GlobalStrings : this;
    if (strings->Ocurrencias(QStringLiteral("@"), EMail) != 1) return false;
    return rtl::Pos(QStringLiteral(" "), EMail) == 0;
}

QString TQuelbStrings::NewGUID(bool ARemoveBrackets) const
{
    const QString guid = rtl::NewGuidText();
    // mid(1, size - 2) drops the first and last characters, which are the braces.
    return ARemoveBrackets ? guid.mid(1, guid.size() - 2) : guid;
}

int TQuelbStrings::Ocurrencias(const QString& Substring, const QString& Text) const
{
    int count = 0;
    // Each search restarts after the whole match, so "aa" in "aaa" counts 1.
    for (int p = rtl::Pos(Substring, Text); p > 0; p = rtl::Pos(Substring, Text, p + int(Substring.size()))) ++count;
    return count;
}

int TQuelbStrings::PosicionArray(const QStringList& ALista, const QString& AElemento) const
{
    const qsizetype i = ALista.indexOf(AElemento);
    return i < 0 ? 0 : int(i);
}

QString TQuelbStrings::QuitarCaracter(const QString& ACadena, const QString& AQuitar) const
{
    QString s = ACadena;
    // Each pass searches the whole text again, so matches formed across a deletion are removed
    // too.
    for (int p; (p = rtl::Pos(AQuitar, s)) > 0;) rtl::Delete(s, p, int(AQuitar.size()));
    return s;
}

QString TQuelbStrings::Repetir(const QString& ACadena, int ACantidad) const
{
    return rtl::DupeString(ACadena, ACantidad);
}

QString TQuelbStrings::Repetir(QChar ACadena, int ACantidad) const
{
    return rtl::StringOfChar(ACadena, ACantidad);
}

bool TQuelbStrings::TryStringToGUID(const QString& S, QUuid& GUID) const
{
    return rtl::TryStringToGUID(S, GUID);
}
