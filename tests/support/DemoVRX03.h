#pragma once
// The module data module on the demo database, as an exported call sees it: the host executable's folder
// with "config.ini", the translation file, the demo database and the two attachment folders; the acting
// user is 2. The driver is the run's (see TestDatabase::RunDriver), or the one a test's row names.
#include "foundation/Quelb.Mensajes.h"
#include "platform/os/FileNames.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "production/dVRX03.h"
#include "support/DemoDataModule.h"
#include "support/Drivers.h"
#include "support/ModuleEnvironment.h"
#include "support/SqlScript.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"
#include "support/TestKey.h"

#include <QuelbCrypt.h>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

namespace demovrx03 {

// Rows of a project and its children.
struct Conteo {
    int Proyectos, Elementos, Partidas, Subpartidas;
    friend bool operator==(const Conteo&, const Conteo&) = default;
};

inline char* toString(const Conteo& c)
{
    return QTest::toString(QStringLiteral("%1 projects, %2 elements, %3 lines, %4 sub-items")
                               .arg(c.Proyectos)
                               .arg(c.Elementos)
                               .arg(c.Partidas)
                               .arg(c.Subpartidas));
}

// The acting user is 2.
class Demo : public testsupport::DemoDataModule<TdmVRX03> {
public:
    explicit Demo(bool odbc = testsupport::TestDatabase::RunOnOdbc()) : DemoDataModule(odbc)
    {
        dm->Usuario()->SetIDUsuario(2);
    }

    // Rows read through the data module's own connection (what it sees, its transaction included).
    QList<QVariantList> Filas(const QString& sql, const QVariantList& valores = {}) const
    {
        QSqlQuery q(dm->fdcMain.SqlDatabase());
        q.prepare(sql);
        for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores.at(i));
        if (!q.exec()) qWarning() << q.lastError().text();
        QList<QVariantList> filas;
        while (q.next()) {
            QVariantList f;
            for (int i = 0; i < q.record().count(); ++i) f << q.value(i);
            filas << f;
        }
        return filas;
    }
    // The projects that meet a condition on `id_produccion`, with their rows.
    Conteo ContarProyectos(const QString& donde = QStringLiteral("1 = 1")) const
    {
        return {Contar(QStringLiteral("Produccion"), donde), Contar(QStringLiteral("Produccion_Elementos"), donde),
                Contar(QStringLiteral("Produccion_Partidas"), donde),
                Contar(QStringLiteral("Produccion_Subpartidas"),
                       QStringLiteral("id_produccionPartida in (select id_produccionPartida from "
                                      "Produccion_Partidas where %1)")
                           .arg(donde))};
    }
    // An amount read straight from the file.
    rtl::Currency Dinero(const QString& sql, const QVariantList& valores = {}) const
    {
        return rtl::Currency::FromVariant(Valor(sql, valores));
    }
    Conteo ContarProyecto(qint64 id) const { return ContarProyectos(QStringLiteral("id_produccion = %1").arg(id)); }
    // The folio counter of projects, as stored.
    QString Folio() const
    {
        return Valor(QStringLiteral("select Valor from config where Categoria = 'Produccion' and Clave = 'Folio'"))
            .toString();
    }
};

// What a suite's tests need around the demo.
struct Opciones {
    const QDateTime* Ahora = nullptr;  // the clock held there for the test
    bool Global = false;               // dmVRX03 points at the demo's data module (windows made in-process)
};

// Base of the suites on the demo database: the module's environment (ModuleTestCase) and a fresh demo for
// each test, made by AbrirDemo() in the suite's init() and freed by CerrarDemo() in its cleanup().
class DemoTestCase : public testsupport::ModuleTestCase {
protected:
    // The boxes and beeps cleared, then the demo as the options say.
    void AbrirDemo(Opciones opciones = {})
    {
        Limpiar();
        FOpciones = opciones;
        if (FOpciones.Ahora) rtl::Clock::SetFixed(FOpciones.Ahora);
        bool odbc = testsupport::TestDatabase::RunOnOdbc();
        if (odbc && !testsupport::OdbcMissing().isEmpty()) {
            // the test is skipped; the native demo stands in so that the suite's init() can go on
            QTest::qSkip(qPrintable(testsupport::OdbcMissing()), __FILE__, __LINE__);
            odbc = false;
        }
        Hacer(odbc);
    }
    // The demo through the ODBC driver with odbc, or natively without it, made afresh where AbrirDemo made
    // it on the other (a test's row on that driver, after FETCH_ODBC).
    void UsarDriver(bool odbc)
    {
        if (odbc != FOdbc) Hacer(odbc);
    }
    void CerrarDemo()
    {
        if (FOpciones.Global) dmVRX03 = nullptr;
        demo.reset();
        if (FOpciones.Ahora) rtl::Clock::SetFixed(nullptr);
        FOpciones = {};
    }

    std::unique_ptr<Demo> demo;

private:
    void Hacer(bool odbc)
    {
        if (FOpciones.Global) dmVRX03 = nullptr;
        demo.reset();
        demo = std::make_unique<Demo>(odbc);
        FOdbc = odbc;
        if (FOpciones.Global) dmVRX03 = demo->dm.get();
    }

    Opciones FOpciones;
    bool FOdbc = false;
};

}  // namespace demovrx03
