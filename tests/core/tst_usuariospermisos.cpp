// The users-and-permissions data module and windows, driven offscreen on the demo database.
#include "core/dUsuariosPermisos.h"
#include "core/fCambiarPassword.h"
#include "core/fUsuariosPermisos.h"
#include "core/uXEL.h"
#include "foundation/Quelb.Crypt.h"
#include "foundation/Quelb.Mensajes.h"
#include "platform/ui/MessageBox.h"
#include "UsuariosDemo.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using usuariosdemo::DemoDB;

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
        dm.EjecutarDuplicar(2, 3);
        // 3 had Produccion/Editar proyectos (0) and Ver costos (1): kept; gains the other three of 2
        QCOMPARE(demo.Valor(QStringLiteral("select count(*) from Usuarios_Permisos where id_usuario = 3")).toInt(), 6);
        QCOMPARE(demo.Valor(QStringLiteral("select Permiso from Usuarios_Permisos where id_usuario = 3 and "
                                           "Opcion = 'Editar proyectos'")).toInt(), 0);
        QCOMPARE(demo.Valor(QStringLiteral("select Permiso from Usuarios_Permisos where id_usuario = 3 and "
                                           "Opcion = 'Cerrar proyectos'")).toInt(), 1);
        dm.EjecutarDuplicar(3, 3);
        QCOMPARE(demo.Valor(QStringLiteral("select count(*) from Usuarios_Permisos where id_usuario = 3")).toInt(), 6);
    }

    void permissionsWindowShowsCategoriesAndCards()
    {
        DemoDB demo;
        TfrmUsuariosPermisos frm;
        frm.SetFDConnection(demo.Conexion());
        TdmUsuariosPermisos* dm = dmUsuariosPermisos;
        QVERIFY(dm);
        dm->fdqListaUsuarios.Locate(QStringLiteral("id_usuario"), 2);
        QCOMPARE(dm->fdqPermisosCategorias.FieldByName(QStringLiteral("Categoria")).DisplayText(),
                 QStringLiteral("Pedidos (0)"));
        dm->fdqPermisosCategorias.Locate(QStringLiteral("Categoria"), QStringLiteral("Produccion"));
        QCOMPARE(dm->fdqPermisosCategorias.FieldByName(QStringLiteral("Categoria")).DisplayText(),
                 QStringLiteral("Produccion (4)"));
        QCOMPARE(dm->fdqPermisos.RecordCount(), 4);
        frm.show();
        QTest::qWait(50);
        const QString path = testsupport::ArtefactFolder() + QStringLiteral("/usuariospermisos.png");
        QVERIFY(frm.grab().save(path));
        frm.close();
    }

    void wrongCurrentPasswordIsRefused()
    {
        DemoDB demo;
        const QString viejo = TQuelbCrypt::Md5(QStringLiteral("Produccion.2026"));
        demo.Exec(QStringLiteral("update Usuarios set Clave = ? where id_usuario = 2"), {viejo});
        TXELUsuario u(demo.Conexion());
        QCOMPARE(u.Login(QStringLiteral("lmendez"), viejo), lrCorrecto);
        ui::ScriptedMessageBoxService boxes;
        ui::ScopedMessageBoxService scope(&boxes);
        TfrmCambiarPassword frm(&u);
        frm.txtClave->setText(QStringLiteral("mala"));
        frm.txtNuevoPassword->setText(QStringLiteral("Nueva.1"));
        frm.txtConfirmar->setText(QStringLiteral("Nueva.1"));
        frm.btnIniciar->click();
        QCOMPARE(boxes.Last().Text, QStringLiteral("Contraseña actual incorrecta"));
        QCOMPARE(demo.Valor(QStringLiteral("select Clave from Usuarios where id_usuario = 2")).toString(), viejo);
        QCOMPARE(u.IDUsuario(), 2);   // the user object is left as it was
        frm.txtClave->setText(QStringLiteral("Produccion.2026"));
        frm.txtConfirmar->setText(QStringLiteral("Nueva.2"));
        frm.btnIniciar->click();
        QCOMPARE(boxes.Last().Text, QStringLiteral("La contraseña nueva y la comprobación no son iguales"));
        frm.txtConfirmar->setText(QStringLiteral("Nueva.1"));
        frm.btnIniciar->click();
        QCOMPARE(frm.ModalResult(), int(ui::mrOk));
        QCOMPARE(demo.Valor(QStringLiteral("select Clave from Usuarios where id_usuario = 2")).toString(),
                 TQuelbCrypt::Md5(QStringLiteral("Nueva.1")));
    }
};

QTEST_MAIN(TestUsuariosPermisos)
#include "tst_usuariospermisos.moc"
