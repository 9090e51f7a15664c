// The suite's user: office, mail and flags loaded with the user, and the two flags it writes back.
#include "core/uXEL.h"
#include "foundation/Quelb.Crypt.h"
#include "platform/db/Errors.h"
#include "support/UsuariosDemo.h"

#include <QTest>

using usuariosdemo::DemoDB;

// Each test builds its own DemoDB, so schema and row changes never carry over into the next test.
class TestXELUsuario : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a user id and the expected Nombre, Oficina and Mail, plus the four flags as
    // digits. Users with id 0 or with no matching row load empty strings and all flags off.
    void loadsOfficeMailAndFlags_data()
    {
        QTest::addColumn<int>("id");
        // Nombre, Oficina, Mail, and the flags Vendedor, MostrarNotificaciones, VerTodosMensajes,
        // EditarPedidoAutorizado as digits
        QTest::addColumn<QStringList>("leido");
        QTest::newRow("administrator") << 1
                                       << QStringList{"Administrador del sistema", "Matriz León",
                                                      "sistemas@carroceriasbajio.com.mx", "0111"};
        QTest::newRow("salesman") << 3
                                  << QStringList{"Jorge Ramírez Soto", "Sucursal Querétaro",
                                                 "jramirez@carroceriasbajio.com.mx", "1001"};
        QTest::newRow("office without a row")
            << 5 << QStringList{"Claudia Núñez Vega", "", "cnunez@carroceriasbajio.com.mx", "0110"};
        QTest::newRow("id 0") << 0 << QStringList{"", "", "", "0000"};
        QTest::newRow("no such user") << 999 << QStringList{"", "", "", "0000"};
    }
    void loadsOfficeMailAndFlags()
    {
        QFETCH(int, id);
        QFETCH(QStringList, leido);
        DemoDB demo;
        TXELUsuario u(demo.Conexion());
        u.SetIDUsuario(id);
        // QString::number turns each bool into "1" or "0". Vendedor and EditarPedidoAutorizado on
        // with the other two off gives "1001".
        const QString flags = QString::number(u.Vendedor()) + QString::number(u.MostrarNotificaciones()) +
                              QString::number(u.VerTodosMensajes()) + QString::number(u.EditarPedidoAutorizado());
        QCOMPARE((QStringList{u.Nombre(), u.Oficina(), u.Mail(), flags}), leido);
    }

    // A user whose id_oficina is null is matched to office row 0 once such a row exists. User id 0
    // gets the same office but an empty mail.
    void officeIdZeroFindsAnOfficeRowZero()
    {
        DemoDB demo;
        demo.Exec(QStringLiteral("insert into Oficinas (id_oficina, Oficina) values (0, 'Sin oficina')"));
        demo.Exec(QStringLiteral("update Usuarios set id_oficina = null where id_usuario = 2"));
        TXELUsuario u(demo.Conexion());
        u.SetIDUsuario(2);
        QCOMPARE(u.Oficina(), QStringLiteral("Sin oficina"));
        u.SetIDUsuario(0);
        QCOMPARE(u.Oficina(), QStringLiteral("Sin oficina"));
        QVERIFY(u.Mail().isEmpty());
    }

    // Loading a missing user clears every field and flag, instead of keeping user 3's values.
    void reloadingOverwritesEverything()
    {
        DemoDB demo;
        TXELUsuario u(demo.Conexion());
        u.SetIDUsuario(3);
        QVERIFY(u.Vendedor());
        QVERIFY(!u.Oficina().isEmpty());
        u.SetIDUsuario(999);
        QVERIFY(u.Nombre().isEmpty());
        QVERIFY(u.Mail().isEmpty());
        QVERIFY(u.Oficina().isEmpty());
        QVERIFY(!u.Vendedor());
        QVERIFY(!u.EditarPedidoAutorizado());
    }

    // Login looks the user up by name and digest and replaces the loaded user 1 entirely. This
    // covers the office, the flags, access and the per-module permissions.
    void loginLoadsTheWholeUser()
    {
        usuariosdemo::ClaveDePrueba clave;
        DemoDB demo;
        const QString digest = TQuelbCrypt::Md5(QStringLiteral("Ventas.2026"));
        demo.Exec(QStringLiteral("update Usuarios set Clave = ? where id_usuario = 3"), {digest});
        TXELUsuario u(demo.Conexion());
        u.SetIDUsuario(1);
        QCOMPARE(u.Login(QStringLiteral("jramirez"), digest), lrCorrecto);
        QCOMPARE(u.IDUsuario(), 3);
        QCOMPARE(u.Oficina(), QStringLiteral("Sucursal Querétaro"));
        QVERIFY(u.Vendedor());
        QVERIFY(u.Acceso());
        QVERIFY(u.Permiso(QStringLiteral("Pedidos"), QStringLiteral("Autorizar pedidos")));
        QVERIFY(!u.Permiso(QStringLiteral("Produccion"), QStringLiteral("Editar proyectos")));
    }

    void flagsAreWrittenToTheRow_data()
    {
        QTest::addColumn<QString>("columna");
        QTest::newRow("notifications") << "MostrarNotificaciones";
        QTest::newRow("authorised orders") << "Editar_Pedidos_Autorizados";
    }
    // Each setter writes its column for the loaded user right away. Reloading user 4 reads the
    // flag back as set.
    void flagsAreWrittenToTheRow()
    {
        QFETCH(QString, columna);
        DemoDB demo;
        TXELUsuario u(demo.Conexion());
        u.SetIDUsuario(4);  // both flags off in the demo data
        auto set = [&](bool v) {
            if (columna == QLatin1String("MostrarNotificaciones"))
                u.SetMostrarNotificaciones(v);
            else
                u.SetEditarPedidoAutorizado(v);
        };
        auto get = [&] {
            return columna == QLatin1String("MostrarNotificaciones") ? u.MostrarNotificaciones()
                                                                     : u.EditarPedidoAutorizado();
        };
        // The column name is spliced in with arg, because a placeholder can bind only values, not
        // identifiers.
        const QString sql = QStringLiteral("select %1 from Usuarios where id_usuario = ?").arg(columna);
        set(true);
        QVERIFY(get());
        QCOMPARE(demo.Valor(sql, {4}).toInt(), 1);
        u.SetIDUsuario(4);
        QVERIFY(get());
        set(false);
        QVERIFY(!get());
        QCOMPARE(demo.Valor(sql, {4}).toInt(), 0);
        // no other row touched
        QCOMPARE(demo.Valor(sql, {1}).toInt(), 1);
    }

    // The renamed column makes the write fail. The setter throws EDatabaseError, and the flag in
    // memory stays off, so memory changes only after the write succeeds.
    void failedUpdateKeepsTheFlag()
    {
        DemoDB demo;
        TXELUsuario u(demo.Conexion());
        u.SetIDUsuario(4);
        demo.Conexion()->ExecSQL(QStringLiteral("alter table Usuarios rename column MostrarNotificaciones to Otra"));
        QVERIFY_THROWS_EXCEPTION(db::EDatabaseError, u.SetMostrarNotificaciones(true));
        QVERIFY(!u.MostrarNotificaciones());
    }

    // The name is read before office, mail and flags: when their statement fails, the name is the new
    // user's while the rest stays the old one's.
    void failureAfterTheNameKeepsTheRest()
    {
        DemoDB demo;
        TXELUsuario u(demo.Conexion());
        u.SetIDUsuario(3);
        // Dropping this column breaks only the second statement of the load. Nombre and
        // Administrador already reflect user 1, while the mail and the office are still user 3's.
        demo.Conexion()->ExecSQL(QStringLiteral("alter table Usuarios drop column Ver_TodosMensajes"));
        QVERIFY_THROWS_EXCEPTION(db::EDatabaseError, u.SetIDUsuario(1));
        QCOMPARE(u.Nombre(), QStringLiteral("Administrador del sistema"));
        QVERIFY(u.Administrador());
        QCOMPARE(u.Mail(), QStringLiteral("jramirez@carroceriasbajio.com.mx"));
        QCOMPARE(u.Oficina(), QStringLiteral("Sucursal Querétaro"));
    }

    // The user is parented to dueno. Deleting the owner frees the user, and the QPointer then
    // reads null.
    void ownerFreesTheUser()
    {
        DemoDB demo;
        auto* dueno = new QObject;
        QPointer<TXELUsuario> u = new TXELUsuario(demo.Conexion(), dueno);
        u->SetIDUsuario(2);
        delete dueno;
        QVERIFY(u.isNull());
    }
};

QTEST_GUILESS_MAIN(TestXELUsuario)
#include "tst_xelusuario.moc"
