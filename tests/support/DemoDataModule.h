#pragma once
// A data module of the suite on the demo database, as a host would have it: the host executable's folder
// (overridden) with "config.ini", the translation file, the demo database and the attachment folders, and
// the data module connected to that database. With odbc "config.ini" sends it through the SQLite3 ODBC
// driver to the same file. A second, direct connection reads and changes the file outside the classes under test.
#include "platform/db/Connection.h"
#include "platform/os/FileNames.h"
#include "platform/rtl/Exception.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QVariantList>
#include <memory>

namespace testsupport {

template <class TModulo>
class DemoDataModule {
public:
    // The driver, unless given, is the run's (see TestDatabase::RunDriver); "config.ini" names it, so
    // that every data module an exported call makes there connects the same way.
    explicit DemoDataModule(bool odbc = TestDatabase::RunOnOdbc())
        : FExe(FCarpeta.Path()), FBase(FCarpeta, TestDatabase::SchemaAndDemoScript(), QStringLiteral("demo.db"))
    {
        QFile::copy(QStringLiteral(VRX_SOURCE_DIR "/resources/cxsp.ini"), FCarpeta.File(QStringLiteral("cxsp.ini")));
        QDir(FCarpeta.Path()).mkpath(QStringLiteral("documentos/produccion"));
        QDir(FCarpeta.Path()).mkpath(QStringLiteral("documentos/plantillas"));
        FCarpeta.Write(QStringLiteral("config.ini"), TestDatabase::ConfigIni(QStringLiteral("demo.db"), odbc));
        FDirecta = FBase.Connect();
        dm = std::make_unique<TModulo>();
        dm->DatosBase()->CargarConfig();
        if (!dm->AbrirDB()) throw rtl::Exception(QStringLiteral("the demo database does not open"));
        if (dm->fdcMain.UseOdbc() != odbc) throw rtl::Exception(QStringLiteral("the demo opened on the other driver"));
    }

    const TestFolder& Carpeta() const { return FCarpeta; }
    QString Documentos() const { return FCarpeta.File(QStringLiteral("documentos/produccion")); }
    QString Plantillas() const { return FCarpeta.File(QStringLiteral("documentos/plantillas")); }

    // Straight on the file, outside the classes under test.
    QVariant Valor(const QString& sql, const QVariantList& valores = {}) const
    {
        QSqlQuery q(FDirecta->SqlDatabase());
        q.prepare(sql);
        for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores.at(i));
        if (!q.exec() || !q.next()) return {};
        return q.value(0);
    }
    int Contar(const QString& tabla, const QString& donde = QStringLiteral("1 = 1")) const
    {
        return Valor(QStringLiteral("select count(*) from %1 where %2").arg(tabla, donde)).toInt();
    }
    void Exec(const QString& sql) const { FDirecta->ExecSQL(sql); }

private:
    TestFolder FCarpeta;
    os::ScopedExecutableFolder FExe;
    TestDatabase FBase;
    std::unique_ptr<db::Connection> FDirecta;

public:
    std::unique_ptr<TModulo> dm;  // freed first
};

}  // namespace testsupport
