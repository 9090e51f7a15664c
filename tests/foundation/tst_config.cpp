/*
 * Tests the settings store TQLBDBConfig against a config table and an INI file that the test
 * support builds fresh for each test. init binds a new store to a new table's dataset, and cleanup
 * destroys both and restores the locale settings. Each test writes and reads through the store. It
 * then checks the result two ways: against row counts queried straight from the table by Rows, and
 * against the file read directly by Ini. This lets each assertion show which storage a call
 * actually touched. Data-driven tests pair a _data method with a body of the same name, and QtTest
 * runs the body once per row.
 */
#include "foundation/Quelb.Config.DatosBase.h"
#include "foundation/Quelb.Config.h"

#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IniFile.h"
#include "support/ConfigTable.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <QtTest>

#include <limits>

using testsupport::TestDatabase;
using testsupport::TestFolder;

namespace {

// Picks which Escribir overload roundTrip calls. It travels through the data table as an int
// because QFETCH needs a registered type.
enum class Kind { Text, Money, Unsigned, Boolean };

// The settings table as the project schema has it; the full schema is used once, below.
const QString kConfigDDL = QStringLiteral(
    "create table config (id_config integer primary key autoincrement, Categoria varchar(50) not null, "
    "Clave varchar(100) not null, Valor varchar(512))");

}  // namespace

// The fixture holds one table and one store per test. The store keeps a pointer to the table's
// dataset, so the store must not outlive the table.
class TestConfig : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ConfigTable> FTable;
    // Declared after FTable and reset first in cleanup, so it is always gone before the dataset it
    // points at.
    std::unique_ptr<TQLBDBConfig> FConfig;

    // Counts matching rows with its own query on the table's connection instead of going through
    // the store. Assertions therefore see what was stored, including rows the store never loaded.
    int Rows(const QString& categoria, const QString& clave)
    {
        db::Query q(FTable->conn.get());
        q.SetSQL(QStringLiteral("select count(*) as n from config where Categoria = :c and Clave = :k"));
        q.ParamByName(QStringLiteral("c")).SetValue(categoria);
        q.ParamByName(QStringLiteral("k")).SetValue(clave);
        q.Open();
        return q.Fields(0).Value().toInt();
    }
    QString Ini(const QString& section, const QString& key)
    {
        return rtl::IniFile(FTable->IniPath()).ReadString(section, key, QStringLiteral("<none>"));
    }
    // Passes only if the callable throws EConfigNoExistente with this exact message and class
    // name. A normal return fails the test, and any other exception propagates out.
    template <class F>
    static void ExpectMissing(F read)
    {
        try {
            read();
            QFAIL("read a setting that isn't there");
        } catch (const EConfigNoExistente& e) {
            QCOMPARE(e.Message(), QStringLiteral("Valor de configuracion no encontrado"));
            QCOMPARE(e.ClassName(), QStringLiteral("EConfigNoExistente"));
        }
    }

    // An empty DDL is what projectSchema passes. The dataset is named before it is attached to the
    // store.
    void Setup(const QString& ddl)
    {
        FTable = std::make_unique<testsupport::ConfigTable>(ddl);
        FTable->table.SetName(QStringLiteral("fdtConfig"));
        FConfig = std::make_unique<TQLBDBConfig>(FTable->IniPath());
        FConfig->SetDataset(&FTable->table);
    }

private slots:
    // QtTest calls init before and cleanup after every test function, so each test starts with an
    // empty table and no file content of its own.
    void init() { Setup(kConfigDDL); }
    void cleanup()
    {
        FConfig.reset();
        FTable.reset();
        // Needed because moneyUsesTheLocaleSeparator changes the shared decimal separator. Without
        // this reset, later money rows would read back "12,5".
        rtl::ResetLocaleSettings();
    }

    void projectSchema()
    {
        // Discards the fixture init built, so only the schema given below is in use.
        cleanup();
        Setup(QString());
        FConfig->Escribir(QStringLiteral("Produccion"), QStringLiteral("Folio"), quint64(12));
        FConfig->Escribir(QStringLiteral("Produccion"), QStringLiteral("Folio"), quint64(13));
        QCOMPARE(FConfig->Leer(QStringLiteral("Produccion"), QStringLiteral("Folio")).toString(), QStringLiteral("13"));
        // Writing the same category and key twice updates one row, and the later value wins.
        QCOMPARE(Rows(QStringLiteral("Produccion"), QStringLiteral("Folio")), 1);
    }

    // Shows a fresh store's defaults: table mode, no dataset, an empty Pase, a DatosBase object
    // already present, and the file name kept exactly as passed.
    void newStore()
    {
        TQLBDBConfig config(FTable->folder.File(QStringLiteral("other.ini")));
        QVERIFY(!config.UsarINI());
        QCOMPARE(config.Dataset(), nullptr);
        QVERIFY(config.Pase().isEmpty());
        QVERIFY(config.DatosBase() != nullptr);
        QCOMPARE(config.INIConfig()->FileName(), FTable->folder.File(QStringLiteral("other.ini")));
    }

    // Each case runs once per storage. True reads back as "-1" from the table but "1" from the
    // file. The largest quint64, 18446744073709551615, must come back unchanged, with no wrap to a
    // signed value. Money 12.5 reads back "12.5" under the default separator.
    void roundTrip_data()
    {
        QTest::addColumn<bool>("ini");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("readBack");
        const quint64 big = std::numeric_limits<quint64>::max();
        for (const bool ini : {false, true}) {
            const char* mode = ini ? "ini" : "table";
            QTest::addRow("%s text", mode)
                << ini << int(Kind::Text) << QVariant(QStringLiteral("C:\\Docs\\Proyectos")) << "C:\\Docs\\Proyectos";
            QTest::addRow("%s empty text", mode) << ini << int(Kind::Text) << QVariant(QString()) << "";
            QTest::addRow("%s true", mode) << ini << int(Kind::Boolean) << QVariant(true) << (ini ? "1" : "-1");
            QTest::addRow("%s false", mode) << ini << int(Kind::Boolean) << QVariant(false) << "0";
            QTest::addRow("%s counter", mode) << ini << int(Kind::Unsigned) << QVariant(quint64(1042)) << "1042";
            QTest::addRow("%s largest unsigned", mode)
                << ini << int(Kind::Unsigned) << QVariant(big) << QString::number(big);
            QTest::addRow("%s money", mode)
                << ini << int(Kind::Money) << QVariant::fromValue(rtl::Currency::FromDouble(12.5)) << "12.5";
        }
    }
    void roundTrip()
    {
        QFETCH(bool, ini);
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, readBack);
        FConfig->SetUsarINI(ini);
        const QString cat = QStringLiteral("Produccion");
        const QString key = QStringLiteral("Valor");
        switch (Kind(kind)) {
        case Kind::Text: FConfig->Escribir(cat, key, value.toString()); break;
        case Kind::Money: FConfig->Escribir(cat, key, value.value<rtl::Currency>()); break;
        case Kind::Unsigned: FConfig->Escribir(cat, key, value.toULongLong()); break;
        case Kind::Boolean: FConfig->Escribir(cat, key, value.toBool()); break;
        }
        const QVariant read = FConfig->Leer(cat, key);
        QCOMPARE(read.toString(), readBack);
        // In INI mode Leer yields a QString whatever type was written, and no table row appears.
        // In table mode exactly one row exists and the file gains no key.
        if (ini) {
            QCOMPARE(read.metaType(), QMetaType::fromType<QString>());
            QCOMPARE(Ini(cat, key), readBack);
            QCOMPARE(Rows(cat, key), 0);
        } else {
            QCOMPARE(Rows(cat, key), 1);
            QCOMPARE(Ini(cat, key), QStringLiteral("<none>"));
        }
    }

    void moneyUsesTheLocaleSeparator()
    {
        // With ',' as the separator, money 12.5 is written as "12,5". cleanup restores the
        // default.
        rtl::LocaleSettings().DecimalSeparator = QLatin1Char(',');
        FConfig->SetUsarINI(true);
        FConfig->Escribir(QStringLiteral("Produccion"), QStringLiteral("Utilidad"), rtl::Currency::FromDouble(12.5));
        QCOMPARE(Ini(QStringLiteral("Produccion"), QStringLiteral("Utilidad")), QStringLiteral("12,5"));
    }

    void writingAgainKeepsOneRow()
    {
        FConfig->Escribir(QStringLiteral("Produccion"), QStringLiteral("Folio"), quint64(7));
        FConfig->Escribir(QStringLiteral("Produccion"), QStringLiteral("Folio"), quint64(8));
        // EscribirVar updates the same row Escribir made, so the count stays 1 and the last value,
        // 9, is read.
        FConfig->EscribirVar(QStringLiteral("Produccion"), QStringLiteral("Folio"), QStringLiteral("9"));
        QCOMPARE(Rows(QStringLiteral("Produccion"), QStringLiteral("Folio")), 1);
        QCOMPARE(FConfig->Leer(QStringLiteral("Produccion"), QStringLiteral("Folio")).toString(), QStringLiteral("9"));
    }

    void missingSetting()
    {
        // In table mode a missing setting throws. The overload taking text leaves that string
        // untouched when it throws.
        ExpectMissing([&] { FConfig->Leer(QStringLiteral("Produccion"), QStringLiteral("Folio")); });
        QString text = QStringLiteral("untouched");
        ExpectMissing([&] { FConfig->Leer(QStringLiteral("Produccion"), QStringLiteral("Folio"), text); });
        QCOMPARE(text, QStringLiteral("untouched"));
        // Confirms that a failed lookup inserts no row.
        QCOMPARE(Rows(QStringLiteral("Produccion"), QStringLiteral("Folio")), 0);  // a read creates nothing

        // In INI mode a missing key does not throw; it comes back as an empty QString.
        FConfig->SetUsarINI(true);
        const QVariant read = FConfig->Leer(QStringLiteral("Produccion"), QStringLiteral("Folio"));
        QCOMPARE(read.metaType(), QMetaType::fromType<QString>());
        QCOMPARE(read.toString(), QString());
    }

    // Every row differs from "Produccion"/"Folio" by one blank, a prefix, or letter case. Each
    // must count as a separate setting.
    void exactNames_data()
    {
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("clave");
        QTest::newRow("blank after category") << "Produccion "
                                              << "Folio";
        QTest::newRow("blank before key") << "Produccion"
                                          << " Folio";
        QTest::newRow("part of the key") << "Produccion"
                                         << "Fol";
        QTest::newRow("part of the category") << "Produc"
                                              << "Folio";
        QTest::newRow("other letter case") << "produccion"
                                           << "Folio";
    }
    void exactNames()
    {
        QFETCH(QString, categoria);
        QFETCH(QString, clave);
        // Writing each variant must neither find nor overwrite the original, whose value 1
        // survives the write of 2.
        FConfig->Escribir(QStringLiteral("Produccion"), QStringLiteral("Folio"), QStringLiteral("1"));
        ExpectMissing([&] { FConfig->Leer(categoria, clave); });
        FConfig->Escribir(categoria, clave, QStringLiteral("2"));
        QCOMPARE(FConfig->Leer(categoria, clave).toString(), QStringLiteral("2"));
        QCOMPARE(FConfig->Leer(QStringLiteral("Produccion"), QStringLiteral("Folio")).toString(), QStringLiteral("1"));
    }

    // The two storages never copy values to each other. Only the flag, or the overload called,
    // picks which one is used.
    void storagesStayApart()
    {
        FTable->folder.Write(QStringLiteral("config.ini"), "[Produccion]\r\nCarpeta=from ini\r\n");
        FConfig->EscribirVar(QStringLiteral("Produccion"), QStringLiteral("Carpeta"), QStringLiteral("from table"));
        const QString cat = QStringLiteral("Produccion");
        const QString key = QStringLiteral("Carpeta");

        // The overload with a default reads the file even with UsarINI off.
        QCOMPARE(FConfig->Leer(cat, key, QVariant(QStringLiteral("d"))), QVariant(QStringLiteral("from ini")));
        // A missing key returns the default, converted to text, so 5 becomes "5".
        QCOMPARE(FConfig->Leer(cat, QStringLiteral("Nada"), QVariant(5)), QVariant(QStringLiteral("5")));
        QCOMPARE(FConfig->Leer(cat, key).toString(), QStringLiteral("from table"));

        // UsarINI redirects the next call at once; nothing moves between the two.
        FConfig->SetUsarINI(true);
        QCOMPARE(FConfig->Leer(cat, key).toString(), QStringLiteral("from ini"));
        // EscribirVar writes the table even with UsarINI on.
        FConfig->EscribirVar(cat, key, QStringLiteral("table again"));
        QCOMPARE(Ini(cat, key), QStringLiteral("from ini"));
        // With UsarINI on, Escribir goes to the file only. After switching back, the table lookup
        // for "Solo" throws.
        FConfig->Escribir(cat, QStringLiteral("Solo"), QStringLiteral("ini only"));
        FConfig->SetUsarINI(false);
        QCOMPARE(FConfig->Leer(cat, key).toString(), QStringLiteral("table again"));
        ExpectMissing([&] { FConfig->Leer(cat, QStringLiteral("Solo")); });
    }

    // In table mode the text argument receives the stored value. A null value gives a null
    // QVariant and an empty string.
    void textArgumentRead()
    {
        FConfig->EscribirVar(QStringLiteral("A"), QStringLiteral("Numero"), QStringLiteral("42"));
        FConfig->EscribirVar(QStringLiteral("A"), QStringLiteral("Nulo"), QVariant());
        QString text = QStringLiteral("before");
        QCOMPARE(FConfig->Leer(QStringLiteral("A"), QStringLiteral("Numero"), text).toString(), QStringLiteral("42"));
        QCOMPARE(text, QStringLiteral("42"));
        QVERIFY(FConfig->Leer(QStringLiteral("A"), QStringLiteral("Nulo"), text).isNull());
        QCOMPARE(text, QString());

        FTable->folder.Write(QStringLiteral("config.ini"), "[A]\r\nNumero=7\r\n");
        FConfig->SetUsarINI(true);
        text = QStringLiteral("before");
        // In INI mode the value is returned but the text argument keeps "before".
        QCOMPARE(FConfig->Leer(QStringLiteral("A"), QStringLiteral("Numero"), text), QVariant(QStringLiteral("7")));
        QCOMPARE(text, QStringLiteral("before"));
    }

    // Reads see table changes made outside the store, so no value is cached. A later Escribir
    // finds and updates the externally inserted row instead of adding one.
    void everyReadSeesTheTableNow()
    {
        FConfig->Escribir(QStringLiteral("Produccion"), QStringLiteral("Folio"), quint64(5));
        QCOMPARE(FConfig->Leer(QStringLiteral("Produccion"), QStringLiteral("Folio")).toString(), QStringLiteral("5"));
        FTable->database.Exec(QStringLiteral("update config set Valor = '6' where Clave = 'Folio'"));
        QCOMPARE(FConfig->Leer(QStringLiteral("Produccion"), QStringLiteral("Folio")).toString(), QStringLiteral("6"));
        FTable->database.Exec(QStringLiteral("insert into config (Categoria, Clave, Valor) values ('Otra', 'K', 'v')"));
        QCOMPARE(FConfig->Leer(QStringLiteral("Otra"), QStringLiteral("K")).toString(), QStringLiteral("v"));
        FConfig->Escribir(QStringLiteral("Otra"), QStringLiteral("K"), QStringLiteral("w"));
        QCOMPARE(Rows(QStringLiteral("Otra"), QStringLiteral("K")), 1);
    }

    // The single-argument Leer and Escribir work on a named field of the dataset's current row,
    // here the first inserted row, 'Uno'. After writing Valor=changed and Clave=99, that row reads
    // as ("Uno", "99"), while row 'Dos' is unchanged.
    void columnsOfTheFirstRow()
    {
        FTable->database.Exec(
            QStringLiteral("insert into config (Categoria, Clave, Valor) values ('Uno', 'K', 'first');"
                           "insert into config (Categoria, Clave, Valor) values ('Dos', 'K', 'second')"));
        QCOMPARE(FConfig->Leer(QStringLiteral("Valor")).toString(), QStringLiteral("first"));
        FConfig->Escribir(QStringLiteral("Valor"), QStringLiteral("changed"));
        FConfig->SetUsarINI(true);  // column access ignores it
        FConfig->Escribir(QStringLiteral("Clave"), qint64(99));
        FConfig->SetUsarINI(false);
        QCOMPARE(FConfig->Leer(QStringLiteral("Uno"), QStringLiteral("99")).toString(), QStringLiteral("changed"));
        QCOMPARE(FConfig->Leer(QStringLiteral("Dos"), QStringLiteral("K")).toString(), QStringLiteral("second"));
        // An unknown field name raises the database error rather than EConfigNoExistente.
        QVERIFY_THROWS_EXCEPTION(db::EDatabaseError, FConfig->Leer(QStringLiteral("NoSuchColumn")));
    }

    void failedPostIsDropped()
    {
        FConfig->Escribir(QStringLiteral("Produccion"), QStringLiteral("Folio"), QStringLiteral("1"));
        // A 60-character category exceeds the 50-character Categoria column, so the post fails.
        const QString tooLong(60, QLatin1Char('c'));  // Categoria holds 50 characters
        QVERIFY_THROWS_EXCEPTION(db::EDatabaseError,
                                 FConfig->Escribir(tooLong, QStringLiteral("K"), QStringLiteral("v")));
        // The failed row is not left pending. Earlier values still read, and later writes to other
        // keys succeed.
        QCOMPARE(FConfig->Leer(QStringLiteral("Produccion"), QStringLiteral("Folio")).toString(), QStringLiteral("1"));
        QCOMPARE(Rows(tooLong, QStringLiteral("K")), 0);
        FConfig->Escribir(QStringLiteral("Produccion"), QStringLiteral("Folio"), QStringLiteral("2"));
        QCOMPARE(FConfig->Leer(QStringLiteral("Produccion"), QStringLiteral("Folio")).toString(), QStringLiteral("2"));
    }

    // A store without SetDataset throws on table reads and writes, but INI mode works without any
    // dataset.
    void withoutDataset()
    {
        TQLBDBConfig config(FTable->IniPath());
        QVERIFY_THROWS_EXCEPTION(rtl::Exception, config.Leer(QStringLiteral("A"), QStringLiteral("B")));
        QVERIFY_THROWS_EXCEPTION(rtl::Exception, config.EscribirVar(QStringLiteral("A"), QStringLiteral("B"), 1));
        config.SetUsarINI(true);
        config.Escribir(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("ini works"));
        QCOMPARE(config.Leer(QStringLiteral("A"), QStringLiteral("B")).toString(), QStringLiteral("ini works"));
    }

    void iniErrorsReachTheCaller()
    {
        FConfig->SetUsarINI(true);
        // A value containing a line break is refused with EInOutError, and so is writing to a path
        // whose folder does not exist.
        QVERIFY_THROWS_EXCEPTION(rtl::EInOutError, FConfig->Escribir(QStringLiteral("A"), QStringLiteral("B"),
                                                                     QStringLiteral("two\nlines")));
        TQLBDBConfig nowhere(FTable->folder.File(QStringLiteral("no/such/folder/config.ini")));
        nowhere.SetUsarINI(true);
        QVERIFY_THROWS_EXCEPTION(rtl::EInOutError, nowhere.Escribir(QStringLiteral("A"), QStringLiteral("B"), true));
    }

    void ownsItsConnectionSettings()
    {
        // DatosBase reads the [DB] section of the same file. Base maps to Descripcion, and
        // UsarHASH comes back true even though the section has no key for it.
        FTable->folder.Write(QStringLiteral("config.ini"), "[DB]\r\nServidor=srv\r\nBase=Norvia\r\nUsuario=sa\r\n");
        FConfig->DatosBase()->CargarConfig();
        QCOMPARE(FConfig->DatosBase()->Servidor(), QStringLiteral("srv"));
        QCOMPARE(FConfig->DatosBase()->Descripcion(), QStringLiteral("Norvia"));
        QVERIFY(FConfig->DatosBase()->UsarHASH());
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
