#pragma once
// The demo database (schema and demo data) in a folder of its own, with a crypt key for the password digests.
#include "platform/db/Connection.h"
#include "support/SqlScript.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"
#include "support/TestKey.h"

#include <QuelbCrypt.h>
#include <QFile>
#include <QSqlQuery>
#include <QTest>
#include <memory>

namespace usuariosdemo {

using ClaveDePrueba = testsupport::TestKey;

class DemoDB {
public:
    DemoDB() : FBase(FCarpeta, testsupport::TestDatabase::SchemaAndDemoScript()) { FConexion = FBase.Connect(); }

    db::Connection* Conexion() const { return FConexion.get(); }
    const testsupport::TestFolder& Carpeta() const { return FCarpeta; }

    // Runs a statement with positional values straight on the driver (outside the classes under test).
    void Exec(const QString& sql, const QVariantList& valores = {}) const
    {
        QSqlQuery q(FConexion->SqlDatabase());
        q.prepare(sql);
        for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores.at(i));
        if (!q.exec()) QTest::qFail(qPrintable(sql), __FILE__, __LINE__);
    }
    QVariant Valor(const QString& sql, const QVariantList& valores = {}) const
    {
        QSqlQuery q(FConexion->SqlDatabase());
        q.prepare(sql);
        for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores.at(i));
        if (!q.exec() || !q.next()) return QVariant();
        return q.value(0);
    }
    int Contar(const QString& tabla) const
    {
        return Valor(QStringLiteral("select count(*) from %1").arg(tabla)).toInt();
    }

private:
    testsupport::TestFolder FCarpeta;
    testsupport::TestDatabase FBase;
    std::unique_ptr<db::Connection> FConexion;
};

}  // namespace usuariosdemo
