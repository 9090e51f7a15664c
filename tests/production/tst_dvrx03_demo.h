#pragma once
// The module data module on the demo database, as an exported call sees it: the host executable's folder
// with "config.ini", the translation file, the demo database and the two attachment folders; the acting
// user is 2. With odbc the connection goes through the SQLite3 ODBC driver to the same file.
#include "foundation/Quelb.Mensajes.h"
#include "platform/os/FileNames.h"
#include "platform/rtl/Exception.h"
#include "production/dVRX03.h"
#include "support/TestDatabase.h"
#include "support/TestKey.h"
#include "support/TestFolder.h"
#include "../db/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QuelbCrypt.h>
#include <memory>

namespace demovrx03 {

class Demo {
public:
    explicit Demo(bool odbc = false) : FExe(FCarpeta.Path()), FBase(FCarpeta, testsupport::TestDatabase::SchemaAndDemoScript(), QStringLiteral("demo.db"))
    {
        QFile::copy(QStringLiteral(VRX_SOURCE_DIR "/resources/cxsp.ini"), FCarpeta.File(QStringLiteral("cxsp.ini")));
        QDir(FCarpeta.Path()).mkpath(QStringLiteral("documentos/produccion"));
        QDir(FCarpeta.Path()).mkpath(QStringLiteral("documentos/plantillas"));
        FCarpeta.Write(QStringLiteral("config.ini"), "[DB]\nDriver=SQLite\nServidor=\nBase=demo.db\nUsuario=\nClave=\n");
        FDirecta = FBase.Connect();
        dm = std::make_unique<TdmVRX03>();
        if (odbc) {
            dm->fdcMain.SetDriverName(QStringLiteral("SQLite"));
            dm->fdcMain.SetUseOdbc(true);
            dm->fdcMain.SetOdbcDriver(QStringLiteral("SQLite3"));
            dm->fdcMain.SetDatabase(FBase.FilePath());
            dm->fdcMain.Open();
        } else if (!dm->AbrirDB()) {
            throw rtl::Exception(QStringLiteral("the demo database does not open"));
        }
        dm->Usuario()->SetIDUsuario(2);
    }

    QString Documentos() const { return FCarpeta.File(QStringLiteral("documentos/produccion")); }
    QString Plantillas() const { return FCarpeta.File(QStringLiteral("documentos/plantillas")); }
    const testsupport::TestFolder& Carpeta() const { return FCarpeta; }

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
    testsupport::TestFolder FCarpeta;
    os::ScopedExecutableFolder FExe;
    testsupport::TestDatabase FBase;
    std::unique_ptr<db::Connection> FDirecta;

public:
    std::unique_ptr<TdmVRX03> dm;  // freed first
};

}  // namespace demovrx03
