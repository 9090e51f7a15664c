// The users-and-permissions data module on the demo database (the windows: tst_usuariospermisos_ventanas).
#include "core/dUsuariosPermisos.h"
#include "foundation/Quelb.Mensajes.h"
#include "support/UsuariosDemo.h"

#include <QTest>

using usuariosdemo::DemoDB;

// initTestCase and cleanupTestCase mirror each other: FClave is made before CreateGlobalMsg and
// released after FreeGlobalMsg, so it is alive for every test in between.
class TestUsuariosPermisos : public QObject {
    Q_OBJECT
    std::unique_ptr<usuariosdemo::ClaveDePrueba> FClave;

private slots:
    void initTestCase()
    {
        FClave = std::make_unique<usuariosdemo::ClaveDePrueba>();
        CreateGlobalMsg();
    }
    void cleanupTestCase()
    {
        FreeGlobalMsg();
        FClave.reset();
    }

    void copyAddsOnlyMissingPairs()
    {
        DemoDB demo;
        TdmUsuariosPermisos dm;
        dm.SetFDConnection(demo.Conexion());
        // Copies user 2's permissions onto user 3. User 3's three rows stay as they were, with
        // their own Permiso values. Of user 2's five pairs, the two user 3 already has are skipped
        // and the other three are added, so 3 + 3 gives the 6 rows counted below.
        dm.EjecutarDuplicar(2, 3);
        // 3 had Produccion/Editar proyectos (0) and Ver costos (1): kept; gains the other three of 2
        QCOMPARE(demo.Valor(QStringLiteral("select count(*) from Usuarios_Permisos where id_usuario = 3")).toInt(), 6);
        QCOMPARE(demo.Valor(QStringLiteral("select Permiso from Usuarios_Permisos where id_usuario = 3 and "
                                           "Opcion = 'Editar proyectos'"))
                     .toInt(),
                 0);
        QCOMPARE(demo.Valor(QStringLiteral("select Permiso from Usuarios_Permisos where id_usuario = 3 and "
                                           "Opcion = 'Cerrar proyectos'"))
                     .toInt(),
                 1);
        // Copying a user onto himself adds nothing, because every pair is already there, so the
        // count stays at 6.
        dm.EjecutarDuplicar(3, 3);
        QCOMPARE(demo.Valor(QStringLiteral("select count(*) from Usuarios_Permisos where id_usuario = 3")).toInt(), 6);
    }
};

QTEST_MAIN(TestUsuariosPermisos)
#include "tst_usuariospermisos.moc"
