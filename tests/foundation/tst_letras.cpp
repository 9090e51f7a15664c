/*
 * Checks TLetras, which spells a double out as Spanish number words in masculine or feminine
 * agreement, optionally followed by a currency word and the cents. Each test builds a fresh
 * TLetras, sets the number and options through setters, and reads the text back with AsString or
 * Centimos. AsString also leaves the stored number positive, while Centimos leaves it as it was.
 * The decimal separator defaults to the one in the shared locale settings, so cleanup restores
 * those after every test.
 */
#include "foundation/ATexto.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <QPointer>
#include <QtTest>

class TestLetras : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function, so the comma put into the locale settings by defaults does
    // not reach later tests or data rows.
    void cleanup() { rtl::ResetLocaleSettings(); }

    // Each row gives the expected masculine and feminine text for one number. The feminine form
    // changes only 'un' to 'una' and the -cientos hundreds to -cientas, and only where they count
    // units or thousands, never millions or above.
    void words_data()
    {
        QTest::addColumn<double>("numero");
        QTest::addColumn<QString>("masculine");
        QTest::addColumn<QString>("feminine");
        // Before a noun the one is shortened to 'un', never 'uno', here and again in 21, 31, 101
        // and 501.
        QTest::newRow("1") << 1.0 << "un"
                           << "una";
        QTest::newRow("21") << 21.0 << "veintiun"
                            << "veintiuna";
        QTest::newRow("31") << 31.0 << "treinta y un"
                            << "treinta y una";
        QTest::newRow("101") << 101.0 << "ciento un"
                             << "ciento una";
        QTest::newRow("115") << 115.0 << "ciento quince"
                             << "ciento quince";
        QTest::newRow("200") << 200.0 << "doscientos"
                             << "doscientas";
        QTest::newRow("345") << 345.0 << "trescientos cuarenta y cinco"
                             << "trescientas cuarenta y cinco";
        QTest::newRow("501") << 501.0 << "quinientos un"
                             << "quinientas una";
        // 1,000 is 'mil' with no leading 'un', whereas 1,000,000 below is 'un millón'.
        QTest::newRow("1,000") << 1000.0 << "mil"
                               << "mil";
        QTest::newRow("1,001") << 1001.0 << "mil un"
                               << "mil una";
        QTest::newRow("1,500") << 1500.0 << "mil quinientos"
                               << "mil quinientas";
        // Units before 'mil' still follow the gender, so 21,000 gives 'veintiuna mil' in the
        // feminine column.
        QTest::newRow("21,000") << 21000.0 << "veintiun mil"
                                << "veintiuna mil";
        // Exactly 100 reads 'cien', also before 'mil', and from 101 on the hundred becomes
        // 'ciento'.
        QTest::newRow("100,000") << 100000.0 << "cien mil"
                                 << "cien mil";
        QTest::newRow("1,000,000") << 1e6 << "un millón"
                                   << "un millón";
        QTest::newRow("1,000,001") << 1000001.0 << "un millón un"
                                   << "un millón una";
        QTest::newRow("2,500,000") << 2500000.0 << "dos millones quinientos mil"
                                   << "dos millones quinientas mil";
        // Before 'millones' the one stays 'veintiun' in both columns, since the feminine choice
        // does not reach the millions.
        QTest::newRow("21,000,000") << 21e6 << "veintiun millones"
                                    << "veintiun millones";
        // The scale is long: 10^12 is 'un billón' and 10^18 'un trillón', while 10^9 reads 'mil
        // millones' and 10^15 'mil billones', as the later rows show.
        QTest::newRow("10^12") << 1e12 << "un billón"
                               << "un billón";
        QTest::newRow("10^18") << 1e18 << "un trillón"
                               << "un trillón";
        QTest::newRow("9 x 10^18") << 9e18 << "nueve trillones"
                                   << "nueve trillones";
        // From 10^19 on, the text is the fixed overflow marker in both genders, while 9 x 10^18 is
        // still spelled out.
        QTest::newRow("10^19") << 1e19 << "# # # # # # # # #"
                               << "# # # # # # # # #";
        QTest::newRow("far beyond") << 1e300 << "# # # # # # # # #"
                                    << "# # # # # # # # #";
        // Further words of the lists.
        QTest::newRow("0") << 0.0 << ""
                           << "";
        // Accented forms such as dieciséis and veintidós keep their accents; zero, in the row
        // above, gives an empty string.
        QTest::newRow("16") << 16.0 << "dieciséis"
                            << "dieciséis";
        QTest::newRow("22") << 22.0 << "veintidós"
                            << "veintidós";
        QTest::newRow("23") << 23.0 << "veintitrés"
                            << "veintitrés";
        QTest::newRow("26") << 26.0 << "veintiséis"
                            << "veintiséis";
        QTest::newRow("29") << 29.0 << "veintinueve"
                            << "veintinueve";
        QTest::newRow("99") << 99.0 << "noventa y nueve"
                            << "noventa y nueve";
        QTest::newRow("100") << 100.0 << "cien"
                             << "cien";
        QTest::newRow("700") << 700.0 << "setecientos"
                             << "setecientas";
        QTest::newRow("999") << 999.0 << "novecientos noventa y nueve"
                             << "novecientas noventa y nueve";
        QTest::newRow("2,000,000,000") << 2e9 << "dos mil millones"
                                       << "dos mil millones";
        // Feminine agreement does not reach the hundreds of millions either: 501,000,000 is
        // 'quinientos un millones' in both columns.
        QTest::newRow("501,000,000") << 501e6 << "quinientos un millones"
                                     << "quinientos un millones";
        QTest::newRow("123,456,789")
            << 123456789.0
            << "ciento veintitrés millones cuatrocientos cincuenta y seis mil setecientos ochenta y nueve"
            << "ciento veintitrés millones cuatrocientas cincuenta y seis mil setecientas ochenta y nueve";
        QTest::newRow("10^12 + 1") << 1e12 + 1 << "un billón un"
                                   << "un billón una";
        QTest::newRow("10^15") << 1e15 << "mil billones"
                               << "mil billones";
        // The row adds 1024 rather than 1 because doubles near 2 x 10^18 are 256 apart, so 2e18 +
        // 1 would round back to 2e18 and the units would vanish.
        QTest::newRow("2 x 10^18 + 1") << 2e18 + 1024 << "dos trillones mil veinticuatro"
                                       << "dos trillones mil veinticuatro";
    }
    // Reads the same object twice. SetMasculino(false) after the first AsString shows that gender
    // is applied on each call, to the number the first call left stored.
    void words()
    {
        QFETCH(double, numero);
        QFETCH(QString, masculine);
        QFETCH(QString, feminine);
        TLetras letras;
        letras.SetNumero(numero);
        QCOMPARE(letras.AsString(), masculine);
        letras.SetMasculino(false);
        QCOMPARE(letras.AsString(), feminine);
    }

    // A fresh TLetras holds 0, masculine and empty currency and cents words, and takes its
    // separator from the locale settings when it is built. Setting a comma in the locale and
    // building a second object shows that.
    void defaults()
    {
        TLetras letras;
        QCOMPARE(letras.Numero(), 0.0);
        QVERIFY(letras.Masculino());
        // With the locale settings reset by cleanup, the default separator is a dot.
        QCOMPARE(letras.Separador(), QChar(u'.'));
        QCOMPARE(letras.Moneda(), QString());
        QCOMPARE(letras.Centavos(), QString());
        rtl::LocaleSettings().DecimalSeparator = u',';
        QCOMPARE(TLetras().Separador(), QChar(u','));
    }

    // TLetras accepts a QObject parent and is deleted with it, which the QPointer reports by
    // turning null once the owner goes out of scope.
    void ownerFreesIt()
    {
        QPointer<TLetras> letras;
        {
            QObject owner;
            letras = new TLetras(&owner);
        }
        QVERIFY(letras.isNull());
    }

    // Each row sets the number, gender, currency word and cents word, then compares the whole
    // AsString text: the whole part, then the currency word, then 'con' and the cents with their
    // word when there are cents.
    void currencyAndCents_data()
    {
        QTest::addColumn<double>("numero");
        QTest::addColumn<bool>("masculino");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("centavos");
        QTest::addColumn<QString>("expected");
        // With no whole part only the cents are read, so 0.5 gives 'cincuenta centavos' with
        // neither 'pesos' nor 'con'.
        QTest::newRow("cents only") << 0.5 << true << "pesos"
                                    << "centavos"
                                    << "cincuenta centavos";
        QTest::newRow("whole and cents") << 12.25 << true << "pesos"
                                         << "centavos"
                                         << "doce pesos con veinticinco centavos";
        // An empty currency word is dropped, but 'con' still joins the cents.
        QTest::newRow("no currency word") << 12.25 << true << ""
                                          << "centavos"
                                          << "doce con veinticinco centavos";
        QTest::newRow("whole only") << 12.0 << true << "pesos"
                                    << "centavos"
                                    << "doce pesos";
        // The cents word is used as given, so one cent reads 'un centavos'. The gender setting
        // also applies to the cents, giving 'una' and 'veintiuna'.
        QTest::newRow("one cent") << 0.01 << true << ""
                                  << "centavos"
                                  << "un centavos";
        QTest::newRow("one cent, feminine") << 0.01 << false << ""
                                            << "centésimas"
                                            << "una centésimas";
        QTest::newRow("21 cents") << 0.21 << true << ""
                                  << "centavos"
                                  << "veintiun centavos";
        QTest::newRow("21 cents, feminine") << 0.21 << false << ""
                                            << "centésimas"
                                            << "veintiuna centésimas";
        // A fraction of .999 produces no cents text and does not raise the whole part: 12.999
        // reads only 'doce pesos'.
        QTest::newRow("cents rounded, whole truncated") << 12.999 << true << "pesos"
                                                        << "centavos"
                                                        << "doce pesos";
        // From 10^15 on the cents are not read, so the .5 is lost and the currency word follows
        // the whole part directly.
        QTest::newRow("no cents from 10^15 on") << 1e15 + 0.5 << true << "pesos"
                                                << "centavos"
                                                << "mil billones pesos";
        // The overflow marker still gets the currency word appended.
        QTest::newRow("overflow keeps the currency") << 1e19 << true << "pesos"
                                                     << ""
                                                     << "# # # # # # # # # pesos";
        // The currency word is lower-cased before it is appended.
        QTest::newRow("words in lower case") << 2.0 << true << "PESOS"
                                             << ""
                                             << "dos pesos";
    }
    void currencyAndCents()
    {
        QFETCH(double, numero);
        QFETCH(bool, masculino);
        QFETCH(QString, moneda);
        QFETCH(QString, centavos);
        QFETCH(QString, expected);
        TLetras letras;
        letras.SetNumero(numero);
        letras.SetMasculino(masculino);
        letras.SetMoneda(moneda);
        letras.SetCentavos(centavos);
        QCOMPARE(letras.AsString(), expected);
    }

    // AsString turns a negative number positive and leaves it that way, so Numero reads 345 after
    // the call.
    void negativeNumberReadsPositiveAfterwards()
    {
        TLetras letras;
        letras.SetNumero(-345);
        QCOMPARE(letras.AsString(), QString("trescientos cuarenta y cinco"));
        QCOMPARE(letras.Numero(), 345.0);
    }

    // Centimos spells only the two digits after the separator, followed by the currency word when
    // there is one, and keeps the stored number, negative included. For -3.07 the digits are '07',
    // read as 'siete'. A whole number has no cents and yields an empty string.
    void centimos()
    {
        TLetras letras;
        letras.SetNumero(12.25);
        letras.SetMoneda("pesos");
        QCOMPARE(letras.Centimos(), QString("veinticinco pesos"));
        QCOMPARE(letras.Numero(), 12.25);
        letras.SetNumero(-3.07);
        letras.SetMoneda("");
        QCOMPARE(letras.Centimos(), QString("siete"));
        QCOMPARE(letras.Numero(), -3.07);
        letras.SetNumero(4);
        QCOMPARE(letras.Centimos(), QString());
    }

    // Centimos looks for the cents in the number's text by the configured separator, not the
    // locale one; these cases show what happens when that separator is absent.
    void centimosWithAForeignSeparator()
    {
        TLetras letras;
        letras.SetSeparador(u',');
        letras.SetNumero(12.25);  // "12.25" has no ",": the first two characters are read
        QCOMPARE(letras.Centimos(), QString("doce"));
        letras.SetNumero(1.5);  // "1." is not a number
        QVERIFY_THROWS_EXCEPTION(rtl::EConvertError, letras.Centimos());
        // The failed conversion leaves the stored number unchanged.
        QCOMPARE(letras.Numero(), 1.5);
    }
};

// Runs without a GUI application object, since TLetras needs no widgets.
QTEST_GUILESS_MAIN(TestLetras)
#include "tst_letras.moc"
