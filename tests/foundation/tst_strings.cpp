/*
 * Checks the string helpers of TQuelbStrings: spreadsheet-style letter numbering, amounts in
 * upper-case Spanish words with cents over 100, padding, e-mail and GUID checks, counting,
 * searching, removing and repeating characters. The tests call the member instance S. The global
 * instance is created once for the whole run and freed at the end, and globalInstance shows the
 * helpers work without it.
 */
#include "foundation/Quelb.Strings.h"
#include "platform/rtl/Currency.h"

#include <QRegularExpression>
#include <QtTest>

using rtl::Currency;

class TestStrings : public QObject {
    Q_OBJECT
    TQuelbStrings S;

private slots:
    void initTestCase() { CreateGlobalStrings(); }
    void cleanupTestCase() { FreeGlobalStrings(); }

    // CreateGlobalStrings keeps the instance that already exists, and FreeGlobalStrings nulls the
    // pointer. The instance is recreated at the end so cleanupTestCase has one to free.
    void globalInstance()
    {
        TQuelbStrings* first = GlobalStrings;
        QVERIFY(first);
        CreateGlobalStrings();  // a second call keeps the instance
        QCOMPARE(GlobalStrings, first);
        FreeGlobalStrings();
        QVERIFY(!GlobalStrings);
        // Without the global instance the operations still work.
        QVERIFY(S.IsEMail("a@b.c"));
        CreateGlobalStrings();
    }

    // Bijective base 26 with A = 1 and Z = 26 and no zero digit: 27 is 1 x 26 + 1, 'AA', and 16384
    // is 24 x 676 + 6 x 26 + 4, 'XFD'. Each row is checked in both directions.
    void alphaBase_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("letters");
        QTest::newRow("1") << 1 << "A";
        QTest::newRow("26") << 26 << "Z";
        QTest::newRow("27") << 27 << "AA";
        QTest::newRow("28") << 28 << "AB";
        QTest::newRow("52") << 52 << "AZ";
        QTest::newRow("53") << 53 << "BA";
        QTest::newRow("702") << 702 << "ZZ";
        QTest::newRow("703") << 703 << "AAA";
        QTest::newRow("16384") << 16384 << "XFD";
    }
    void alphaBase()
    {
        QFETCH(int, number);
        QFETCH(QString, letters);
        QCOMPARE(S.AlphaBase(number), letters);
        QCOMPARE(S.AlphaBase(letters), number);
    }

    // Numbers below 1 give an empty string, and an empty string gives 0.
    void alphaBaseEdges()
    {
        QCOMPARE(S.AlphaBase(0), QString());
        QCOMPARE(S.AlphaBase(-5), QString());
        QCOMPARE(S.AlphaBase(QString()), 0);
        // Reading back takes each character's code minus 64 and accumulates in base 26 with no
        // range check: 'a' gives 97 - 64 = 33, and 'A1' gives 1 x 26 + (49 - 64) = 11.
        QCOMPARE(S.AlphaBase(QString("a")), 'a' - 64);  // letters are not checked
        QCOMPARE(S.AlphaBase(QString("A1")), 26 + ('1' - 64));
    }

    // The first overload rounds to cents half to even, and the second truncates. Both write
    // nonzero cents unpadded ('5/100') and zero cents as '00', or '0' when the second gets
    // ADobleCero false. The third takes its own currency and suffix words, upper-cases them,
    // truncates, pads nonzero cents to two digits ('05') and follows ADobleCero for zero cents.
    void cantidadLetra_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rounded");    // first overload
        QTest::addColumn<QString>("dobleCero");  // second, ADobleCero true
        QTest::addColumn<QString>("sinCeros");   // second, ADobleCero false
        QTest::addColumn<QString>("moneda");     // third: "DOLARES", "USD", ADobleCero false
        QTest::newRow("cents") << "1234.56"
                               << "MIL DOSCIENTOS TREINTA Y CUATRO PESOS 56/100 M.N."
                               << "MIL DOSCIENTOS TREINTA Y CUATRO PESOS 56/100 M.N."
                               << "MIL DOSCIENTOS TREINTA Y CUATRO PESOS 56/100 M.N."
                               << "MIL DOSCIENTOS TREINTA Y CUATRO DOLARES 56/100 USD";
        QTest::newRow("five cents") << "7.05"
                                    << "SIETE PESOS 5/100 M.N."
                                    << "SIETE PESOS 5/100 M.N."
                                    << "SIETE PESOS 5/100 M.N."
                                    << "SIETE DOLARES 05/100 USD";
        QTest::newRow("whole amount") << "21"
                                      << "VEINTIUN PESOS 00/100 M.N."
                                      << "VEINTIUN PESOS 00/100 M.N."
                                      << "VEINTIUN PESOS 0/100 M.N."
                                      << "VEINTIUN DOLARES 0/100 USD";
        // 3.125 rounds down to 12 because 2 is even, and truncation also gives 12.
        QTest::newRow("half cent to even, down") << "3.125"
                                                 << "TRES PESOS 12/100 M.N."
                                                 << "TRES PESOS 12/100 M.N."
                                                 << "TRES PESOS 12/100 M.N."
                                                 << "TRES DOLARES 12/100 USD";
        // 3.135 rounds half to even up to 14, while the truncating overloads give 13.
        QTest::newRow("half cent to even, up") << "3.135"
                                               << "TRES PESOS 14/100 M.N."
                                               << "TRES PESOS 13/100 M.N."
                                               << "TRES PESOS 13/100 M.N."
                                               << "TRES DOLARES 13/100 USD";
        // Accented words such as 'MILLÓN' keep their accent when upper-cased.
        QTest::newRow("accents upper-cased") << "1000000"
                                             << "UN MILLÓN PESOS 00/100 M.N."
                                             << "UN MILLÓN PESOS 00/100 M.N."
                                             << "UN MILLÓN PESOS 0/100 M.N."
                                             << "UN MILLÓN DOLARES 0/100 USD";
        // Rounding 1.9951 reaches 2.00 and carries into the whole part, so the first overload
        // reads 'DOS ... 00', while truncation keeps 'UN ... 99'.
        QTest::newRow("rounding carries into the whole part") << "1.9951"
                                                              << "DOS PESOS 00/100 M.N."
                                                              << "UN PESOS 99/100 M.N."
                                                              << "UN PESOS 99/100 M.N."
                                                              << "UN DOLARES 99/100 USD";
        // With no whole part no number words are written, only the currency word and the cents.
        QTest::newRow("no whole part") << "0.5"
                                       << "PESOS 50/100 M.N."
                                       << "PESOS 50/100 M.N."
                                       << "PESOS 50/100 M.N."
                                       << "DOLARES 50/100 USD";
        // A negative amount is read by its magnitude, and no sign word appears.
        QTest::newRow("negative") << "-12.5"
                                  << "DOCE PESOS 50/100 M.N."
                                  << "DOCE PESOS 50/100 M.N."
                                  << "DOCE PESOS 50/100 M.N."
                                  << "DOCE DOLARES 50/100 USD";
        // The four decimals .5807 give 58 cents whether rounded or truncated.
        QTest::newRow("largest")
            << "922337203685477.5807"
            << "NOVECIENTOS VEINTIDÓS BILLONES TRESCIENTOS TREINTA Y SIETE MIL DOSCIENTOS TRES "
               "MILLONES SEISCIENTOS OCHENTA Y CINCO MIL CUATROCIENTOS SETENTA Y SIETE PESOS 58/100 M.N."
            << "NOVECIENTOS VEINTIDÓS BILLONES TRESCIENTOS TREINTA Y SIETE MIL DOSCIENTOS TRES "
               "MILLONES SEISCIENTOS OCHENTA Y CINCO MIL CUATROCIENTOS SETENTA Y SIETE PESOS 58/100 M.N."
            << "NOVECIENTOS VEINTIDÓS BILLONES TRESCIENTOS TREINTA Y SIETE MIL DOSCIENTOS TRES "
               "MILLONES SEISCIENTOS OCHENTA Y CINCO MIL CUATROCIENTOS SETENTA Y SIETE PESOS 58/100 M.N."
            << "NOVECIENTOS VEINTIDÓS BILLONES TRESCIENTOS TREINTA Y SIETE MIL DOSCIENTOS TRES "
               "MILLONES SEISCIENTOS OCHENTA Y CINCO MIL CUATROCIENTOS SETENTA Y SIETE DOLARES 58/100 USD";
    }
    void cantidadLetra()
    {
        QFETCH(QString, amount);
        QFETCH(QString, rounded);
        QFETCH(QString, dobleCero);
        QFETCH(QString, sinCeros);
        QFETCH(QString, moneda);
        const Currency c = Currency::FromString(amount);
        QString text;
        QVERIFY(S.CantidadLetra(c, text));
        QCOMPARE(text, rounded);
        QVERIFY(S.CantidadLetra(c, text, true));
        QCOMPARE(text, dobleCero);
        QVERIFY(S.CantidadLetra(c, text, false));
        QCOMPARE(text, sinCeros);
        // The lower-case 'dolares' passed in comes out as 'DOLARES'.
        QVERIFY(S.CantidadLetra(c, text, "dolares", "USD", false));
        QCOMPARE(text, moneda);
    }

    // With ADobleCero true the third overload writes '00' for a whole amount.
    void cantidadLetraThirdOverloadDobleCero()
    {
        QString text;
        S.CantidadLetra(Currency(5), text, "pesos", "M.N.", true);
        QCOMPARE(text, QString("CINCO PESOS 00/100 M.N."));
    }

    // Only the first character is upper-cased and the rest lowered, accented letters included.
    void capitalCase()
    {
        QCOMPARE(S.CapitalCase("hOLA mUNDO"), QString("Hola mundo"));
        QCOMPARE(S.CapitalCase("ÉRICA"), QString("Érica"));
        QCOMPARE(S.CapitalCase(""), QString());
    }

    // Ceros and Espacios pad to the given width with '0' or blanks, in front or at the end. Text
    // that is already as long or longer, and a negative width, leave it unchanged.
    void padding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<QString>("ceros");
        QTest::addColumn<QString>("espacios");
        QTest::newRow("in front") << "7" << 5 << false << "00007"
                                  << "    7";
        QTest::newRow("at the end") << "7" << 5 << true << "70000"
                                    << "7    ";
        QTest::newRow("longer is never cut") << "12345" << 3 << false << "12345"
                                             << "12345";
        QTest::newRow("exact") << "123" << 3 << false << "123"
                               << "123";
        QTest::newRow("negative width") << "1" << -2 << false << "1"
                                        << "1";
        QTest::newRow("empty") << "" << 2 << false << "00"
                               << "  ";
    }
    void padding()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, atEnd);
        QFETCH(QString, ceros);
        QFETCH(QString, espacios);
        QCOMPARE(S.Ceros(text, width, atEnd), ceros);
        QCOMPARE(S.Espacios(text, width, atEnd), espacios);
    }

    // The '#' is removed only when the text starts with one, and then every '#' goes, not just the
    // first.
    void checkHexForHash()
    {
        QCOMPARE(S.CheckHexForHash("#FF8800"), QString("FF8800"));
        QCOMPARE(S.CheckHexForHash("#FF#88"), QString("FF88"));
        QCOMPARE(S.CheckHexForHash("FF#88"), QString("FF#88"));
        QCOMPARE(S.CheckHexForHash(""), QString());
    }

    // The rows pin the rule: exactly one '@', not at the start, no blank, and a dot after the '@'
    // that is neither right after it nor the last character. Only the first dot after the '@' is
    // checked.
    void isEMail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("shortest") << "a@b.c" << true;
        QTest::newRow("usual") << "ventas.mx@quelb.com.mx" << true;
        QTest::newRow("trailing dot after the first is not checked") << "a@b.c." << true;
        QTest::newRow("starts with the at-sign") << "@b.c" << false;
        QTest::newRow("dot right after the at-sign") << "a@.bc" << false;
        QTest::newRow("only dot is the last character") << "a@bc." << false;
        QTest::newRow("no dot") << "a@bc" << false;
        QTest::newRow("blank") << "a b@c.d" << false;
        QTest::newRow("two at-signs") << "a@b@c.d" << false;
        QTest::newRow("no at-sign") << "ab.c" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isEMail()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(S.IsEMail(text), valid);
    }

    // NewGUID(false) gives a braced upper-case GUID, and NewGUID(true) the same 36-character form
    // without braces. Two calls give different values.
    void guids()
    {
        static const QRegularExpression braced("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$");
        const QString a = S.NewGUID(false);
        QVERIFY2(braced.match(a).hasMatch(), qPrintable(a));
        const QString b = S.NewGUID(true);
        QCOMPARE(b.size(), 36);
        QVERIFY(braced.match(u'{' + b + u'}').hasMatch());
        QVERIFY(a != u'{' + b + u'}');

        QUuid g;
        // Parsing accepts lower-case hex but needs the braces. On failure the output GUID keeps
        // its previous value.
        QVERIFY(S.TryStringToGUID("{6f9619ff-8b86-d011-b42d-00c04fc964ff}", g));
        QCOMPARE(g, QUuid("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
        const QUuid kept = g;
        QVERIFY(!S.TryStringToGUID("6F9619FF-8B86-D011-B42D-00C04FC964FF", g));
        QVERIFY(!S.TryStringToGUID("{6F9619FF-8B86-D011-B42D-00C04FC964FG}", g));
        QCOMPARE(g, kept);
    }

    // Matches are counted left to right without overlap and case-sensitively, and an empty
    // substring counts 0.
    void ocurrencias_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("non-overlapping") << "aa"
                                         << "aaaa" << 2;
        QTest::newRow("odd run") << "aa"
                                 << "aaa" << 1;
        QTest::newRow("at-signs") << "@"
                                  << "a@b@c" << 2;
        QTest::newRow("none") << "x"
                              << "abc" << 0;
        QTest::newRow("empty substring") << ""
                                         << "abc" << 0;
        QTest::newRow("case-sensitive") << "A"
                                        << "aA" << 1;
    }
    void ocurrencias()
    {
        QFETCH(QString, sub);
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(S.Ocurrencias(sub, text), count);
    }

    // Returns the index of the first exact match. A miss, a case difference and an empty list also
    // give 0, the same as a match at the start.
    void posicionArray()
    {
        const QStringList list{"uno", "dos", "tres", "dos"};
        QCOMPARE(S.PosicionArray(list, "dos"), 1);
        QCOMPARE(S.PosicionArray(list, "tres"), 2);
        QCOMPARE(S.PosicionArray(list, "uno"), 0);
        QCOMPARE(S.PosicionArray(list, "DOS"), 0);
        QCOMPARE(S.PosicionArray({}, "x"), 0);
    }

    // Every occurrence of each character in the second argument is removed, so 'aabb' without 'a'
    // and 'b' is empty.
    void quitarCaracter()
    {
        QCOMPARE(S.QuitarCaracter("aabb", "ab"), QString());
        QCOMPARE(S.QuitarCaracter("1,234,567", ","), QString("1234567"));
        QCOMPARE(S.QuitarCaracter("abc", ""), QString("abc"));
        QCOMPARE(S.QuitarCaracter("abc", "x"), QString("abc"));
    }

    // Both the string and QChar overloads repeat their input count times, and a zero or negative
    // count gives an empty string.
    void repetir()
    {
        QCOMPARE(S.Repetir(QString("ab"), 3), QString("ababab"));
        QCOMPARE(S.Repetir(QChar(u'-'), 4), QString("----"));
        QCOMPARE(S.Repetir(QString("ab"), 0), QString());
        QCOMPARE(S.Repetir(QChar(u'-'), -1), QString());
    }
};

// No GUI application is needed for these string helpers.
QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
