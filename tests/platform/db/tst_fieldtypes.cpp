// Declared column types of both schema dialects map to the field kinds the datasets need; values as the
// drivers give them convert to the field's type.
#include "platform/db/Field.h"
#include "platform/rtl/Exception.h"

#include <QtTest>
#include <cmath>

using db::FieldType;

// The expected type in each row is kept as an int because the row columns are declared as int, and
// it is cast back to FieldType before use.
class TestFieldTypes : public QObject {
    Q_OBJECT
private slots:
    // Each declared type text maps to a field type and a size; the size is 0 for types that have
    // no length.
    void declared_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("bigint") << "bigint" << int(FieldType::LargeInt) << 0;
        QTest::newRow("smallint") << "smallint" << int(FieldType::SmallInt) << 0;
        QTest::newRow("money") << "money" << int(FieldType::Currency) << 0;
        QTest::newRow("decimal") << "decimal(18,4)" << int(FieldType::BCD) << 0;
        // The size comes from the number in the parentheses.
        QTest::newRow("varchar") << "varchar(50)" << int(FieldType::String) << 50;
        // Both spellings give Guid with size 38, which is the length of the braced text form: 32
        // hex digits, 4 dashes and 2 braces.
        QTest::newRow("guid, server spelling") << "uniqueidentifier" << int(FieldType::Guid) << 38;
        QTest::newRow("guid, embedded spelling") << "uniqueidentifier char(38)" << int(FieldType::Guid) << 38;
        QTest::newRow("wide memo") << "nvarchar(max)" << int(FieldType::WideMemo) << 0;
        QTest::newRow("datetime") << "datetime" << int(FieldType::DateTime) << 0;
    }
    void declared()
    {
        QFETCH(QString, declared);
        QFETCH(int, type);
        QFETCH(int, size);
        // gotSize starts at -1, so a call that never sets the size fails the comparison with 0.
        int gotSize = -1;
        QCOMPARE(int(db::FieldTypeFromDeclared(declared, &gotSize)), type);
        QCOMPARE(gotSize, size);
    }

    // An invalid expected value means Convert must throw EConvertError.
    void convert_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("expected");  // invalid: the value does not convert
        // The expected amounts are built from decimal text, so they are exact and are not taken
        // from a rounded double.
        const auto cur = [](const char* t) {
            return QVariant::fromValue(rtl::Currency::FromString(QString::fromLatin1(t)));
        };
        const auto guid = QVariant(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
        // 2024-02-29 is a leap day; the time is 23:59:58 with the given milliseconds.
        const auto at = [](int ms) { return QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, ms))); };
        const int C = int(FieldType::Currency), G = int(FieldType::Guid), D = int(FieldType::DateTime);
        // The double nearest 2.675 is slightly below it, so cutting off after four places would
        // give 2.6749; the row needs 2.675.
        QTest::newRow("money, double of four places") << C << QVariant(2.675) << cur("2.675");
        QTest::newRow("money, negative tiny") << C << QVariant(-0.0001) << cur("-0.0001");
        // 0.1 + 0.2 is 0.30000000000000004 as a double and must come out as 0.3.
        QTest::newRow("money, double sum") << C << QVariant(0.1 + 0.2) << cur("0.3");
        // With five places the row only requires Convert to agree with FromDouble, not to use any
        // particular rounding.
        QTest::newRow("money, five places")
            << C << QVariant(0.12345) << QVariant::fromValue(rtl::Currency::FromDouble(0.12345));
        QTest::newRow("money, above a hundred thousand million")
            << C << QVariant(123456789012.5) << cur("123456789012.5");
        QTest::newRow("money, integer") << C << QVariant(qint64(25)) << cur("25");
        // Text input is parsed as a decimal, so trailing zeros make no difference: "1155.00"
        // equals 1155.
        QTest::newRow("money, text") << C << QVariant(QStringLiteral("1155.00")) << cur("1155");
        QTest::newRow("guid, stored form") << G << guid << guid;
        // Lower-case text and text without braces both come out in the braced upper-case stored
        // form.
        QTest::newRow("guid, lower case")
            << G << QVariant(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}")) << guid;
        QTest::newRow("guid, no braces") << G << QVariant(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"))
                                         << guid;
        QTest::newRow("guid, not hexadecimal")
            << G << QVariant(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FG}")) << QVariant();
        QTest::newRow("guid, dash misplaced")
            << G << QVariant(QStringLiteral("{6F9619FF8-B86-D011-B42D-00C04FC964FF}")) << QVariant();
        QTest::newRow("date-time, space") << D << QVariant(QStringLiteral("2024-02-29 23:59:58.123")) << at(123);
        QTest::newRow("date-time, T") << D << QVariant(QStringLiteral("2024-02-29T23:59:58.123")) << at(123);
        QTest::newRow("date-time, seconds") << D << QVariant(QStringLiteral("2024-02-29 23:59:58")) << at(0);
        // The seven fractional digits are brought down to milliseconds: .1234567 gives 123.
        QTest::newRow("date-time, seven places")
            << D << QVariant(QStringLiteral("2024-02-29 23:59:58.1234567")) << at(123);
        QTest::newRow("date only") << D << QVariant(QStringLiteral("2024-02-29"))
                                   << QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
        // Day-first text with slashes is also accepted.
        QTest::newRow("date-time, day first") << D << QVariant(QStringLiteral("29/02/2024 23:59:58")) << at(0);
        // 2023 is not a leap year, and hour 24 is not a valid time, so both must throw.
        QTest::newRow("date-time, no such day") << D << QVariant(QStringLiteral("2023-02-29 10:00:00")) << QVariant();
        QTest::newRow("date-time, no such hour") << D << QVariant(QStringLiteral("2024-02-28 24:00:00")) << QVariant();
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, so this row fails if the value
        // passes through a double.
        QTest::newRow("bigint above 2^53")
            << int(FieldType::LargeInt) << QVariant(qint64(9007199254740993LL)) << QVariant(qint64(9007199254740993LL));
    }
    void convert()
    {
        QFETCH(int, type);
        QFETCH(QVariant, input);
        QFETCH(QVariant, expected);
        const db::Field f(nullptr, QStringLiteral("f"), FieldType(type), 0, db::FieldKind::Data);
        if (!expected.isValid()) {
            QVERIFY_THROWS_EXCEPTION(rtl::EConvertError, f.Convert(input));
            return;
        }
        const QVariant got = f.Convert(input);
        // The types are compared first, so a Currency returned as a double, or a date-time
        // returned as text, fails even when the values would compare equal.
        QCOMPARE(got.metaType(), expected.metaType());
        // For money, the two values are also compared as rtl::Currency, so the row passes when the
        // amounts are equal even if QVariant == says otherwise; the failure message shows the
        // value that was received.
        QVERIFY2(got == expected || (type == int(FieldType::Currency) &&
                                     got.value<rtl::Currency>() == expected.value<rtl::Currency>()),
                 qPrintable(got.toString()));
    }

    // Money read back as a double is the decimal of fifteen significant digits, however it is worked out.
    void moneyFromDoublesAsFifteenDigits()
    {
        const db::Field f(nullptr, QStringLiteral("Importe"), FieldType::Currency, 0, db::FieldKind::Data);
        std::vector<double> values;
        // Steps of 7 from -30000 to 29997, divided by 10000, give 8572 amounts with up to four
        // decimal places between -3 and about 3.
        for (qint64 n = -30000; n <= 30000; n += 7) values.push_back(double(n) / 10000.0);
        // Values near 1e11 with four and five decimals, 2^52 + 1, an inexact thirds value and a
        // tiny 1e-300 test the edges of the range and of the rounding.
        for (double d : {0.1 + 0.2, 1.0 / 3.0, 2.5e-5, 1.00005, 99999999999.9999, 99999999999.99995, 1e11, 1.5e11,
                         -123456.78905, 4503599627370497.0, 1e-300})
            values.push_back(d);
        // k/128 times 3.3 gives doubles with long binary fractions that do not stop at four
        // decimals.
        for (int k = 1; k < 2000; ++k) values.push_back(std::ldexp(double(k), -7) * 3.3);
        for (double d : values) {
            rtl::Currency expected;
            // FromDouble is the reference; when it refuses a value, Convert must refuse it too,
            // and the loop goes on to the next value.
            try {
                expected = rtl::Currency::FromDouble(d);
            } catch (const rtl::EConvertError&) {
                QVERIFY_THROWS_EXCEPTION(rtl::EConvertError, f.Convert(d));  // out of range either way
                continue;
            }
            const rtl::Currency got = f.Convert(d).value<rtl::Currency>();
            // The failing double is printed with 17 significant digits, so its exact value can be
            // rebuilt.
            if (got != expected)
                QFAIL(qPrintable(
                    QStringLiteral("%1: %2 against %3").arg(d, 0, 'g', 17).arg(got.ToString(), expected.ToString())));
        }
    }

    // A value a field cannot take is refused in Spanish, with what to type; a number too large says the
    // limit in the field's own terms (its label, the numbers as the windows show them).
    void refusedValuesSaySpanishWhatToDo_data()
    {
        // Money and text messages name the field's label in quotes, while integer messages show
        // the number with comma thousands separators and the type's range.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("text in a money field") << int(FieldType::Currency) << QVariant(QStringLiteral("abc"))
                                               << "Campo 'Cantidad': 'abc' no es una cantidad válida. Escriba solo "
                                                  "cifras con punto decimal, por ejemplo 1234.50.";
        QTest::newRow("money beyond its range")
            << int(FieldType::Currency) << QVariant(1.06529947025673e+15)
            << "Campo 'Cantidad': 1065299470256730 es demasiado grande para una cantidad: el máximo es "
               "922,337,203,685,477.5807. Escriba una cantidad menor.";
        QTest::newRow("integer beyond its range")
            << int(FieldType::Integer) << QVariant(99999999999LL)
            << "99,999,999,999 no es un valor válido para el campo 'Cantidad'. Escriba un número entero de "
               "-2,147,483,648 a 2,147,483,647.";
        QTest::newRow("small integer beyond its range")
            << int(FieldType::SmallInt) << QVariant(40000)
            << "40,000 no es un valor válido para el campo 'Cantidad'. Escriba un número entero de -32,768 a 32,767.";
        QTest::newRow("text in an integer field")
            << int(FieldType::Integer) << QVariant(QStringLiteral("dos"))
            << "'dos' no es un número entero válido. Escriba solo cifras, sin punto decimal.";
        QTest::newRow("text in a number field")
            << int(FieldType::Float) << QVariant(QStringLiteral("1,5"))
            << "'1,5' no es un número válido. Escriba solo cifras con punto decimal, por ejemplo 12.5.";
        QTest::newRow("text in a date field")
            << int(FieldType::DateTime) << QVariant(QStringLiteral("mañana"))
            << "'mañana' no es una fecha válida. Escriba el día, el mes y el año, por ejemplo 31/12/2026.";
    }
    void refusedValuesSaySpanishWhatToDo()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        // The field's name is Cantidad_Col but its label is Cantidad, so the expected messages
        // show that they use the label, not the name.
        db::Field f(nullptr, QStringLiteral("Cantidad_Col"), FieldType(type), 0, db::FieldKind::Data);
        f.SetDisplayLabel(QStringLiteral("Cantidad"));
        try {
            f.Convert(value);
            // This line is reached only when Convert accepted a value it should have refused.
            QFAIL("accepted");
        } catch (const rtl::EConvertError& e) {
            QCOMPARE(e.Message(), message);
        }
    }
};

QTEST_GUILESS_MAIN(TestFieldTypes)
#include "tst_fieldtypes.moc"
