// Every SQL text that the module's data modules hold, rewritten for SQLite, runs against the SQLite schema
// and the demo data. The texts come from the data modules themselves, so a changed text is tested as it is.
#include "core/dUsuariosPermisos.h"
#include "platform/db/Dialect.h"
#include "support/DemoVRX03.h"
#include "support/ModuleEnvironment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using demovrx03::Demo;

namespace {

struct SqlText {
    QString name, text;
};

// The statements a data module sends when it opens its datasets: a query's text, a table's select.
QList<SqlText> TextsOf(const ui::DataModule& dm, const QString& module)
{
    QList<SqlText> out;
    for (int i = 0; i < dm.ComponentCount(); ++i) {
        const ui::Component& c = dm.Components(i);
        if (auto* q = dynamic_cast<db::Query*>(c.AsDataset))
            out.append({module + QLatin1Char('.') + c.Name, q->SQL()});
        else if (auto* t = dynamic_cast<db::Table*>(c.AsDataset))
            out.append({module + QLatin1Char('.') + c.Name, QStringLiteral("select * from ") + t->TableName()});
    }
    return out;
}

}  // namespace

class TestSqlTexts : public testsupport::ModuleTestCase {
    Q_OBJECT

    std::unique_ptr<Demo> demo;
    QList<SqlText> FTexts;

private slots:
    void initTestCase()
    {
        demo = std::make_unique<Demo>();
        TdmUsuariosPermisos usuarios;
        FTexts =
            TextsOf(*demo->dm, QStringLiteral("TdmVRX03")) + TextsOf(usuarios, QStringLiteral("TdmUsuariosPermisos"));
    }
    void cleanupTestCase() { demo.reset(); }

    // The modules hold every dataset they declare, each with a text of its own.
    void everyDatasetHasItsText()
    {
        QVERIFY(FTexts.size() >= 40);
        QSet<QString> names;
        for (const SqlText& t : FTexts) {
            QVERIFY2(!t.text.trimmed().isEmpty(), qPrintable(t.name));
            names.insert(t.name);
        }
        QCOMPARE(names.size(), FTexts.size());
        for (const char* name :
             {"TdmVRX03.fdqProduccion", "TdmVRX03.fdtConfig", "TdmVRX03.fdqBitacora", "TdmVRX03.fdqClonarSubpartidas",
              "TdmVRX03.fdqProgramacion", "TdmUsuariosPermisos.fdqPermisosCategorias"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
    }

    void runsOnSqlite_data()
    {
        QTest::addColumn<QString>("text");
        for (const SqlText& t : FTexts) QTest::newRow(qPrintable(t.name)) << t.text;
    }
    void runsOnSqlite()
    {
        QFETCH(QString, text);
        const QString rewritten = db::Dialect::Rewrite(db::DialectKind::SQLite, text);
        QStringList params;
        const QString positional = db::Dialect::ExtractParams(rewritten, params);
        QCOMPARE(db::Dialect::ParamNames(rewritten), db::Dialect::ParamNames(text));

        QSqlDatabase base = demo->dm->fdcMain.SqlDatabase();
        QVERIFY(base.transaction());
        bool ran = false;
        QString error;
        {
            QSqlQuery q(base);
            if (!q.prepare(positional)) {
                error = QStringLiteral("does not prepare: ") + q.lastError().text();
            } else {
                for (qsizetype k = 0; k < params.size(); ++k)
                    q.addBindValue(QVariant());  // a parameter never set binds NULL
                ran = q.exec();
                error = q.lastError().text();
            }
        }
        QVERIFY(base.rollback());
        QVERIFY2(ran, qPrintable(error + "\n" + rewritten));
    }
};

QTEST_MAIN(TestSqlTexts)
#include "tst_sqltexts.moc"
