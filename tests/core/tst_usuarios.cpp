// The user read from the database: loading by id, login outcomes, password digest, permission look-ups.
#include "core/Quelb.Usuarios.FireDac.h"
#include "foundation/Quelb.Crypt.h"
#include "platform/db/Errors.h"
#include "support/UsuariosDemo.h"

#include <QTest>

using usuariosdemo::DemoDB;

namespace {

// TFDUsuario leaves the two window operations to its descendants.
class UsuarioFD : public TFDUsuario {
public:
    using TFDUsuario::CambiarClave;
    using TFDUsuario::TFDUsuario;
    // The using-declaration above keeps the inherited CambiarClave overloads visible; without it,
    // this no-argument override would hide the overload that takes a digest.
    bool CambiarClave() override { return false; }
    bool EditarPerfil() override { return false; }
};

}  // namespace

class TestUsuarios : public QObject {
    Q_OBJECT

    std::unique_ptr<usuariosdemo::ClaveDePrueba> FClave;

private slots:
    void initTestCase() { FClave = std::make_unique<usuariosdemo::ClaveDePrueba>(); }
    void cleanupTestCase() { FClave.reset(); }

    // Before any id is assigned, the user is empty and has no access, yet Permisos is already a
    // valid object.
    void newUserIsEmpty()
    {
        DemoDB demo;
        UsuarioFD u(demo.Conexion());
        QCOMPARE(u.IDUsuario(), 0);
        QVERIFY(u.Nombre().isEmpty());
        QVERIFY(u.Usuario().isEmpty());
        QVERIFY(!u.Acceso());
        QVERIFY(!u.Administrador());
        QVERIFY(u.Permisos() != nullptr);
    }

    void assigningTheIdLoadsTheUser_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("administrador");
        QTest::newRow("administrator") << 1 << "Administrador del sistema" << true;
        QTest::newRow("user") << 2 << "Laura Méndez Ortiz" << false;
        QTest::newRow("no access") << 4 << "Pedro Salinas Cruz" << false;
        // Id 0 and an id with no row both leave the name empty and the user not an administrator.
        QTest::newRow("id 0") << 0 << "" << false;
        QTest::newRow("no such row") << 999 << "" << false;
    }
    void assigningTheIdLoadsTheUser()
    {
        QFETCH(int, id);
        QFETCH(QString, nombre);
        QFETCH(bool, administrador);
        DemoDB demo;
        UsuarioFD u(demo.Conexion());
        u.SetIDUsuario(id);
        QCOMPARE(u.IDUsuario(), id);
        QCOMPARE(u.Nombre(), nombre);
        QCOMPARE(u.Administrador(), administrador);
        // loading is no login
        QVERIFY(u.Usuario().isEmpty());
        QVERIFY(!u.Acceso());
    }

    void everyAssignmentReadsTheRowAgain()
    {
        DemoDB demo;
        UsuarioFD u(demo.Conexion());
        u.SetIDUsuario(1);
        QVERIFY(u.Administrador());
        demo.Exec(QStringLiteral("update Usuarios set Nombre = 'Otro nombre', Administrador = 0 where id_usuario = 1"));
        // The change made in the database does not show until the id is assigned again.
        QCOMPARE(u.Nombre(), QStringLiteral("Administrador del sistema"));  // nothing is read until assigned
        u.SetIDUsuario(1);
        QCOMPARE(u.Nombre(), QStringLiteral("Otro nombre"));
        QVERIFY(!u.Administrador());
        // the row gone: every loaded field empties
        demo.Exec(QStringLiteral("update Usuarios set Administrador = 1 where id_usuario = 5"));
        // User 5 is made an administrator first, so the later check proves the flag was cleared
        // rather than never set.
        u.SetIDUsuario(5);
        QVERIFY(u.Administrador());
        demo.Exec(QStringLiteral("delete from Usuarios where id_usuario = 5"));
        u.SetIDUsuario(5);
        QVERIFY(u.Nombre().isEmpty());
        QVERIFY(!u.Administrador());
    }

    void loginOutcomes_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("nombre");
        // stored passwords: admin "Admin.2026", lmendez "Produccion.2026", psalinas "Bloqueado.2026"
        QTest::newRow("right password") << "lmendez"
                                        << "Produccion.2026" << int(lrCorrecto) << 2 << "Laura Méndez Ortiz";
        QTest::newRow("administrator") << "admin"
                                       << "Admin.2026" << int(lrCorrecto) << 1 << "Administrador del sistema";
        QTest::newRow("wrong password") << "lmendez"
                                        << "produccion.2026" << int(lrNoExiste) << 0 << "";
        QTest::newRow("another user's password") << "lmendez"
                                                 << "Admin.2026" << int(lrNoExiste) << 0 << "";
        QTest::newRow("unknown user") << "nadie"
                                      << "Produccion.2026" << int(lrNoExiste) << 0 << "";
        QTest::newRow("empty password") << "lmendez"
                                        << "" << int(lrNoExiste) << 0 << "";
        QTest::newRow("access refused") << "psalinas"
                                        << "Bloqueado.2026" << int(lrNoAcceso) << 0 << "";
        QTest::newRow("user without a digest") << "cnunez"
                                               << "" << int(lrNoExiste) << 0 << "";
    }
    void loginOutcomes()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(int, resultado);
        QFETCH(int, id);
        QFETCH(QString, nombre);
        DemoDB demo;
        // Digests are stored for users 1, 2 and 4 only. The others keep their demo value, so the
        // user without a digest stays that way.
        const QString sql = QStringLiteral("update Usuarios set Clave = ? where id_usuario = ?");
        demo.Exec(sql, {TQuelbCrypt::Md5(QStringLiteral("Admin.2026")), 1});
        demo.Exec(sql, {TQuelbCrypt::Md5(QStringLiteral("Produccion.2026")), 2});
        demo.Exec(sql, {TQuelbCrypt::Md5(QStringLiteral("Bloqueado.2026")), 4});

        UsuarioFD u(demo.Conexion());
        u.SetIDUsuario(3);  // someone loaded before: every outcome starts from an empty user
        // Login receives the digest of the typed password, never the password itself.
        QCOMPARE(int(u.Login(usuario, TQuelbCrypt::Md5(clave))), resultado);
        QCOMPARE(u.IDUsuario(), id);
        QCOMPARE(u.Nombre(), nombre);
        // Only a correct login sets access and the user name. Every failure, refused access
        // included, leaves id 0 and an empty name, even though user 3 was loaded before.
        const bool ok = resultado == lrCorrecto;
        QCOMPARE(u.Acceso(), ok);
        QCOMPARE(u.Usuario(), ok ? usuario : QString());
        QCOMPARE(u.Administrador(), ok && id == 1);
    }

    void theTableHoldsNoPassword()
    {
        DemoDB demo;
        UsuarioFD u(demo.Conexion());
        u.SetIDUsuario(2);
        const QString digest = TQuelbCrypt::Md5(QStringLiteral("Produccion.2026"));
        QVERIFY(digest != QStringLiteral("Produccion.2026"));
        // The stored value is exactly the digest passed in, and the call reports success.
        QVERIFY(u.CambiarClave(digest));
        const QString stored = demo.Valor(QStringLiteral("select Clave from Usuarios where id_usuario = 2")).toString();
        QCOMPARE(stored, digest);
        QVERIFY(!stored.contains(QStringLiteral("Produccion")));
    }

    void changedDigestIsTheOneLoginNeeds()
    {
        DemoDB demo;
        demo.Exec(QStringLiteral("update Usuarios set Clave = ? where id_usuario = 3"),
                  {TQuelbCrypt::Md5(QStringLiteral("Ventas.2026"))});
        UsuarioFD u(demo.Conexion());
        QCOMPARE(u.Login(QStringLiteral("jramirez"), TQuelbCrypt::Md5(QStringLiteral("Ventas.2026"))), lrCorrecto);
        const QString nuevo = TQuelbCrypt::Md5(QStringLiteral("Nueva clave 1"));
        QVERIFY(u.CambiarClave(nuevo));
        QCOMPARE(demo.Valor(QStringLiteral("select Clave from Usuarios where id_usuario = 3")).toString(), nuevo);
        // only user 3 changed
        QVERIFY(demo.Valor(QStringLiteral("select Clave from Usuarios where id_usuario = 2")).isNull());

        // The old digest no longer logs in once the stored value has changed.
        QCOMPARE(u.Login(QStringLiteral("jramirez"), TQuelbCrypt::Md5(QStringLiteral("Ventas.2026"))), lrNoExiste);
        // The plain password fails: Login compares its argument with the stored digest as given.
        QCOMPARE(u.Login(QStringLiteral("jramirez"), QStringLiteral("Nueva clave 1")), lrNoExiste);  // not the password
        QCOMPARE(u.Login(QStringLiteral("jramirez"), nuevo), lrCorrecto);
        QCOMPARE(u.IDUsuario(), 3);
    }

    void simplePermission_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QVariant>("valor");  // stored first; invalid: leave the demo value
        QTest::addColumn<bool>("esperado");
        QTest::newRow("bit set") << 3 << "Vendedor" << QVariant() << true;
        QTest::newRow("bit cleared") << 2 << "Vendedor" << QVariant() << false;
        // Column names are matched regardless of letter case.
        QTest::newRow("name in other letter case") << 3 << "vendedor" << QVariant() << true;
        // A typed null QVariant binds as SQL null, which counts as no permission.
        QTest::newRow("null") << 2 << "Vendedor" << QVariant(QMetaType(QMetaType::Int)) << false;
        // Any nonzero number in the column grants the permission, not only 1.
        QTest::newRow("nonzero number") << 2 << "Vendedor" << QVariant(2) << true;
        // Text in the column does not grant it.
        QTest::newRow("text") << 2 << "Vendedor" << QVariant(QStringLiteral("x")) << false;
        QTest::newRow("no row") << 999 << "Vendedor" << QVariant() << false;
        // An administrator gets the permission whatever the column holds, null included.
        QTest::newRow("administrator, bit cleared") << 1 << "Vendedor" << QVariant() << true;
        QTest::newRow("administrator, null") << 1 << "Vendedor" << QVariant(QMetaType(QMetaType::Int)) << true;
    }
    void simplePermission()
    {
        QFETCH(int, id);
        QFETCH(QString, columna);
        QFETCH(QVariant, valor);
        QFETCH(bool, esperado);
        DemoDB demo;
        if (valor.isValid())
            demo.Exec(QStringLiteral("update Usuarios set Vendedor = ? where id_usuario = ?"), {valor, id});
        UsuarioFD u(demo.Conexion());
        u.SetIDUsuario(id);
        QCOMPARE(u.Permiso(columna), esperado);
        // The user's own look-up and the permissions object give the same answer.
        QCOMPARE(u.Permisos()->Permiso(columna), esperado);
    }

    void categoryPermission_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("granted") << 2 << "Produccion"
                                 << "Editar proyectos" << true;
        QTest::newRow("row with the grant off") << 2 << "Produccion"
                                                << "Ver costos" << false;
        QTest::newRow("no row") << 2 << "Pedidos"
                                << "Autorizar pedidos" << false;
        QTest::newRow("another user's grant") << 3 << "Produccion"
                                              << "Editar proyectos" << false;
        QTest::newRow("option of another category") << 2 << "Plantillas"
                                                    << "Editar proyectos" << false;
        QTest::newRow("user without rows") << 5 << "Produccion"
                                           << "Editar proyectos" << false;
        // An administrator is granted any category and option, even one with no row.
        QTest::newRow("administrator without rows") << 1 << "Pedidos"
                                                    << "Cualquier cosa" << true;
    }
    void categoryPermission()
    {
        QFETCH(int, id);
        QFETCH(QString, categoria);
        QFETCH(QString, opcion);
        QFETCH(bool, esperado);
        DemoDB demo;
        UsuarioFD u(demo.Conexion());
        u.SetIDUsuario(id);
        QCOMPARE(u.Permiso(categoria, opcion), esperado);
    }

    void nullGrantIsNoGrant()
    {
        DemoDB demo;
        // Clears the grant of a single permission row.
        demo.Exec(QStringLiteral("update Usuarios_Permisos set Permiso = null where id_usuariopermiso = 1"));
        UsuarioFD u(demo.Conexion());
        u.SetIDUsuario(2);
        QVERIFY(!u.Permiso(QStringLiteral("Produccion"), QStringLiteral("Editar proyectos")));
        // Another option of the same category for the same user is still granted, so only that row
        // changed.
        QVERIFY(u.Permiso(QStringLiteral("Produccion"), QStringLiteral("Cerrar proyectos")));
    }

    // The column name is one identifier, whatever it holds: at most a missing-column error.
    void permissionNameNeverBecomesStatementText_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("no such column") << "NoExiste";
        QTest::newRow("closing bracket and a statement") << "Vendedor] from Usuarios; drop table Oficinas; --";
        QTest::newRow("doubled brackets") << "Vendedor]] from Usuarios; delete from Usuarios; --";
        QTest::newRow("double quote") << "Vendedor\" from Usuarios; delete from Usuarios; --";
        QTest::newRow("single quote") << "Vendedor' or 1=1; drop table Usuarios_Permisos; --";
        QTest::newRow("bracketed name") << "[Administrador]";
        QTest::newRow("expression") << "1 or 1=1";
        QTest::newRow("subquery") << "(select count(*) from Usuarios)";
        QTest::newRow("star") << "*";
        QTest::newRow("empty") << "";
    }
    void permissionNameNeverBecomesStatementText()
    {
        QFETCH(QString, nombre);
        DemoDB demo;
        UsuarioFD u(demo.Conexion());
        u.SetIDUsuario(2);
        try {
            // Either the look-up denies or it throws a missing-column error. Any other exception
            // fails the test.
            const bool permitido = u.Permiso(nombre);
            QVERIFY(!permitido);
        } catch (const db::EDatabaseError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("no such column"), Qt::CaseInsensitive),
                     qPrintable(e.Message()));
        }
        // These counts show that no row or table was deleted or dropped: 5 users, 3 offices and 8
        // permission rows.
        QCOMPARE(demo.Contar(QStringLiteral("Usuarios")), 5);
        QCOMPARE(demo.Contar(QStringLiteral("Oficinas")), 3);
        QCOMPARE(demo.Contar(QStringLiteral("Usuarios_Permisos")), 8);
        // and the object still works
        u.SetIDUsuario(3);
        QVERIFY(u.Permiso(QStringLiteral("Vendedor")));
    }

    void missingColumnRaises()
    {
        DemoDB demo;
        UsuarioFD u(demo.Conexion());
        u.SetIDUsuario(1);  // an administrator too: the column must exist
        // The administrator shortcut does not skip the column check; a missing column still
        // throws.
        QVERIFY_THROWS_EXCEPTION(db::EDatabaseError, u.Permiso(QStringLiteral("Borrar_Todo")));
    }

    void databaseErrorsReachTheCallerWithoutTheDigest()
    {
        DemoDB demo;
        UsuarioFD u(demo.Conexion());
        u.SetIDUsuario(2);
        // Renaming the Clave column makes both login and the password change fail inside the
        // database.
        demo.Conexion()->ExecSQL(QStringLiteral("alter table Usuarios rename column Clave to Clave2"));
        const QString digest = TQuelbCrypt::Md5(QStringLiteral("Produccion.2026"));
        for (int paso = 0; paso < 2; ++paso) {
            try {
                if (paso == 0)
                    u.Login(QStringLiteral("lmendez"), digest);
                else
                    u.CambiarClave(digest);
                // Reached only if the call did not throw.
                QFAIL("no error");
            } catch (const db::EDatabaseError& e) {
                // The failure text prints the class name, not the message, so the digest never
                // appears in the test log.
                QVERIFY2(!e.Message().contains(digest), qPrintable(e.ClassName()));
                QVERIFY(!e.Message().isEmpty());
            }
        }
        demo.Conexion()->ExecSQL(QStringLiteral("drop table Usuarios_Permisos"));
        // Even after a fresh load, a category look-up with the permissions table gone throws
        // instead of denying.
        u.SetIDUsuario(2);
        QVERIFY_THROWS_EXCEPTION(db::EDatabaseError,
                                 u.Permiso(QStringLiteral("Produccion"), QStringLiteral("Editar proyectos")));
    }
};

// Runs without a GUI application, since these tests show no widgets.
QTEST_GUILESS_MAIN(TestUsuarios)
#include "tst_usuarios.moc"
