// ClonarProyecto as the host calls it, with the cloning window driven offscreen by clicks: the copy of
// projects of every shape read back from the tables, the progress shown, refusal, and failures forced at
// the header, at an element and at the last sub-item, after which nothing of the copy remains and a second
// click makes exactly one copy.
#include "VRX03.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/MessageBox.h"
#include "production/dVRX03.h"
#include "production/fProyectoClonar.h"
#include "support/DemoVRX03.h"
#include "support/ModalWatcher.h"
#include "support/ModuleEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>

using demovrx03::Conteo;
using demovrx03::Demo;

Q_DECLARE_METATYPE(Conteo)

namespace {

const QString kErrorClonar = QStringLiteral("Error el clonar proyecto");
const QString kFolioInicial = QStringLiteral("1005");

// Runs `accion` on the cloning window once it shows, with the pauses left out unless the action sets them;
// a window the action leaves open is then cancelled, so that a failed step cannot hang the test.
class Conductor {
public:
    explicit Conductor(std::function<void(TfrmProyectoClonar*)> accion)
        : FWatcher([this, accion](QWidget* ventana, bool) {
              auto* w = qobject_cast<TfrmProyectoClonar*>(ventana);
              if (!w) return true;
              FWatcher.Stop();
              FVista = true;
              QPointer<TfrmProyectoClonar> vivo(w);
              w->SetPausaPaso(0);
              accion(w);
              if (vivo && vivo->isVisible()) vivo->reject();
              return true;
          })
    {
    }
    bool Vista() const { return FVista; }

private:
    bool FVista = false;
    testsupport::ModalWatcher FWatcher;  // last: it calls back into FVista
};

// What the window shows once a click has returned.
struct Estado {
    bool Visible = false, Duplicar = false, Cancelar = false;
    double Posicion = -1;
    QString Mensaje;
    int64_t IDProyecto = -1;
};

Estado Duplicar(TfrmProyectoClonar* w)
{
    QTest::mouseClick(w->btnClonar, Qt::LeftButton);
    return {w->isVisible(),           w->btnClonar->isEnabled(), w->btnCancelar->isEnabled(),
            w->pbrClonar->Position(), w->lblMsg->text(),         w->IDProyecto()};
}

// Each line of a project as a comparable text: its element's description when the element is one of the
// project's ("-" otherwise), its values and its sub-items in order. Sorted, since the copy writes the lines
// without an element after the others.
const QString kLineas = QStringLiteral(
    "select coalesce(e.Descripcion, '-') || ' | ' || p.id_producto || ' | ' || p.Cantidad || ' | ' || "
    "p.Precio_Unitario || ' | ' || p.Importe || ' | ' || coalesce(p.Observaciones, '<null>') || ' | ' || "
    "coalesce(p.Descripcion, '<null>') || ' | ' || coalesce((select group_concat(d, '; ') from (select s.Descripcion "
    "as d from Produccion_Subpartidas s where s.id_produccionPartida = p.id_produccionPartida "
    "order by s.id_ProduccionSubpartida)), '') "
    "from Produccion_Partidas p left join Produccion_Elementos e on e.id_produccionelemento = p.id_produccionelemento "
    "and e.id_produccion = p.id_produccion where p.id_produccion = ?");

}  // namespace

class TestProyectoClonar : public demovrx03::DemoTestCase {
    Q_OBJECT

    QDateTime FAhora = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15, 250));

    bool Clonar(int64_t& aid, std::function<void(TfrmProyectoClonar*)> accion, bool* vista = nullptr)
    {
        Conductor c(std::move(accion));
        const bool r = ClonarProyecto(0, 2, &aid) != 0;
        if (vista) *vista = c.Vista();
        return r;
    }
    QStringList Lineas(qint64 id) const
    {
        QStringList l;
        for (const auto& f : demo->Filas(kLineas, {id})) l << f[0].toString();
        std::sort(l.begin(), l.end());
        return l;
    }
    QStringList Elementos(qint64 id) const
    {
        QStringList l;
        for (const auto& f : demo->Filas(QStringLiteral("select id_producto || ' ' || Descripcion from "
                                                        "Produccion_Elementos where id_produccion = ? "
                                                        "order by id_produccionelemento"),
                                         {id}))
            l << f[0].toString();
        return l;
    }

    // Every column of a project's lines and sub-items as stored (quote() shows the storage class), each line
    // with its element's description and its sub-items; sorted, as kLineas.
    QStringList Almacenado(qint64 id) const
    {
        const QString sql = QStringLiteral(
            "select coalesce(e.Descripcion, '-') || ' ' || quote(e.id_producto) || ' ' || typeof(e.UID) || ' | ' || "
            "quote(p.id_producto) || ' ' || typeof(p.UID) || ' ' || quote(p.Cantidad) || ' ' || "
            "quote(p.Precio_Unitario) || ' ' || quote(p.Importe) || ' ' || quote(p.Observaciones) || ' ' || "
            "quote(p.Descripcion) || ' | ' || coalesce((select group_concat(d, '; ') from (select typeof(s.UID) || "
            "' ' || quote(s.Descripcion) as d from Produccion_Subpartidas s where s.id_produccionPartida = "
            "p.id_produccionPartida order by s.id_ProduccionSubpartida)), '') from Produccion_Partidas p left join "
            "Produccion_Elementos e on e.id_produccionelemento = p.id_produccionelemento and e.id_produccion = "
            "p.id_produccion where p.id_produccion = ?");
        QStringList l;
        for (const auto& f : demo->Filas(sql, {id})) l << f[0].toString();
        std::sort(l.begin(), l.end());
        return l;
    }

private slots:
    void init() { AbrirDemo({.Ahora = &FAhora}); }
    void cleanup() { CerrarDemo(); }

    void theCopyHoldsTheWholeProject_data()
    {
        QTest::addColumn<qint64>("origen");
        QTest::addColumn<Conteo>("filas");         // of the copy
        QTest::addColumn<QString>("porElemento");  // lines under each element's copy, in order
        QTest::addColumn<int>("sinElemento");      // lines under no element
        QTest::addColumn<double>("barra");
        QTest::newRow("no elements: the header only") << qint64(5) << Conteo{1, 0, 0, 0} << "" << 0 << 25.0;
        QTest::newRow("two elements with three and one lines")
            << qint64(2) << Conteo{1, 2, 4, 3} << "3 1" << 0 << 100.0;
        QTest::newRow("lines without an element or under another project's")
            << qint64(6) << Conteo{1, 1, 4, 3} << "2" << 2 << 100.0;
        QTest::newRow("a closed project, a line without notes") << qint64(3) << Conteo{1, 1, 1, 0} << "1" << 0 << 100.0;
    }
    void theCopyHoldsTheWholeProject()
    {
        QFETCH(qint64, origen);
        QFETCH(Conteo, filas);
        QFETCH(QString, porElemento);
        QFETCH(int, sinElemento);
        QFETCH(double, barra);
        const Conteo antes = demo->ContarProyectos();
        const Conteo fuente = demo->ContarProyecto(origen);
        const qint64 ultimo = demo->Valor(QStringLiteral("select max(id_produccion) from Produccion")).toLongLong();
        Estado e;
        int64_t aid = origen;
        QVERIFY(Clonar(aid, [&](TfrmProyectoClonar* w) { e = Duplicar(w); }));
        QCOMPARE(FCajas.Records().size(), 0);
        QVERIFY(!e.Visible);
        QCOMPARE(e.Posicion, barra);
        QCOMPARE(e.IDProyecto, aid);
        QVERIFY(e.Duplicar && e.Cancelar);

        // one project more, with its rows, and the id written back is it
        QVERIFY(aid > ultimo);
        QCOMPARE(demo->ContarProyecto(aid), filas);
        QCOMPARE(demo->ContarProyectos(),
                 (Conteo{antes.Proyectos + 1, antes.Elementos + filas.Elementos, antes.Partidas + filas.Partidas,
                         antes.Subpartidas + filas.Subpartidas}));
        QCOMPARE(demo->ContarProyecto(origen), fuente);

        // header: the source's customer, dates, description, money and notes; open, unlinked, the next folio
        const QString columnas = QStringLiteral(
            "id_pedido, id_plantilla, id_cliente, id_usuario, Status, Fecha, Fecha_Produccion, Fecha_Promesa, "
            "Fecha_Cierre, Folio, Descripcion, Avance, Costo, Total, Notas, UID, Orden_Compra_Cliente, Pagado, Calle, "
            "Contacto, id_empleado_encargado from Produccion where id_produccion = ?");
        const auto c = demo->Filas(QStringLiteral("select ") + columnas, {qint64(aid)}).value(0);
        const auto o = demo->Filas(QStringLiteral("select ") + columnas, {origen}).value(0);
        QCOMPARE(c.size(), 21);
        QCOMPARE(c[0].toLongLong(), 0);
        QCOMPARE(c[1].toLongLong(), 0);
        QCOMPARE(c[2], o[2]);
        QCOMPARE(c[3].toInt(), 2);
        QCOMPARE(c[4].toInt(), 0);
        QCOMPARE(c[5].toDateTime(), FAhora);
        QCOMPARE(c[6].toDateTime(), o[6].toDateTime());
        QCOMPARE(c[7].toDateTime(), o[7].toDateTime());
        QCOMPARE(c[6].isNull(), o[6].isNull());
        QCOMPARE(c[7].isNull(), o[7].isNull());
        QVERIFY(c[8].isNull());
        QCOMPARE(c[9].toLongLong(), 1006);
        QCOMPARE(demo->Folio(), QStringLiteral("1006"));
        QCOMPARE(c[10].toString(), o[10].toString());
        QCOMPARE(c[11].toInt(), 0);
        QCOMPARE(rtl::Currency::FromVariant(c[12]), rtl::Currency::FromVariant(o[12]));
        QCOMPARE(rtl::Currency::FromVariant(c[13]), rtl::Currency::FromVariant(o[13]));
        QCOMPARE(c[14].isNull(), o[14].isNull());
        QCOMPARE(c[14].toString(), o[14].toString());
        for (int i = 16; i < 21; ++i) QVERIFY2(c[i].isNull(), qPrintable(QString::number(i)));

        // children: the same elements, and every line with its values, description and sub-items, under the
        // copy of its own element or under none
        QCOMPARE(Elementos(aid), Elementos(origen));
        QCOMPARE(Lineas(aid), Lineas(origen));
        QStringList cuantas;
        for (const auto& f : demo->Filas(
                 QStringLiteral("select (select count(*) from Produccion_Partidas p where p.id_produccionelemento = "
                                "e.id_produccionelemento) from Produccion_Elementos e where e.id_produccion = ? "
                                "order by e.id_produccionelemento"),
                 {qint64(aid)}))
            cuantas << f[0].toString();
        QCOMPARE(cuantas.join(u' '), porElemento);
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Partidas"),
                              QStringLiteral("id_produccion = %1 and id_produccionelemento is null").arg(aid)),
                 sinElemento);

        // one new GUID on every row of the copy, not the source's
        const QString uid = c[15].toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"))
                     .match(uid)
                     .hasMatch(),
                 qPrintable(uid));
        QVERIFY(uid != o[15].toString());
        const auto uids =
            demo->Filas(QStringLiteral("select UID from Produccion_Elementos where id_produccion = ? union all "
                                       "select UID from Produccion_Partidas where id_produccion = ? union all "
                                       "select s.UID from Produccion_Subpartidas s join Produccion_Partidas p "
                                       "on p.id_produccionPartida = s.id_produccionPartida where p.id_produccion = ?"),
                        {qint64(aid), qint64(aid), qint64(aid)});
        QCOMPARE(uids.size(), filas.Elementos + filas.Partidas + filas.Subpartidas);
        for (const auto& u : uids) QCOMPARE(u[0].toString(), uid);
    }

    // A clone stores every column of the source's lines and sub-items as the source has it, storage class
    // included (a line under none of its elements stays under none).
    void theCopyStoresEveryColumnAsTheSource_data()
    {
        QTest::addColumn<qint64>("origen");
        QTest::newRow("two elements") << qint64(2);
        QTest::newRow("lines without an element") << qint64(6);
        QTest::newRow("a line without notes") << qint64(3);
    }
    void theCopyStoresEveryColumnAsTheSource()
    {
        QFETCH(qint64, origen);
        int64_t aid = origen;
        QVERIFY(Clonar(aid, [&](TfrmProyectoClonar* w) { Duplicar(w); }));
        QVERIFY(aid != origen);
        const QStringList fuente = Almacenado(origen);
        QVERIFY(!fuente.isEmpty());
        QCOMPARE(Almacenado(aid), fuente);
    }

    // The window shows the source; "Cancelar" writes nothing and AID keeps the source's id.
    void refusedLeavesEverythingAsItWas()
    {
        const Conteo antes = demo->ContarProyectos();
        QString folio, descripcion, cliente, mensaje;
        int64_t aid = 6;
        bool vista = false;
        QVERIFY(!Clonar(
            aid,
            [&](TfrmProyectoClonar* w) {
                folio = w->dbtFolio->text();
                descripcion = w->dbtDescripcion->text();
                cliente = w->dbtCliente->text();
                mensaje = w->lblMsg->text();
                QTest::mouseClick(w->btnCancelar, Qt::LeftButton);
            },
            &vista));
        QVERIFY(vista);
        QCOMPARE(aid, int64_t(6));
        QCOMPARE(folio, QStringLiteral("1000"));
        QCOMPARE(descripcion, QStringLiteral("Góndola de 40 pies para Agro San Isidro"));
        QCOMPARE(cliente,
                 demo->Valor(QStringLiteral("select razon_comercial from vw_clientes_lista where id_cliente = 2"))
                     .toString());
        QCOMPARE(mensaje, QStringLiteral("Presione Duplicar para iniciar el proceso"));
        QCOMPARE(demo->ContarProyectos(), antes);
        QCOMPARE(demo->Folio(), kFolioInicial);
        QCOMPARE(FCajas.Records().size(), 0);
        // the source header was only read
        QCOMPARE(demo->Valor(QStringLiteral("select Folio from Produccion where id_produccion = 6")).toInt(), 1000);
    }

    void aFailureLeavesNothingAndASecondClickMakesOneCopy_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("cuando");
        QTest::addColumn<QString>("mensaje");  // the caption of the step that failed
        QTest::newRow("at the header") << "Produccion"
                                       << "1 = 1"
                                       << "Copiando proyecto";
        QTest::newRow("at the second element") << "Produccion_Elementos"
                                               << "new.Descripcion = 'Plataforma de 40 pies'"
                                               << "Copiando elementos";
        QTest::newRow("at the last sub-item") << "Produccion_Subpartidas"
                                              << "new.Descripcion = 'Alineación de ejes'"
                                              << "Copiando subpartidas";
    }
    void aFailureLeavesNothingAndASecondClickMakesOneCopy()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, cuando);
        QFETCH(QString, mensaje);
        demo->Exec(QStringLiteral("create trigger t_falla before insert on %1 when %2 begin "
                                  "select raise(abort, 'rechazado por la prueba'); end")
                       .arg(tabla, cuando));
        const Conteo antes = demo->ContarProyectos();
        Estado fallo, bien;
        Conteo trasFallo{};
        QString folioTrasFallo;
        int64_t aid = 2;
        QVERIFY(Clonar(aid, [&](TfrmProyectoClonar* w) {
            fallo = Duplicar(w);
            trasFallo = demo->ContarProyectos();
            folioTrasFallo = demo->Folio();
            demo->Exec(QStringLiteral("drop trigger t_falla"));
            bien = Duplicar(w);
        }));
        // the failure: shown, the window open with both buttons back, nothing stored, the folio given back
        QVERIFY(fallo.Visible);
        QVERIFY(fallo.Duplicar && fallo.Cancelar);
        QCOMPARE(fallo.Mensaje, mensaje);
        QCOMPARE(fallo.IDProyecto, int64_t(0));
        QCOMPARE(trasFallo, antes);
        QCOMPARE(folioTrasFallo, kFolioInicial);
        QCOMPARE(FCajas.Records().size(), 1);
        QVERIFY2(FCajas.Last().Text.contains(QStringLiteral("rechazado por la prueba")),
                 qPrintable(FCajas.Last().Text));
        // the second click: one copy, with the next folio
        QVERIFY(!bien.Visible);
        QCOMPARE(bien.IDProyecto, aid);
        QCOMPARE(demo->ContarProyectos(),
                 (Conteo{antes.Proyectos + 1, antes.Elementos + 2, antes.Partidas + 4, antes.Subpartidas + 3}));
        QCOMPARE(
            demo->Valor(QStringLiteral("select Folio from Produccion where id_produccion = ?"), {qint64(aid)}).toInt(),
            1006);
        QCOMPARE(demo->Folio(), QStringLiteral("1006"));
    }

    // No project to copy: the function's box, no window, nothing written.
    void noSourceProject_data()
    {
        QTest::addColumn<qint64>("origen");
        QTest::newRow("id 0") << qint64(0);
        QTest::newRow("an id no project has") << qint64(999);
    }
    void noSourceProject()
    {
        QFETCH(qint64, origen);
        const Conteo antes = demo->ContarProyectos();
        int64_t aid = origen;
        bool vista = true;
        QVERIFY(!Clonar(
            aid, [](TfrmProyectoClonar*) {}, &vista));
        QVERIFY(!vista);
        QCOMPARE(aid, int64_t(origen));
        QCOMPARE(FCajas.Records().size(), 1);
        QVERIFY(FCajas.Last().Text.startsWith(kErrorClonar));
        QCOMPARE(demo->ContarProyectos(), antes);
        QCOMPARE(demo->Folio(), kFolioInicial);
    }

    // With its pauses, as shipped: both buttons off while the bar moves; screenshots before, during and after.
    void theWindowDuringTheCopy()
    {
        const QDir artefactos(testsupport::ArtefactFolder());
        bool durante = false, botonesDurante = true;
        QString mensajeDurante;
        Estado e;
        int64_t aid = 2;
        QVERIFY(Clonar(aid, [&](TfrmProyectoClonar* w) {
            w->grab().save(artefactos.filePath(QStringLiteral("fproyectoclonar-antes.png")));
            w->SetPausaPaso(1);
            QTimer mirar;
            mirar.setInterval(5);
            QObject::connect(&mirar, &QTimer::timeout, [&] {
                // the second pause, before anything is written: the peak half way
                if (durante || w->pbrClonar->Position() != 10 ||
                    w->lblMsg->text() != QStringLiteral("Copiando proyecto") || w->pbrClonar->PeakValue() < 50)
                    return;
                durante = true;
                botonesDurante = w->btnClonar->isEnabled() || w->btnCancelar->isEnabled();
                mensajeDurante = w->lblMsg->text();
                w->grab().save(artefactos.filePath(QStringLiteral("fproyectoclonar-durante.png")));
                w->reject();  // the close box does nothing while the copy runs
            });
            mirar.start();
            e = Duplicar(w);
            w->grab().save(artefactos.filePath(QStringLiteral("fproyectoclonar-despues.png")));
        }));
        QVERIFY(durante);
        QVERIFY(!botonesDurante);
        QCOMPARE(mensajeDurante, QStringLiteral("Copiando proyecto"));
        QCOMPARE(e.Posicion, 100.0);
        QCOMPARE(e.IDProyecto, aid);
        QCOMPARE(demo->ContarProyecto(aid), (Conteo{1, 2, 4, 3}));
    }

    // Project 6 (lines under another project's element and under none) with seven more lines spread over its
    // element and no element, their sub-items written in the reverse order of the lines, cloned a block of
    // lines at a time: every line under the copy of its own element or under none, in the source's order
    // (the lines under none last), each with its own sub-items in order.
    void aCopyOfManyBlocksKeepsEveryRowAndItsPlace_data()
    {
        QTest::addColumn<int>("bloque");
        for (const int bloque : {1, 2, 3, 500})
            QTest::newRow(qPrintable(QStringLiteral("blocks of %1").arg(bloque))) << bloque;
    }
    void aCopyOfManyBlocksKeepsEveryRowAndItsPlace()
    {
        QFETCH(int, bloque);
        demo->Exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 7) "
            "insert into Produccion_Partidas (id_produccion, id_producto, UID, Cantidad, Precio_Unitario, Importe, "
            "Observaciones, id_produccionelemento, Descripcion) select 6, p.id_producto, p.UID, i, p.Precio_Unitario, "
            "p.Importe, 'Extra ' || i, case when i % 3 = 0 then null else (select min(id_produccionelemento) from "
            "Produccion_Elementos where id_produccion = 6) end, 'Partida extra ' || i from n, Produccion_Partidas p "
            "where p.id_produccionPartida = (select min(id_produccionPartida) from Produccion_Partidas where "
            "id_produccion = 6)"));
        demo->Exec(QStringLiteral(
            "with recursive k(j) as (select 1 union all select j + 1 from k where j < 3) "
            "insert into Produccion_Subpartidas (id_produccionPartida, UID, Descripcion) "
            "select p.id_produccionPartida, p.UID, 'Sub ' || k.j || ' de ' || p.Observaciones "
            "from Produccion_Partidas p, k where p.Observaciones like 'Extra %' and k.j <= p.id_produccionPartida % 4 "
            "order by p.id_produccionPartida desc, k.j"));
        QStringList fuente;
        for (const auto& f : demo->Filas(kLineas + QStringLiteral(" order by e.id_produccionelemento is null, "
                                                                  "e.id_produccionelemento, p.id_produccionPartida"),
                                         {qint64(6)}))
            fuente << f[0].toString();
        QCOMPARE(fuente.size(), 11);

        int64_t aid = 6;
        Estado e;
        QVERIFY(Clonar(aid, [&](TfrmProyectoClonar* w) {
            dmVRX03->SetBloqueCopia(bloque);
            e = Duplicar(w);
        }));
        QCOMPARE(e.Posicion, 100.0);
        QStringList copia;
        for (const auto& f : demo->Filas(kLineas + QStringLiteral(" order by p.id_produccionPartida"), {qint64(aid)}))
            copia << f[0].toString();
        QCOMPARE(copia, fuente);
        QCOMPARE(demo->ContarProyecto(aid), (Conteo{1, 1, 11, demo->ContarProyecto(6).Subpartidas}));
    }
};

QTEST_MAIN(TestProyectoClonar)
#include "tst_proyectoclonar.moc"
