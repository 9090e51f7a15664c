#pragma once
// TLetras: a number written out in Spanish words, as printed on cheques, invoices and receipts, with an
// optional currency word, an optional cents word and the gender of "un"/"una" and the hundreds.
#include <QChar>
#include <QObject>
#include <QString>

class TLetras : public QObject {
    Q_OBJECT
public:
    // Masculine, no currency, no cents word; the decimal separator of the process's locale settings.
    explicit TLetras(QObject* AOwner = nullptr);

    double Numero() const { return FNumero; }
    void SetNumero(double v) { FNumero = v; }
    bool Masculino() const { return FMasculino; }
    void SetMasculino(bool v) { FMasculino = v; }
    QChar Separador() const { return FSeparador; }
    void SetSeparador(QChar v) { FSeparador = v; }
    QString Moneda() const { return FMoneda; }
    void SetMoneda(const QString& v) { FMoneda = v; }
    QString Centavos() const { return FCentavos; }
    void SetCentavos(const QString& v) { FCentavos = v; }

    // The words, lower case, single blanks, no blank at the end ("doce pesos con veinticinco centavos").
    // Replaces Numero by its absolute value. Whole parts of 10^19 and more give "# # # # # # # # #".
    QString AsString();
    // The two decimals of Numero in words; raises rtl::EConvertError when the two characters after
    // Separador in the number's "0.00" text are not a number. Numero is left as it was.
    QString Centimos();

private:
    QString Unidades(int n) const;
    QString Decenas(int n) const;
    QString Centenas(int n) const;
    QString Miles(int n) const;
    QString Millones(quint64 x) const;
    QString Billones(quint64 x) const;
    QString Trillones(quint64 x) const;

    double FNumero = 0;
    bool FMasculino = true;
    QChar FSeparador;
    QString FMoneda;
    QString FCentavos;
};
