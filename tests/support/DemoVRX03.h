#pragma once
// The module data module on the demo database, as an exported call sees it: the host executable's folder
// with "config.ini", the translation file, the demo database and the two attachment folders; the acting
// user is 2. With odbc the connection goes through the SQLite3 ODBC driver to the same file.
#include "foundation/Quelb.Mensajes.h"
#include "platform/os/FileNames.h"
#include "platform/rtl/Exception.h"
#include "production/dVRX03.h"
#include "support/DemoDataModule.h"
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
    explicit Demo(bool odbc = false) : DemoDataModule(odbc) { dm->Usuario()->SetIDUsuario(2); }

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
    Conteo ContarProyecto(qint64 id) const { return ContarProyectos(QStringLiteral("id_produccion = %1").arg(id)); }
    // The folio counter of projects, as stored.
    QString Folio() const
    {
        return Valor(QStringLiteral("select Valor from config where Categoria = 'Produccion' and Clave = 'Folio'"))
            .toString();
    }
};

}  // namespace demovrx03
