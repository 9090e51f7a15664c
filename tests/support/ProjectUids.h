#pragma once
// The GUID a new project writes on its rows: its text form, and the rows of a project that carry one.
#include "support/DemoVRX03.h"

#include <QRegularExpression>
#include <QStringList>

namespace demovrx03 {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", capitals and braces included.
inline bool EsGuid(const QString& texto)
{
    static const QRegularExpression guid(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"));
    return guid.match(texto).hasMatch();
}

// The UID of each element, item and sub-item of a project.
inline QStringList UIDsDeFilas(const Demo& demo, qint64 idProduccion)
{
    QStringList uids;
    const auto filas =
        demo.Filas(QStringLiteral("select UID from Produccion_Elementos where id_produccion = ? union all "
                                  "select UID from Produccion_Partidas where id_produccion = ? union all "
                                  "select s.UID from Produccion_Subpartidas s join Produccion_Partidas p "
                                  "on p.id_produccionPartida = s.id_produccionPartida where p.id_produccion = ?"),
                   {idProduccion, idProduccion, idProduccion});
    for (const auto& f : filas) uids << f[0].toString();
    return uids;
}

}  // namespace demovrx03
