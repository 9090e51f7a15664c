// New projects from an order or a template: the copy routines on the demo database (the exported functions
// around them are tst_nuevoproyecto_exportadas).
#include "foundation/Quelb.Mensajes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/MessageBox.h"
#include "production/uNuevoProyecto.h"
#include "support/DemoVRX03.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include "support/ModuleEnvironment.h"

#include <QtTest>

using demovrx03::Conteo;
using demovrx03::Demo;

namespace {

// Tests NuevoProyectoDesdePedidoCopia and NuevoProyectoDesdePlantillaCopia, which copy an order or
// a template into a new project on the demo data module and return its id. Checks go through
// Conteo (projects, elements, lines, sub-items), the folio counter, each header column and each
// stored row. Failures injected with triggers or an out-of-range quantity must throw
// rtl::Exception and leave the counts, the folio and the transaction state as they were.
// SetBloqueCopia shrinks the copy block so multi-block copies are exercised. init hands AbrirDemo
// the fixed clock FAhora, so the stored Fecha can be compared exactly. This constant is the folio
// counter before any creation: the first project takes 1006, after which Folio() reads "1006".
const QString kFolioInicial = QStringLiteral("1005");

}  // namespace

class TestNuevoProyecto : public demovrx03::DemoTestCase {
    Q_OBJECT

    QDateTime FAhora = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15, 250));

    // Every row of the project carries the header's GUID; returns it.
    QString UIDUnico(qint64 id) const
    {
        // Collects the UID of the header, every element, every line and every sub-item of the
        // project into one list.
        const auto uids =
            demo->Filas(QStringLiteral("select UID from Produccion where id_produccion = ? union all "
                                       "select UID from Produccion_Elementos where id_produccion = ? union all "
                                       "select UID from Produccion_Partidas where id_produccion = ? union all "
                                       "select s.UID from Produccion_Subpartidas s join Produccion_Partidas p "
                                       "on p.id_produccionPartida = s.id_produccionPartida where p.id_produccion = ?"),
                        {id, id, id, id});
        // Takes the first row's UID. With no rows, value(0) yields an invalid variant, so the
        // result is an empty string.
        const QString uid = uids.value(0).value(0).toString();
        for (const auto& u : uids)
            if (u.value(0).toString() != uid) return QStringLiteral("differing UIDs: ") + u.value(0).toString();
        return uid;
    }

    // Every column of the copy's elements, lines and sub-items as stored (quote() shows the storage class:
    // 12.5 and '12.5' differ), in write order; a row's parent is its position among the copy's rows.
    QStringList Almacenado(qint64 id) const
    {
        // Each row is one text line tagged E, P or S. For example, "P 2 1 101 text 2 4850 12125
        // NULL ..." is a line under the second copied element that belongs to the project, has
        // product 101 and a text UID, and has a NULL Observaciones.
        QStringList filas;
        const QString sql = QStringLiteral(
            "select 'E ' || quote(id_producto) || ' ' || quote(Descripcion) || ' ' || typeof(UID) "
            "from Produccion_Elementos where id_produccion = ? order by id_produccionelemento");
        // A line's first number counts the copy's elements whose id is at most the line's element
        // id, which gives that element's 1-based position. quote(id_produccion = ?) prints 1 when
        // the row is the project's own.
        const QString partidas = QStringLiteral(
            "select 'P ' || coalesce((select count(*) from Produccion_Elementos x where x.id_produccion = ? and "
            "x.id_produccionelemento <= p.id_produccionelemento), 'null') || ' ' || quote(id_produccion = ?) || "
            "' ' || quote(id_producto) || ' ' || typeof(UID) || ' ' || quote(Cantidad) || ' ' || "
            "quote(Precio_Unitario) || ' ' || quote(Importe) || ' ' || quote(Observaciones) || ' ' || "
            "quote(Descripcion) from Produccion_Partidas p where id_produccion = ? order by id_produccionPartida");
        // A sub-item's number is the 1-based position of its parent line among the copy's lines,
        // counted the same way.
        const QString subpartidas = QStringLiteral(
            "select 'S ' || (select count(*) from Produccion_Partidas x where x.id_produccion = ? and "
            "x.id_produccionPartida <= s.id_produccionPartida) || ' ' || typeof(s.UID) || ' ' || "
            "quote(s.Descripcion) from Produccion_Subpartidas s join Produccion_Partidas p on "
            "p.id_produccionPartida = s.id_produccionPartida where p.id_produccion = ? "
            "order by s.id_ProduccionSubpartida");
        for (const QString& q : {sql, partidas, subpartidas})
            for (const auto& f : demo->Filas(q, QVariantList(q.count(u'?'), id))) filas << f.value(0).toString();
        return filas;
    }

private slots:
    void init() { AbrirDemo({.Ahora = &FAhora}); }
    void cleanup() { CerrarDemo(); }

    // ---- from an order -------------------------------------------------------------------------------------

    void fromAnOrder_data()
    {
        QTest::addColumn<int>("pedido");
        QTest::addColumn<int>("elementos");
        QTest::addColumn<int>("partidas");
        QTest::addColumn<int>("subpartidas");
        // 1201: its resale line and that line's sub-item stay behind
        QTest::newRow("1201 two elements, one resale line") << 1 << 2 << 4 << 4;
        QTest::newRow("1202") << 2 << 1 << 1 << 1;
        QTest::newRow("1203") << 3 << 1 << 1 << 2;
        // The element is copied but none of its lines, because all of them are resale lines.
        QTest::newRow("1205 only resale lines") << 5 << 1 << 0 << 0;
        // An order with no elements still yields a header: the Conteo is {1, 0, 0, 0}.
        QTest::newRow("1206 no elements") << 6 << 0 << 0 << 0;
    }
    void fromAnOrder()
    {
        QFETCH(int, pedido);
        QFETCH(int, elementos);
        QFETCH(int, partidas);
        QFETCH(int, subpartidas);
        const Conteo antes = demo->ContarProyectos();
        // The copy runs directly on the data module and returns the new project's id.
        const qint64 id = NuevoProyectoDesdePedidoCopia(*demo->dm, pedido);
        QVERIFY(id > 0);
        QCOMPARE(demo->ContarProyecto(id), (Conteo{1, elementos, partidas, subpartidas}));
        // The totals rise by exactly the new project's rows, so no other project gained or lost
        // any.
        QCOMPARE(demo->ContarProyectos(), (Conteo{antes.Proyectos + 1, antes.Elementos + elementos,
                                                  antes.Partidas + partidas, antes.Subpartidas + subpartidas}));
        // One creation moves the folio counter from 1005 to 1006.
        QCOMPARE(demo->Folio(), QStringLiteral("1006"));

        // Comparisons inside the SQL come back as 1 or 0. ?1 and ?2 are bound in list order to the
        // order id and the project id.
        const auto h = demo->Filas(
            QStringLiteral(
                "select p.id_pedido, p.id_plantilla, p.id_cliente = o.id_cliente, p.id_usuario, p.Status, p.Fecha, "
                "p.Fecha_Produccion, datetime(p.Fecha_Promesa) = datetime(o.Fecha_Entrega), p.Fecha_Cierre, p.Folio, "
                "p.Descripcion, "
                "p.Avance, p.Costo, p.Total, o.Total, p.Notas is o.Observaciones, p.UID, o.UID "
                "from Produccion p join Pedidos o on o.id_pedido = ?1 where p.id_produccion = ?2"),
            {pedido, id});
        QCOMPARE(h.size(), 1);
        const QVariantList& r = h.first();
        QCOMPARE(r[0].toInt(), pedido);
        QCOMPARE(r[1].toInt(), 0);
        QCOMPARE(r[2].toInt(), 1);
        QCOMPARE(r[3].toInt(), 2);
        QCOMPARE(r[4].toInt(), 0);
        // Fecha is the injected clock, milliseconds included, not the real time.
        QCOMPARE(r[5].toDateTime(), FAhora);
        QVERIFY(r[6].isNull());
        // The promise date must match the order's delivery date. Both go through datetime(), so
        // differing stored text formats still match.
        QCOMPARE(r[7].toInt(), 1);
        QVERIFY(r[8].isNull());
        QCOMPARE(r[9].toLongLong(), 1006);
        QCOMPARE(r[10].toString(), QStringLiteral("Proyecto desde pedido %1").arg(1200 + pedido));
        QCOMPARE(r[11].toInt(), 0);
        QCOMPARE(rtl::Currency::FromVariant(r[12]), rtl::Currency(0));
        QCOMPARE(rtl::Currency::FromVariant(r[13]), rtl::Currency::FromVariant(r[14]));
        // `is` is a null-safe comparison, so null notes with null observations also count as
        // equal.
        QCOMPARE(r[15].toInt(), 1);
        const QString uid = r[16].toString();
        // 38 characters is a 36-character GUID inside braces, written in upper case.
        QCOMPARE(uid.size(), 38);
        QVERIFY(uid.startsWith(u'{') && uid.endsWith(u'}') && uid == uid.toUpper());
        // The project gets a fresh UID rather than the order's.
        QVERIFY(uid != r[17].toString());
        QCOMPARE(UIDUnico(id), uid);
    }

    // The copied rows of 1201 and 1202 as stored, element by element in source order.
    void orderRowsAreCopiedValueByValue()
    {
        const qint64 id = NuevoProyectoDesdePedidoCopia(*demo->dm, 1);
        const auto elementos = demo->Filas(
            QStringLiteral("select id_produccionelemento, id_producto, Descripcion from Produccion_Elementos "
                           "where id_produccion = ? order by id_produccionelemento"),
            {id});
        QCOMPARE(elementos.size(), 2);
        // The elements are copied in source order; the first carries product 2.
        QCOMPARE(elementos[0][1].toInt(), 2);
        QCOMPARE(elementos[0][2].toString(), QStringLiteral("Caja refrigerada de 48 pies"));
        QCOMPARE(elementos[1][1].toInt(), 1);

        const auto partidas = demo->Filas(
            QStringLiteral(
                "select id_produccionelemento, id_producto, Cantidad, Precio_Unitario, Importe, Observaciones, "
                "Descripcion, id_produccionPartida from Produccion_Partidas where id_produccion = ? "
                "order by id_produccionPartida"),
            {id});
        QCOMPARE(partidas.size(), 4);
        // The ids of the copy's own elements. The lines must point to these, not to the order's
        // elements.
        const qint64 e1 = elementos[0][0].toLongLong(), e2 = elementos[1][0].toLongLong();
        struct Esperada {
            qint64 Elemento;
            int Producto, Cantidad;
            double Precio, Importe;
            const char* Observaciones;
            const char* Descripcion;
        };
        // Quantities are stored as whole numbers rounded half to even, while Importe keeps the
        // source amount. For example, 2.5 × 4850 = 12125 remains even though the quantity becomes
        // 2.
        const Esperada esperadas[] = {
            {e1, 201, 2, 38900, 77800, "Con rines de aluminio", "Eje de 13 toneladas con frenos de aire"},
            {e1, 203, 1, 265000, 265000, "Montado en el frente", "Equipo de refrigeración Thermo King T-680"},
            {e2, 101, 2, 4850, 12125, nullptr, "Lámina de acero inoxidable calibre 14"},                 // 2.5000 -> 2
            {e2, 105, 4, 18500, 64750, "Tratamiento contra humedad", "Piso de madera de pino tratado"},  // 3.5000 -> 4
        };
        for (int i = 0; i < 4; ++i) {
            const QVariantList& p = partidas[i];
            const Esperada& e = esperadas[i];
            QCOMPARE(p[0].toLongLong(), e.Elemento);
            QCOMPARE(p[1].toInt(), e.Producto);
            QCOMPARE(p[2].toInt(), e.Cantidad);
            QCOMPARE(rtl::Currency::FromVariant(p[3]), rtl::Currency::FromDouble(e.Precio));
            QCOMPARE(rtl::Currency::FromVariant(p[4]), rtl::Currency::FromDouble(e.Importe));
            if (e.Observaciones)
                QCOMPARE(p[5].toString(), QString::fromUtf8(e.Observaciones));
            else
                QVERIFY(p[5].isNull());
            QCOMPARE(p[6].toString(), QString::fromUtf8(e.Descripcion));
        }
        const auto subs = demo->Filas(
            QStringLiteral(
                "select s.id_produccionPartida, s.Descripcion from Produccion_Subpartidas s join Produccion_Partidas p "
                "on p.id_produccionPartida = s.id_produccionPartida where p.id_produccion = ? "
                "order by s.id_ProduccionSubpartida"),
            {id});
        // Each pair's first value is the index in partidas of the sub-item's parent line.
        const QList<QPair<int, QString>> esperadasSubs = {{0, QStringLiteral("Frenos ABS con válvula relevadora")},
                                                          {0, QStringLiteral("Rines de aluminio pulido")},
                                                          {1, QStringLiteral("Control digital de temperatura")},
                                                          {3, QStringLiteral("Tratamiento contra humedad")}};
        QCOMPARE(subs.size(), esperadasSubs.size());
        for (int i = 0; i < subs.size(); ++i) {
            // Compares the sub-item's parent id with the id of the copied line at that index, so
            // each sub-item hangs under the right copy.
            QCOMPARE(subs[i][0].toLongLong(), partidas[esperadasSubs[i].first][7].toLongLong());
            QCOMPARE(subs[i][1].toString(), esperadasSubs[i].second);
        }

        // 2.7500 of order 1202 -> 3, and a second project takes the next folio
        const qint64 id2 = NuevoProyectoDesdePedidoCopia(*demo->dm, 2);
        QCOMPARE(demo->Valor(QStringLiteral("select Cantidad from Produccion_Partidas where id_produccion = ?"), {id2})
                     .toInt(),
                 3);
        QCOMPARE(demo->Valor(QStringLiteral("select Folio from Produccion where id_produccion = ?"), {id2}).toInt(),
                 1007);
        // Each creation draws its own UID.
        QVERIFY(UIDUnico(id2) != UIDUnico(id));
    }

    void quantitiesRoundHalfToEven_data()
    {
        QTest::addColumn<QString>("cantidad");
        QTest::addColumn<int>("unidades");
        QTest::newRow("2.5") << "2.5" << 2;
        QTest::newRow("3.5") << "3.5" << 4;
        QTest::newRow("2.75") << "2.75" << 3;
        // 0.5 is a tie and goes to the even neighbour, 0.
        QTest::newRow("0.5") << "0.5" << 0;
        QTest::newRow("1.4999") << "1.4999" << 1;
        // Negative ties also go to even: -2.5 becomes -2, not -3.
        QTest::newRow("-2.5") << "-2.5" << -2;
    }
    void quantitiesRoundHalfToEven()
    {
        QFETCH(QString, cantidad);
        QFETCH(int, unidades);
        // The value is spliced in unquoted, so it is stored as a number. Order 1203's single
        // copied line then shows the rounding.
        demo->Exec(QStringLiteral("update Pedidos_Detalle set Cantidad = %1 where id_pedidodetalle = 8").arg(cantidad));
        const qint64 id = NuevoProyectoDesdePedidoCopia(*demo->dm, 3);
        QCOMPARE(demo->Valor(QStringLiteral("select Cantidad from Produccion_Partidas where id_produccion = ?"), {id})
                     .toInt(),
                 unidades);
    }

    void aMissingOrderOrTemplateWritesNothing()
    {
        const Conteo antes = demo->ContarProyectos();
        // Copying an order that does not exist throws and writes nothing.
        QVERIFY_THROWS_EXCEPTION(rtl::Exception, NuevoProyectoDesdePedidoCopia(*demo->dm, 999));
        QVERIFY_THROWS_EXCEPTION(rtl::Exception, NuevoProyectoDesdePlantillaCopia(*demo->dm, 999));
        // Template id 0 also throws rather than creating an empty project.
        QVERIFY_THROWS_EXCEPTION(rtl::Exception, NuevoProyectoDesdePlantillaCopia(*demo->dm, 0));
        QCOMPARE(demo->ContarProyectos(), antes);
        QCOMPARE(demo->Folio(), kFolioInicial);
        // The template table keeps its three rows.
        QCOMPARE(demo->Contar(QStringLiteral("Plantillas")), 3);
    }

    // ---- all or nothing --------------------------------------------------------------------------------------

    void aFailureMidwayLeavesNoProjectAndNoFolio_data()
    {
        QTest::addColumn<QString>("preparacion");
        QTest::addColumn<bool>("plantilla");
        // %1 is the table, %2 an optional WHEN clause, and %3 the raise action: abort fails the
        // statement, while rollback also ends the transaction.
        const QString trigger = QStringLiteral(
            "create trigger t_falla before insert on %1 %2 begin select raise(%3, "
            "'rechazado por la prueba'); end");
        // Refused at the header, before any other row is written.
        QTest::newRow("header refused") << trigger.arg(QStringLiteral("Produccion"), QString(), QStringLiteral("abort"))
                                        << false;
        QTest::newRow("element refused") << trigger.arg(QStringLiteral("Produccion_Elementos"), QString(),
                                                        QStringLiteral("abort"))
                                         << false;
        // A quantity of 3000000000 exceeds 2147483647; the copy of this line must fail and undo
        // what was already written.
        QTest::newRow("line quantity beyond a line's range")
            << QStringLiteral("update Pedidos_Detalle set Cantidad = 3000000000 where id_pedidodetalle = 8") << false;
        // The refusal comes at the last sub-item, after the header, element, line and earlier
        // sub-items are written, so all of them must be undone.
        QTest::newRow("last sub-item refused")
            << trigger.arg(QStringLiteral("Produccion_Subpartidas"),
                           QStringLiteral("when new.Descripcion = 'Primer anticorrosivo'"), QStringLiteral("abort"))
            << false;
        // raise(rollback) ends the transaction inside the database itself, so the copy must cope
        // with a transaction that is already gone.
        QTest::newRow("the database rolls back itself")
            << trigger.arg(QStringLiteral("Produccion_Subpartidas"),
                           QStringLiteral("when new.Descripcion = 'Primer anticorrosivo'"), QStringLiteral("rollback"))
            << false;
        // The same late refusal, this time on the template path.
        QTest::newRow("template sub-item refused")
            << trigger.arg(QStringLiteral("Produccion_Subpartidas"),
                           QStringLiteral("when new.Descripcion = 'Alineación de ejes'"), QStringLiteral("abort"))
            << true;
    }
    void aFailureMidwayLeavesNoProjectAndNoFolio()
    {
        QFETCH(QString, preparacion);
        QFETCH(bool, plantilla);
        demo->Exec(preparacion);
        const Conteo antes = demo->ContarProyectos();
        // Either copy reports the failure as rtl::Exception.
        QVERIFY_THROWS_EXCEPTION(rtl::Exception, plantilla ? NuevoProyectoDesdePlantillaCopia(*demo->dm, 1)
                                                           : NuevoProyectoDesdePedidoCopia(*demo->dm, 3));
        QCOMPARE(demo->ContarProyectos(), antes);
        QCOMPARE(demo->Folio(), kFolioInicial);
        // No transaction is left open, whichever way the failure ended it.
        QVERIFY(!demo->dm->fdcMain.InTransaction());

        // The data module goes on working: once the obstacle is gone the next creation takes the folio that
        // the failed one did not consume.
        demo->Exec(QStringLiteral("drop trigger if exists t_falla"));
        // Undoes the out-of-range quantity. For the other rows it sets the value the later Conteo
        // expects.
        demo->Exec(QStringLiteral("update Pedidos_Detalle set Cantidad = 2 where id_pedidodetalle = 8"));
        const qint64 id =
            plantilla ? NuevoProyectoDesdePlantillaCopia(*demo->dm, 1) : NuevoProyectoDesdePedidoCopia(*demo->dm, 3);
        // The retry takes 1006, the same folio the failed attempt would have taken.
        QCOMPARE(demo->Valor(QStringLiteral("select Folio from Produccion where id_produccion = ?"), {id}).toInt(),
                 1006);
        // Template 1 yields {1, 2, 4, 3} and order 1203 yields {1, 1, 1, 2}.
        QCOMPARE(demo->ContarProyecto(id), plantilla ? (Conteo{1, 2, 4, 3}) : (Conteo{1, 1, 1, 2}));
    }

    // ---- from a template ------------------------------------------------------------------------------------

    void fromATemplate_data()
    {
        QTest::addColumn<int>("plantilla");
        QTest::addColumn<int>("elementos");
        QTest::addColumn<int>("partidas");
        QTest::addColumn<int>("subpartidas");
        QTest::newRow("1 two elements") << 1 << 2 << 4 << 3;
        QTest::newRow("2") << 2 << 1 << 2 << 1;
        QTest::newRow("3 no elements") << 3 << 0 << 0 << 0;
    }
    void fromATemplate()
    {
        QFETCH(int, plantilla);
        QFETCH(int, elementos);
        QFETCH(int, partidas);
        QFETCH(int, subpartidas);
        const auto fuente = demo->Filas(QStringLiteral("select * from Plantillas where id_plantilla = ?"), {plantilla});
        const qint64 id = NuevoProyectoDesdePlantillaCopia(*demo->dm, plantilla);
        QCOMPARE(demo->ContarProyecto(id), (Conteo{1, elementos, partidas, subpartidas}));
        QCOMPARE(demo->Folio(), QStringLiteral("1006"));
        // the template's header stays as stored
        QCOMPARE(demo->Filas(QStringLiteral("select * from Plantillas where id_plantilla = ?"), {plantilla}), fuente);

        const auto h = demo->Filas(
            QStringLiteral(
                "select p.id_pedido, p.id_plantilla, p.id_cliente, p.id_usuario, p.Status, p.Fecha, "
                "p.Fecha_Produccion, "
                "p.Fecha_Promesa, p.Fecha_Cierre, p.Folio, p.Descripcion, p.Avance, p.Costo, p.Total, t.Total, "
                "p.Notas is t.Notas, p.UID, t.UID from Produccion p join Plantillas t on t.id_plantilla = ?1 "
                "where p.id_produccion = ?2"),
            {plantilla, id});
        QCOMPARE(h.size(), 1);
        const QVariantList& r = h.first();
        // id_pedido, id_plantilla, id_cliente, Status and Avance are all 0 for a template copy;
        // even the template's id is not recorded.
        for (int i : {0, 1, 2, 4, 11}) QCOMPARE(r[i].toInt(), 0);
        QCOMPARE(r[3].toInt(), 2);
        QCOMPARE(r[5].toDateTime(), FAhora);
        // The production, promise and close dates all stay null.
        for (int i : {6, 7, 8}) QVERIFY(r[i].isNull());
        QCOMPARE(r[9].toLongLong(), 1006);
        // The description is built from the fourth column of the template's row.
        QCOMPARE(r[10].toString(), QStringLiteral("Proyecto desde plantilla ") + fuente[0][3].toString());
        QCOMPARE(rtl::Currency::FromVariant(r[12]), rtl::Currency(0));
        QCOMPARE(rtl::Currency::FromVariant(r[13]), rtl::Currency::FromVariant(r[14]));
        QCOMPARE(r[15].toInt(), 1);
        // The project's UID differs from the template's.
        QVERIFY(r[16].toString() != r[17].toString());
        QCOMPARE(UIDUnico(id), r[16].toString());
    }

    void templateRowsAreCopiedValueByValue()
    {
        const qint64 id = NuevoProyectoDesdePlantillaCopia(*demo->dm, 1);
        // Each copied line against its source, matched by element and position.
        const auto pares = demo->Filas(
            QStringLiteral(
                "select n.id_producto = o.id_producto, n.Cantidad = o.Cantidad, n.Precio_Unitario = o.Precio_Unitario, "
                "n.Importe = o.Importe, n.Observaciones = o.Observaciones, n.Descripcion is null, "
                "ne.Descripcion = oe.Descripcion, ne.id_producto = oe.id_producto "
                "from Produccion_Partidas n join Produccion_Elementos ne on ne.id_produccionelemento = "
                "n.id_produccionelemento "
                "join Plantillas_Partidas o on o.id_plantilla = 1 "
                "join Plantillas_Elementos oe on oe.id_plantillaelemento = o.id_plantillaelemento "
                "where n.id_produccion = ? "
                "and (select count(*) from Produccion_Partidas x where x.id_produccion = ? "
                "     and x.id_produccionPartida <= n.id_produccionPartida) = "
                "    (select count(*) from Plantillas_Partidas y where y.id_plantilla = 1 "
                "     and y.id_plantillaProducto <= o.id_plantillaProducto)"),
            {id, id});
        // Four pairs, one per position, each with every check equal to 1.
        QCOMPARE(pares.size(), 4);
        for (const auto& p : pares)
            for (const QVariant& v : p) QCOMPARE(v.toInt(), 1);
        const auto subs = demo->Filas(
            QStringLiteral(
                "select p.Observaciones, s.Descripcion from Produccion_Subpartidas s join Produccion_Partidas p "
                "on p.id_produccionPartida = s.id_produccionPartida where p.id_produccion = ? "
                "order by s.id_ProduccionSubpartida"),
            {id});
        // Each sub-item comes with its parent line's Observaciones, which shows the line it was
        // copied under.
        QCOMPARE(subs.size(), 3);
        QCOMPARE(subs[0][0].toString(), QStringLiteral("PTR para bastidor"));
        QCOMPARE(subs[0][1].toString(), QStringLiteral("Corte y doblez de PTR"));
        QCOMPARE(subs[1][1].toString(), QStringLiteral("Soldadura de travesaños"));
        QCOMPARE(subs[2][0].toString(), QStringLiteral("Ejes con frenos de aire"));
        QCOMPARE(subs[2][1].toString(), QStringLiteral("Alineación de ejes"));
    }

    // The rows a copy stores, column by column and with their storage class, for an order and a template.
    void storedRowsColumnByColumn_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::addColumn<int>("origen");
        QTest::addColumn<QStringList>("filas");
        // One expected string per stored row, in write order.
        QTest::newRow("order 1201")
            << false << 1
            << QStringList{
                   "E 2 'Caja refrigerada de 48 pies' text",
                   "E 1 'Caja seca de 53 pies' text",
                   "P 1 1 201 text 2 38900 77800 'Con rines de aluminio' 'Eje de 13 toneladas con frenos de aire'",
                   "P 1 1 203 text 1 265000 265000 'Montado en el frente' 'Equipo de refrigeración Thermo King T-680'",
                   "P 2 1 101 text 2 4850 12125 NULL 'Lámina de acero inoxidable calibre 14'",
                   "P 2 1 105 text 4 18500 64750 'Tratamiento contra humedad' 'Piso de madera de pino tratado'",
                   "S 1 text 'Frenos ABS con válvula relevadora'",
                   "S 1 text 'Rines de aluminio pulido'",
                   "S 2 text 'Control digital de temperatura'",
                   "S 4 text 'Tratamiento contra humedad'"};
        QTest::newRow("order 1202") << false << 2
                                    << QStringList{"E 4 'Tolva granelera de 30 toneladas' text",
                                                   "P 1 1 104 text 3 2640 7260 'Dos manos' 'Pintura epóxica blanca'",
                                                   "S 1 text 'Dos manos de pintura'"};
        QTest::newRow("template 1") << true << 1
                                    << QStringList{"E 1 'Caja seca de 53 pies' text",
                                                   "E 3 'Plataforma de 40 pies' text",
                                                   "P 1 1 102 text 40 1320.5 52820 'PTR para bastidor' NULL",
                                                   "P 1 1 105 text 1 18500 18500 'Piso de pino tratado' NULL",
                                                   "P 1 1 201 text 2 38900 77800 'Ejes con frenos de aire' NULL",
                                                   "P 2 1 101 text 6 4850 29100 'Lámina antiderrapante' NULL",
                                                   "S 1 text 'Corte y doblez de PTR'",
                                                   "S 1 text 'Soldadura de travesaños'",
                                                   "S 3 text 'Alineación de ejes'"};
    }
    void storedRowsColumnByColumn()
    {
        QFETCH(bool, plantilla);
        QFETCH(int, origen);
        QFETCH(QStringList, filas);
        const qint64 id = plantilla ? NuevoProyectoDesdePlantillaCopia(*demo->dm, origen)
                                    : NuevoProyectoDesdePedidoCopia(*demo->dm, origen);
        QCOMPARE(Almacenado(id), filas);
    }

    // ---- sources larger than a block ------------------------------------------------------------------------

    // Order 1 and template 1 with seven more lines spread over their two elements, each with up to three
    // sub-items written in the reverse order of their lines; copied a block of lines at a time, every line
    // comes under the copy of its own element, in the source's order, with its own sub-items in order.
    void aCopyOfManyBlocksKeepsEveryRowAndItsPlace_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::addColumn<int>("bloque");
        // Block sizes 1, 2 and 3 split the eleven lines over several blocks, for example 3 + 3 + 3
        // + 2. A block of 500 takes them in one.
        for (const bool plantilla : {false, true})
            for (const int bloque : {1, 2, 3, 500})
                QTest::newRow(qPrintable(QStringLiteral("%1, blocks of %2")
                                             .arg(plantilla ? QStringLiteral("template") : QStringLiteral("order"))
                                             .arg(bloque)))
                    << plantilla << bloque;
    }
    void aCopyOfManyBlocksKeepsEveryRowAndItsPlace()
    {
        QFETCH(bool, plantilla);
        QFETCH(int, bloque);
        if (plantilla) {
            // Adds seven copies of template 1's first line, with quantity i and Observaciones
            // 'Extra i'. Even i goes under the first element and odd i under the last, so the
            // elements' lines interleave by id.
            demo->Exec(QStringLiteral(
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < 7) "
                "insert into Plantillas_Partidas (id_plantilla, id_producto, UID, Precio_Unitario, Observaciones, "
                "Cantidad, Importe, id_plantillaelemento) select 1, p.id_producto, p.UID, p.Precio_Unitario, "
                "'Extra ' || i, i, p.Importe, case when i % 2 = 0 then (select min(id_plantillaelemento) from "
                "Plantillas_Elementos where id_plantilla = 1) else (select max(id_plantillaelemento) from "
                "Plantillas_Elementos where id_plantilla = 1) end from n, Plantillas_Partidas p where "
                "p.id_plantillaProducto = (select min(id_plantillaProducto) from Plantillas_Partidas where "
                "id_plantilla = 1)"));
            // Each Extra line gets as many sub-items as its id leaves when divided by 4, from none
            // to three. They are inserted from the highest line id down, so sub-item ids run
            // opposite to line order.
            demo->Exec(
                QStringLiteral("with recursive k(j) as (select 1 union all select j + 1 from k where j < 3) "
                               "insert into Plantillas_Subpartidas (id_plantillaProducto, UID, Descripcion) "
                               "select p.id_plantillaProducto, p.UID, 'Sub ' || k.j || ' de ' || p.Observaciones "
                               "from Plantillas_Partidas p, k where p.Observaciones like 'Extra %' and k.j <= "
                               "p.id_plantillaProducto % 4 order by p.id_plantillaProducto desc, k.j"));
        } else {
            // The same for order 1: seven copies of its first non-resale line, with null Notas
            // when i is a multiple of 3 so that nulls are also carried.
            demo->Exec(QStringLiteral(
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < 7) "
                "insert into Pedidos_Detalle (id_pedido, id_producto, UID, Cantidad, Descripcion, Precio_Unitario, "
                "Importe, Notas, id_pedidoelemento) select 1, d.id_producto, d.UID, i, 'Extra ' || i, "
                "d.Precio_Unitario, d.Importe, case when i % 3 = 0 then null else 'Notas ' || i end, "
                "case when i % 2 = 0 then (select min(id_pedidoelemento) from Pedidos_Elementos where id_pedido = 1) "
                "else (select max(id_pedidoelemento) from Pedidos_Elementos where id_pedido = 1) end "
                "from n, Pedidos_Detalle d where d.id_pedidodetalle = (select min(id_pedidodetalle) from "
                "Pedidos_Detalle where id_pedido = 1 and Tipo_Comercializacion is null)"));
            // The sub-items of the order's Extra lines, inserted in reverse line order in the same
            // way.
            demo->Exec(QStringLiteral(
                "with recursive k(j) as (select 1 union all select j + 1 from k where j < 3) "
                "insert into Pedidos_Subpartidas (id_pedidodetalle, UID, Descripcion) "
                "select d.id_pedidodetalle, d.UID, 'Sub ' || k.j || ' de ' || d.Descripcion "
                "from Pedidos_Detalle d, k where d.Descripcion like 'Extra %' and k.j <= d.id_pedidodetalle % 4 "
                "order by d.id_pedidodetalle desc, k.j"));
        }
        // Each line as text: its element, its values, its sub-items in order.
        const QString fuente =
            plantilla
                ? QStringLiteral(
                      "select e.id_producto || ' ' || e.Descripcion || ' | ' || p.id_producto || ' | ' || p.Cantidad "
                      "|| ' | ' || coalesce(p.Observaciones, '<null>') || ' | ' || coalesce((select group_concat(d, "
                      "'; ') from (select s.Descripcion as d from Plantillas_Subpartidas s where "
                      "s.id_plantillaProducto = p.id_plantillaProducto order by s.id_plantillasubpartidas)), '') "
                      "from Plantillas_Partidas p join Plantillas_Elementos e on e.id_plantillaelemento = "
                      "p.id_plantillaelemento where p.id_plantilla = 1 "
                      "order by e.id_plantillaelemento, p.id_plantillaProducto")
                : QStringLiteral(
                      "select e.id_producto || ' ' || e.Descripcion || ' | ' || p.id_producto || ' | ' || "
                      "coalesce(p.Notas, '<null>') || ' | ' || coalesce(p.Descripcion, '<null>') || ' | ' || "
                      "coalesce((select group_concat(d, '; ') from (select s.Descripcion as d from "
                      "Pedidos_Subpartidas s where s.id_pedidodetalle = p.id_pedidodetalle order by "
                      "s.id_PedidoSubpartida)), '') from Pedidos_Detalle p join Pedidos_Elementos e on "
                      "e.id_pedidoelemento = p.id_pedidoelemento where p.id_pedido = 1 and "
                      "p.Tipo_Comercializacion is null order by e.id_pedidoelemento, p.id_pedidodetalle");
        // The same text built from the copy but ordered only by the copied line's id. Equality
        // therefore means lines were written grouped by element, in source order. An order's Notas
        // is compared against the copy's Observaciones.
        const QString copia =
            QStringLiteral("select e.id_producto || ' ' || e.Descripcion || ' | ' || p.id_producto || ' | ' || ") +
            (plantilla ? QStringLiteral("p.Cantidad || ' | ' || coalesce(p.Observaciones, '<null>') || ' | ' || ")
                       : QStringLiteral("coalesce(p.Observaciones, '<null>') || ' | ' || coalesce(p.Descripcion, "
                                        "'<null>') || ' | ' || ")) +
            QStringLiteral(
                "coalesce((select group_concat(d, '; ') from (select s.Descripcion as d from Produccion_Subpartidas s "
                "where s.id_produccionPartida = p.id_produccionPartida order by s.id_ProduccionSubpartida)), '') "
                "from Produccion_Partidas p join Produccion_Elementos e on e.id_produccionelemento = "
                "p.id_produccionelemento where p.id_produccion = ? order by p.id_produccionPartida");
        const auto textos = [](const QList<QVariantList>& AFilas) {
            QStringList t;
            for (const QVariantList& f : AFilas) t << f.value(0).toString();
            return t;
        };
        const QStringList esperadas = textos(demo->Filas(fuente));
        // 11 lines: the four original lines plus the seven added.
        QCOMPARE(esperadas.size(), 11);

        // Sets the block size before the copy so the copy loop runs in blocks of that size.
        demo->dm->SetBloqueCopia(bloque);
        const qint64 id =
            plantilla ? NuevoProyectoDesdePlantillaCopia(*demo->dm, 1) : NuevoProyectoDesdePedidoCopia(*demo->dm, 1);
        QCOMPARE(textos(demo->Filas(copia, {id})), esperadas);
        // every sub-item once, and written in the order of the lines
        const auto subs = demo->Filas(
            QStringLiteral("select s.id_produccionPartida from Produccion_Subpartidas s join Produccion_Partidas p on "
                           "p.id_produccionPartida = s.id_produccionPartida where p.id_produccion = ? "
                           "order by s.id_ProduccionSubpartida"),
            {id});
        // Sub-items are written in the order of their lines, even though the source holds them in
        // reverse.
        for (int i = 1; i < subs.size(); ++i) QVERIFY(subs[i - 1][0].toLongLong() <= subs[i][0].toLongLong());
        // The copy has as many sub-items as the source, so none is lost or doubled across block
        // boundaries.
        QCOMPARE(demo->ContarProyecto(id).Subpartidas,
                 demo->Valor(plantilla ? QStringLiteral("select count(*) from Plantillas_Subpartidas s join "
                                                        "Plantillas_Partidas p on p.id_plantillaProducto = "
                                                        "s.id_plantillaProducto where p.id_plantilla = 1")
                                       : QStringLiteral("select count(*) from Pedidos_Subpartidas s join "
                                                        "Pedidos_Detalle p on p.id_pedidodetalle = s.id_pedidodetalle "
                                                        "where p.id_pedido = 1 and p.Tipo_Comercializacion is null"))
                     .toInt());
        // A 38-character result means every row shares the header's UID; a mismatch would yield
        // the longer "differing UIDs" text.
        QCOMPARE(UIDUnico(id).size(), 38);
    }
};

QTEST_MAIN(TestNuevoProyecto)
#include "tst_nuevoproyecto.moc"
