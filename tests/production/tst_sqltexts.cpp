// Every SQL text that the module's data modules hold, rewritten for SQLite, runs against the SQLite schema
// and the demo data. The texts come from the data modules themselves, so a changed text is tested as it is.
#include "core/dUsuariosPermisos.h"
#include "platform/db/Dialect.h"
#include "production/dVRX03.QueryAcotada.h"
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
        // a narrowed query is sent with its condition, as the opening methods set it
        if (auto* a = dynamic_cast<TFDQueryAcotada*>(c.AsDataset); a && !a->Condicion().isEmpty()) {
            out.append({module + QLatin1Char('.') + c.Name, a->SQLAcotado()});
            // and as one line's sub-items are read
            out.append({module + QLatin1Char('.') + c.Name + QStringLiteral(" (one line)"), a->SQLAcotadoPorFila()});
        } else if (auto* q = dynamic_cast<db::Query*>(c.AsDataset))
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
        // the opening methods that narrow the sub-item queries
        demo->dm->AbrirPartidas(1);
        demo->dm->AbrirPlantillasPartidas(1);
        demo->dm->AbrirPedido(1);
        TdmUsuariosPermisos usuarios;
        FTexts =
            TextsOf(*demo->dm, QStringLiteral("TdmVRX03")) + TextsOf(usuarios, QStringLiteral("TdmUsuariosPermisos"));
        for (const db::Query* q : demo->dm->Sentencias())
            FTexts.append({QStringLiteral("TdmVRX03.") + q->Name(), q->SQL()});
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

    // The statements of the data module's operations are declared with its datasets, so that they are
    // here before any of them runs, and the sub-item queries are checked with the condition they are sent
    // with.
    void theOperationsTextsAreDeclared()
    {
        QHash<QString, QString> texts;
        for (const SqlText& t : FTexts) texts.insert(t.name, t.text);
        for (const char* name :
             {"TdmVRX03.fdqBorrarAvance", "TdmVRX03.fdqNombreProducto", "TdmVRX03.fdqSumaPartidas",
              "TdmVRX03.fdqSumaCosteos", "TdmVRX03.fdqSumaPlantillaPartidas", "TdmVRX03.fdqSumaPlantillaCosteos",
              "TdmVRX03.fdqDocumentosEnUso", "TdmVRX03.fdqDisenosEnUso", "TdmVRX03.fdqPlantillaDocsEnUso",
              "TdmVRX03.fdqFilasProgramacion"})
            QVERIFY2(texts.contains(QLatin1String(name)), name);
        // one statement deletes progress events, of a whole project and of one costing line
        int borranAvance = 0;
        for (const SqlText& t : FTexts)
            if (t.text.contains(QStringLiteral("delete from Produccion_Avance"), Qt::CaseInsensitive)) ++borranAvance;
        QCOMPARE(borranAvance, 1);
        for (const char* name :
             {"TdmVRX03.fdqProduccionSubpartidas", "TdmVRX03.fdqPlantillaSubpartidas", "TdmVRX03.fdqPedidoSubpartidas"})
            QVERIFY2(texts.value(QLatin1String(name)).contains(QStringLiteral(" in (select ")), name);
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
