#pragma once
// TQuelbStrings: the maker's text operations. The class holds no state; callers use the process-wide
// instance GlobalStrings, which the library's load code creates (CreateGlobalStrings) and its unload
// code frees (FreeGlobalStrings).
#include "platform/rtl/Currency.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QUuid>

class TQuelbStrings {
public:
    // Spreadsheet-column letters: 1 is A, 26 Z, 27 AA, 702 ZZ, 703 AAA; 0 or less gives the empty text.
    QString AlphaBase(int Num) const;
    // The inverse; characters are not checked (each counts its code minus 64).
    int AlphaBase(const QString& s) const;

    // The amount in words followed by the cents as a fraction of 100, upper case:
    // "DOCE PESOS 50/100 M.N.". The cents are rounded, halves to even; 0 cents are written "00".
    bool CantidadLetra(rtl::Currency ACantidad, QString& ACantidadLetra) const;
    // The cents truncated to hundredths; 0 cents are written "00" only with ADobleCero.
    bool CantidadLetra(rtl::Currency ACantidad, QString& ACantidadLetra, bool ADobleCero) const;
    // "<words> <AMoneda1> <cents>/100 <AMoneda2>"; the cents truncated and always two digits, except 0
    // without ADobleCero, which is written "0".
    bool CantidadLetra(rtl::Currency ACantidad, QString& ACantidadLetra, const QString& AMoneda1,
                       const QString& AMoneda2, bool ADobleCero) const;

    QString CapitalCase(const QString& ACadena) const;
    // ACadena padded with "0" (Espacios: blanks) to ACantidad characters, in front or, with AFinal, at the
    // end; a longer text is returned whole.
    QString Ceros(const QString& ACadena, int ACantidad, bool AFinal) const;
    QString Espacios(const QString& ACadena, int ACantidad, bool AFinal) const;
    // "#FF8800" -> "FF8800": a text starting with "#" loses every "#"; any other text stays.
    QString CheckHexForHash(const QString& col) const;
    // One "@" from the second character on, a "." in the domain from its second character on and not
    // its last, no blank.
    bool IsEMail(const QString& EMail) const;
    // A new GUID, 38 characters with braces and upper-case digits, or 36 without the braces.
    QString NewGUID(bool ARemoveBrackets) const;
    // Non-overlapping occurrences from the left; an empty Substring counts 0.
    int Ocurrencias(const QString& Substring, const QString& Text) const;
    // Index from 0 of the first element equal to AElemento (case-sensitive); 0 also when none is.
    int PosicionArray(const QStringList& ALista, const QString& AElemento) const;
    // Removes AQuitar again and again until it no longer occurs ("aabb" without "ab" is empty).
    QString QuitarCaracter(const QString& ACadena, const QString& AQuitar) const;
    QString Repetir(const QString& ACadena, int ACantidad) const;
    QString Repetir(QChar ACadena, int ACantidad) const;
    // The 38-character braced form, digits in either case; false leaves GUID unchanged.
    bool TryStringToGUID(const QString& S, QUuid& GUID) const;
};

extern TQuelbStrings* GlobalStrings;

void CreateGlobalStrings();
void FreeGlobalStrings();
