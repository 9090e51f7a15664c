// The module data module on the demo database: opening in single- and multi-database mode, the opening
// methods, defaults of new rows, stamping of child rows, costing and line arithmetic, header totals,
// progress, regeneration of costing lines and the sub-item checks. The rules that post also run through
// the ODBC driver.
#include "support/DemoVRX03.h"
#include "support/Drivers.h"

#include "platform/rtl/DateTime.h"
#include "platform/ui/MessageBox.h"

#include <QRegularExpression>
#include "support/ModuleEnvironment.h"

#include <QtTest>

using demovrx03::Demo;

namespace {

// Turns a value read from a dataset field or from a direct query into rtl::Currency, so money is
// compared as currency and not as floating values. One raw unit of it is 0.0001: a line of Importe
// 0.0001 below raises a total by exactly FromRaw(1).
rtl::Currency Dinero(const QVariant& v)
{
    return rtl::Currency::FromVariant(v);
}

// Anchored at both ends and upper-case only: "{50000000-0000-4000-8000-000000000001}" matches,
// while the same text without braces, in lower case or with anything around it does not.
const QRegularExpression kGuid(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));

}  // namespace

// Each slot builds its own Demo and reads the results back either through the module's datasets or
// straight from the database with Valor, Contar and Exec. FCajas holds the message boxes that were
// shown, and the opening tests count it.
class TestDVRX03Reglas : public testsupport::ModuleTestCase {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, and once per data row, so Limpiar runs ahead
    // of every case.
    void init() { Limpiar(); }

    // Pins the module's shape: how many datasets and data sources it has, field names and order,
    // labels, visibility, AutoEdit and read-only flags, and two SQL texts. Adding a query, a
    // source or a field component changes one of these numbers.
    void datasetsAndFieldsAreDeclared()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        // AsDataset and AsDataSource are non-null only for components of that kind. The count
        // takes only components named "fdq…" and leaves out fdqBitacora and the copy readers.
        int queries = 0, sources = 0;
        for (int i = 0; i < dm.ComponentCount(); ++i) {
            const ui::Component& c = dm.Components(i);
            // the copies' block readers (fdqCopia...) come beside the module's own datasets
            if (c.AsDataset && c.Name.startsWith(QStringLiteral("fdq")) && c.Name != QStringLiteral("fdqBitacora") &&
                !c.Name.startsWith(QStringLiteral("fdqCopia")))
                ++queries;
            if (c.AsDataSource) ++sources;
        }
        // 38 module queries and 28 data sources. A new "fdq" component that is not a copy reader
        // must raise the first number.
        QCOMPARE(queries, 38);
        QCOMPARE(sources, 28);
        // field objects by component name; the one exception
        QCOMPARE(dm.Campo(QStringLiteral("fdqProduccionFolio")).FieldName(), QStringLiteral("Folio"));
        // The plain name fdqProduccionAvance belongs to the progress dataset itself, so the
        // header's Avance field goes by another component name and BuscarCampo finds no field
        // under the plain one.
        QCOMPARE(dm.Campo(QStringLiteral("fdqProduccionAvance2")).FieldName(), QStringLiteral("Avance"));
        QVERIFY(!dm.BuscarCampo(QStringLiteral("fdqProduccionAvance")));
        // The header row has 32 fields.
        QCOMPARE(dm.fdqProduccion.FieldCount(), 32);
        // The clone query has 17 fields and id_plantilla is the last, at index 16; code that reads
        // it by position relies on this.
        QCOMPARE(dm.fdqClonarProyecto.FieldCount(), 17);
        QCOMPARE(dm.fdqClonarProyecto.Fields(16).FieldName(), QStringLiteral("id_plantilla"));
        // long text, as the line items' own dataset and the column have it: a copy keeps any description
        QCOMPARE(dm.Campo(QStringLiteral("fdqClonarPartidasDescripcion")).DataType(), db::FieldType::Memo);
        QCOMPARE(dm.Campo(QStringLiteral("fdqClonarPartidasDescripcion")).DataType(),
                 dm.Campo(QStringLiteral("fdqProduccionPartidasDescripcion")).DataType());
        // documents: Imagen after UID, id_usuario last
        QCOMPARE(dm.fdqProduccionDocs.FieldNames().join(u','),
                 QStringLiteral(
                     "id_produccionDocumento,id_produccion,Documento,Extension,Descripcion,UID,Imagen,id_usuario"));
        // The design dataset also ends with Imagen.
        QCOMPARE(dm.fdqProduccionDiseno.Fields(dm.fdqProduccionDiseno.FieldCount() - 1).FieldName(),
                 QStringLiteral("Imagen"));
        QCOMPARE(dm.Campo(QStringLiteral("fdqProduccionCosteosPorcentaje_Ganancia")).DisplayLabel(),
                 QStringLiteral("Porcentaje"));
        QCOMPARE(dm.Campo(QStringLiteral("fdqPlantillaPartidasPrecio_Unitario")).DisplayLabel(),
                 QStringLiteral("P. U."));
        QVERIFY(!dm.Campo(QStringLiteral("fdqProduccionSubpartidasUID")).Visible());
        QVERIFY(dm.Campo(QStringLiteral("fdqPlantillaSubpartidasDescripcion")).Visible());
        QVERIFY(!dm.Campo(QStringLiteral("fdqPlantillaSubpartidasid_plantillaProducto")).Visible());
        // The header is put into Insert or Edit by the opening methods, as the tests below show,
        // and its source does not do that itself. Project lines enter edit from their controls,
        // and order lines never do.
        QVERIFY(!dm.dtsProduccion.AutoEdit());
        QVERIFY(dm.dtsProduccionPartidas.AutoEdit());
        QVERIFY(!dm.dtsPedidoDetalle.AutoEdit());
        // The concept catalogue is read-only; GenerarCosteos only reads it.
        QVERIFY(dm.fdqCosteos.ReadOnly());
        // the SQL texts as they stand
        QCOMPARE(dm.fdqProduccionSubpartidas.SQL(),
                 QStringLiteral("select * from Produccion_Subpartidas order by id_produccionPartida"));
        // Compared character for character, the double space and the trailing space included, so
        // any reformatting of the stored text fails here.
        QCOMPARE(dm.fdqPedidoElementos.SQL(),
                 QStringLiteral("select * from Pedidos_Elementos  with (nolock) where id_pedido = :id_pedido "));
    }

    // Opens and closes every "fdq" component against the demo schema, fdqBitacora and the copy
    // readers included. A failure reports the component's name with the exception text, so a
    // broken query names itself.
    void everyDatasetOpensOnTheSchema()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        for (int i = 0; i < dm.ComponentCount(); ++i) {
            // Components that are not datasets give a null AsDataset and are skipped.
            db::Dataset* d = dm.Components(i).AsDataset;
            if (!d || !dm.Components(i).Name.startsWith(QStringLiteral("fdq"))) continue;
            try {
                d->Open();
            } catch (const rtl::Exception& e) {
                QFAIL(qPrintable(dm.Components(i).Name + QStringLiteral(": ") + e.Message()));
            }
            // Each dataset is closed after its check, so the loop leaves no dataset open behind
            // it.
            d->Close();
        }
    }

    // AbrirDB in both modes: the fixture's own module, already connected from the DB section, and
    // then a second module that reads rewritten settings files.
    void abrirDBSingleAndMultiDatabase()
    {
        Demo demo;
        // single: the "DB" section of config.ini (already open by the fixture)
        QVERIFY(demo.dm->fdcMain.Connected());
        // DatosBase is the connection settings object; in single mode its Base is the DB section's
        // file.
        QCOMPARE(demo.dm->DatosBase()->Base(), QStringLiteral("demo.db"));
        // multi: the current database of the bases file
        demo.Carpeta().Write(
            QStringLiteral("config.ini"),
            QStringLiteral("[DB]\nDriver=SQLite\nBase=no-such.db\n[Bases]\nMultibase=1\nBaseINI=%1\nActual=Planta\n")
                .arg(demo.Carpeta().Path())
                .toUtf8());
        // The DB section now names a missing file, so only the multi path can connect:
        // Multibase=1, BaseINI points at the fixture folder and Actual=Planta picks the [Planta]
        // section of Bases.ini there.
        demo.Carpeta().Write(QStringLiteral("Bases.ini"),
                             "[Planta]\nDriver=SQLite\nServidor=planta1\nBase=demo.db\nUsuario=\nClave=\n");
        // A second module, built without the fixture after both files are rewritten.
        TdmVRX03 otro;
        // the bases file names no engine: the one of the settings object stands
        otro.DatosBase()->SetDriver(QStringLiteral("SQLite"));
        // Connecting succeeds only through the Planta section, because the DB section's base does
        // not exist.
        QVERIFY(otro.AbrirDB());
        // planta1 appears only in Bases.ini, so this proves the current-database section was used.
        QCOMPARE(otro.DatosBase()->Servidor(), QStringLiteral("planta1"));
        otro.AbrirProduccion(1);
        QCOMPARE(otro.fdqProduccion.FieldByName(QStringLiteral("Folio")).AsInteger(), 1001);
        // A successful connection shows no box.
        QCOMPARE(FCajas.Records().size(), 0);
    }

    // On a failed connection AbrirDB returns false instead of throwing and shows exactly one box.
    // Its text names the configured server in parentheses, here srv7.
    void abrirDBFailureShowsTheBoxAndReturnsFalse()
    {
        Demo demo;
        demo.Carpeta().Write(QStringLiteral("config.ini"), "[DB]\nDriver=SQLite\nServidor=srv7\nBase=no-such.db\n");
        TdmVRX03 otro;
        QVERIFY(!otro.AbrirDB());
        QCOMPARE(FCajas.Records().size(), 1);
        QVERIFY(FCajas.Last().Text.startsWith(
            QStringLiteral("Ocurrio un problema al conectarse a la base de datos (srv7)")));
    }

    // AddDrivers adds the bool odbc column that the paired test fetches, so its body runs once on
    // the native driver and once through ODBC. SKIP_WITHOUT_ODBC drops the second row where that
    // driver is not available.
    void newProjectDefaults_data() { testsupport::AddDrivers(); }
    // AbrirProduccion(0) starts a new project in Insert with the full set of defaults: Status,
    // Costo, Total and Avance at zero, the acting user, the current time and a fresh braced GUID.
    // The key stays null until the database assigns it on post.
    void newProjectDefaults()
    {
        QFETCH(bool, odbc);
        SKIP_WITHOUT_ODBC(odbc);
        Demo demo(odbc);
        TdmVRX03& dm = *demo.dm;
        // Taken first, so the unchanged count below shows that opening posts nothing.
        const int proyectos = demo.Contar(QStringLiteral("Produccion"));
        // One second of slack on each side covers a clock tick between the default and these
        // reads.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        dm.AbrirProduccion(0);
        QCOMPARE(dm.fdqProduccion.State(), db::DataSetState::Insert);
        auto f = [&](const char* n) { return dm.fdqProduccion.FieldByName(QLatin1String(n)).Value(); };
        QCOMPARE(f("Status").toInt(), 0);
        QCOMPARE(Dinero(f("Costo")), rtl::Currency(0));
        QCOMPARE(Dinero(f("Total")), rtl::Currency(0));
        QCOMPARE(f("Avance").toInt(), 0);
        QCOMPARE(f("id_usuario").toLongLong(), 2);
        QVERIFY(f("Fecha").toDateTime() >= antes && f("Fecha").toDateTime() <= QDateTime::currentDateTime().addSecs(1));
        const QString uid = f("UID").toString();
        QVERIFY2(kGuid.match(uid).hasMatch(), qPrintable(uid));
        QVERIFY(f("id_produccion").isNull());
        // the lists the header editor needs are open
        QVERIFY(dm.fdqPedidos.Active() && dm.fdqClientes.Active() && dm.fdqPersonal.Active());
        // it stays pending until the caller posts it
        QCOMPARE(demo.Contar(QStringLiteral("Produccion")), proyectos);
        dm.fdqProduccion.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("Nuevo"));
        dm.fdqProduccion.Post();
        // The new row is found by its UID, because its key was not known before the post.
        QCOMPARE(demo.Contar(QStringLiteral("Produccion"),
                             QStringLiteral("UID = '%1' and Status = 0 and Avance = 0").arg(uid)),
                 1);
    }

    // An existing id loads that project and leaves it already in Edit, not Browse; id 3 has folio
    // 1003. The second check pins the promise date's display format.
    void existingProjectOpensInEdit()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        dm.AbrirProduccion(3);
        QCOMPARE(dm.fdqProduccion.State(), db::DataSetState::Edit);
        QCOMPARE(dm.fdqProduccion.FieldByName(QStringLiteral("Folio")).AsInteger(), 1003);
        QCOMPARE(dm.fdqProduccion.FieldByName(QStringLiteral("Fecha_Promesa")).DisplayText(),
                 QStringLiteral("30-sep-2026"));
    }

    // Ids that find no project: one past the demo rows and one below zero.
    void missingOrNegativeIdStartsABareNewRecord_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("no such project") << 999;
        QTest::newRow("negative") << -4;
    }
    // Only id 0 gets the full defaults. Any other id that finds nothing gives a new record
    // carrying just Avance 0 and the acting user, with UID and Status left null. A caller passing
    // a wrong id therefore gets a row without a GUID.
    void missingOrNegativeIdStartsABareNewRecord()
    {
        QFETCH(int, id);
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        dm.AbrirProduccion(id);
        QCOMPARE(dm.fdqProduccion.State(), db::DataSetState::Insert);
        // only the new-record rule's values
        QCOMPARE(dm.fdqProduccion.FieldByName(QStringLiteral("Avance")).AsInteger(), 0);
        QCOMPARE(dm.fdqProduccion.FieldByName(QStringLiteral("id_usuario")).AsInteger(), 2);
        QVERIFY(dm.fdqProduccion.FieldByName(QStringLiteral("UID")).IsNull());
        QVERIFY(dm.fdqProduccion.FieldByName(QStringLiteral("Status")).IsNull());
    }

    // Templates follow the same rule: id 0 gives UID, Fecha and a zero Total, while an id that
    // finds nothing gives a bare new record.
    void newTemplateDefaults()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        dm.AbrirPlantilla(0);
        QCOMPARE(dm.fdqPlantillas.State(), db::DataSetState::Insert);
        QVERIFY(kGuid.match(dm.fdqPlantillas.FieldByName(QStringLiteral("UID")).AsString()).hasMatch());
        QVERIFY(!dm.fdqPlantillas.FieldByName(QStringLiteral("Fecha")).IsNull());
        QCOMPARE(Dinero(dm.fdqPlantillas.FieldByName(QStringLiteral("Total")).Value()), rtl::Currency(0));
        // Closed first, so the second call starts from a closed dataset and not from the pending
        // insert.
        dm.fdqPlantillas.Close();
        dm.AbrirPlantilla(77);  // none: a new record without values
        QCOMPARE(dm.fdqPlantillas.State(), db::DataSetState::Insert);
        QVERIFY(dm.fdqPlantillas.FieldByName(QStringLiteral("UID")).IsNull());
    }

    // Each opening method records the current project or template id and UID on the module and
    // opens what its window needs.
    void openingMethodsSetIdsAndOpen()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        dm.AbrirAvance(1);
        // AbrirAvance(1) sets the project id and the UID used to stamp children, then opens the
        // costing lines, their list copy, the progress events, the documents, the concepts and the
        // staff.
        QCOMPARE(dm.IDProduccion(), uint64_t(1));
        QCOMPARE(dm.UID(), QStringLiteral("{50000000-0000-4000-8000-000000000001}"));
        // Project 1 has 7 costing lines, one of them on an inactive concept.
        QCOMPARE(dm.fdqProduccionCosteos.RecordCount(), 7);
        QCOMPARE(dm.fdqListaProduccionCosteos.RecordCount(), 7);
        QCOMPARE(dm.fdqProduccionAvance.RecordCount(), 6);  // events 1-4, 7 and 8
        QCOMPARE(dm.fdqProduccionDocs.RecordCount(), 2);
        QVERIFY(dm.fdqCosteos.Active() && dm.fdqPersonal.Active());
        // the lookup of a costing line on an inactive concept is empty
        QVERIFY(dm.fdqProduccionCosteos.Locate(QStringLiteral("id_produccionCosteo"), 7));
        QVERIFY(dm.fdqProduccionCosteos.FieldByName(QStringLiteral("Descripcion")).IsNull());
        QVERIFY(dm.fdqProduccionCosteos.Locate(QStringLiteral("id_produccionCosteo"), 1));
        QVERIFY(!dm.fdqProduccionCosteos.FieldByName(QStringLiteral("Descripcion")).AsString().isEmpty());
        // the Imagen text of documents
        QCOMPARE(dm.fdqProduccionDocs.FieldByName(QStringLiteral("Imagen")).DisplayText(), QStringLiteral("0"));

        // Sets the template id and takes its UID from the stored template; template 1 has 4
        // costing lines.
        dm.AbrirPlantillasCosteos(1);
        QCOMPARE(dm.IDPlantilla(), uint64_t(1));
        QVERIFY(kGuid.match(dm.UIDPlantilla()).hasMatch());
        QCOMPARE(dm.fdqPlantillaCosteos.RecordCount(), 4);
        // The template list carries only three columns, in this order.
        dm.AbrirPlantillas();
        QCOMPARE(dm.fdqListaPlantillas.RecordCount(), 3);
        QCOMPARE(dm.fdqListaPlantillas.FieldNames(),
                 QStringList({QStringLiteral("id_plantilla"), QStringLiteral("Fecha"), QStringLiteral("Descripcion")}));
    }

    // AbrirPartidas(1) opens the project's elements, lines and sub-items, and also the order the
    // project came from, with that order's elements. The order lines follow the current order
    // element.
    void partidasShowTheProjectAndItsOrder()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        dm.AbrirPartidas(1);
        QCOMPARE(dm.fdqProduccionElementos.RecordCount(), 2);
        // Unlike template lines, which show only the current element's, project lines are not
        // narrowed by element.
        QCOMPARE(dm.fdqProduccionPartidas.RecordCount(), 4);  // every line of the project, whatever its element
        // the sub-items of every line of the project and no other
        QCOMPARE(dm.fdqProduccionSubpartidas.RecordCount(), 4);
        // Project 1's lines are ids 1 to 4, so any sub-item with a larger line key would belong to
        // another project.
        for (dm.fdqProduccionSubpartidas.First(); !dm.fdqProduccionSubpartidas.Eof();
             dm.fdqProduccionSubpartidas.Next())
            QVERIFY(dm.fdqProduccionSubpartidas.FieldByName(QStringLiteral("id_produccionPartida")).AsInteger() <= 4);
        // a window shows one line's sub-items by filtering
        dm.fdqProduccionSubpartidas.SetFilter(QStringLiteral("id_produccionPartida = 1"));
        dm.fdqProduccionSubpartidas.SetFiltered(true);
        QCOMPARE(dm.fdqProduccionSubpartidas.RecordCount(), 2);
        // the project comes from order 1: its header and elements, and the order lines follow the element
        QVERIFY(dm.fdqPedido.Active());
        QCOMPARE(dm.fdqPedido.FieldByName(QStringLiteral("Folio")).AsInteger(), 1201);
        QCOMPARE(dm.fdqPedidoElementos.RecordCount(), 2);
        // Order lines are opened by hand; they follow the current order element, and resale lines
        // are left out.
        dm.fdqPedidoDetalle.Open();
        QCOMPARE(dm.fdqPedidoDetalle.RecordCount(), 2);  // lines 1 and 2; 3 is resale
        // Moving to the second order element reads that element's lines again.
        dm.fdqPedidoElementos.Next();
        QCOMPARE(dm.fdqPedidoDetalle.RecordCount(), 2);  // lines 4 and 5
        dm.fdqPedidoSubpartidas.Open();
        QCOMPARE(dm.fdqPedidoSubpartidas.RecordCount(), 5);  // order 1 has sub-items 1-5
        // the product lists wait for their first need, then hold every product of their kinds
        QVERIFY(!dm.fdqProductos_MP.Active() && !dm.fdqProductos.Active());
        // LeerProductos opens both product lists: 9 in the raw-material list and 5 in the other.
        dm.LeerProductos();
        QVERIFY(dm.fdqProductos_MP.Active() && dm.fdqProductos.Active());
        QCOMPARE(dm.fdqProductos_MP.RecordCount(), 9);
        QCOMPARE(dm.fdqProductos.RecordCount(), 5);
        // opening the lines again leaves them to be read again
        dm.AbrirPartidas(1);
        QVERIFY(!dm.fdqProductos_MP.Active());
    }

    // Order 5 has elements but only resale lines, so its detail comes out empty. In the order
    // list, folio 1204 is the one demo order left out.
    void orderWithOnlyResaleLinesShowsNoLines()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        dm.AbrirPedido(5);
        dm.fdqPedidoDetalle.Open();
        QVERIFY(dm.fdqPedidoElementos.RecordCount() > 0);
        QCOMPARE(dm.fdqPedidoDetalle.RecordCount(), 0);
        // the order list: authorised orders by folio
        dm.fdqPedidos.Open();
        QStringList folios;
        for (dm.fdqPedidos.First(); !dm.fdqPedidos.Eof(); dm.fdqPedidos.Next())
            folios << dm.fdqPedidos.FieldByName(QStringLiteral("Folio")).AsString();
        QCOMPARE(folios.join(u','), QStringLiteral("1201,1202,1203,1205,1206"));
    }

    void stampingOverridesWhatTheWindowPut_data() { testsupport::AddDrivers(); }
    // Child rows are stamped on post from the module's current project or template, whatever the
    // window typed into the key and UID fields. This holds on insert and on edit, for costing
    // lines, project elements and template elements. The demo projects' GUIDs end in their id, as
    // 0005 for project 5.
    void stampingOverridesWhatTheWindowPut()
    {
        QFETCH(bool, odbc);
        SKIP_WITHOUT_ODBC(odbc);
        Demo demo(odbc);
        TdmVRX03& dm = *demo.dm;
        dm.AbrirCosteos(5);
        const QString uid = QStringLiteral("{50000000-0000-4000-8000-000000000005}");
        // Project 1's id and UID are typed on purpose; after the post the row carries project 5's.
        dm.fdqProduccionCosteos.Append();
        dm.fdqProduccionCosteos.FieldByName(QStringLiteral("id_costeo")).SetAsInteger(2);
        dm.fdqProduccionCosteos.FieldByName(QStringLiteral("id_produccion")).SetAsInteger(1);
        dm.fdqProduccionCosteos.FieldByName(QStringLiteral("UID"))
            .SetAsString(QStringLiteral("{50000000-0000-4000-8000-000000000001}"));
        dm.fdqProduccionCosteos.Post();
        // The key the database assigned is read back from the posted row.
        const qint64 id = dm.fdqProduccionCosteos.FieldByName(QStringLiteral("id_produccionCosteo")).AsLargeInt();
        QCOMPARE(
            demo.Valor(QStringLiteral("select id_produccion from Produccion_Costeos where id_produccionCosteo = ?"),
                       {id})
                .toInt(),
            5);
        QCOMPARE(demo.Valor(QStringLiteral("select UID from Produccion_Costeos where id_produccionCosteo = ?"), {id})
                     .toString(),
                 uid);
        // the new-record defaults of a costing line
        QCOMPARE(
            demo.Valor(QStringLiteral("select id_usuario from Produccion_Costeos where id_produccionCosteo = ?"), {id})
                .toInt(),
            2);
        // A new costing line also gets the acting user and a profit percentage of 15.5.
        QCOMPARE(Dinero(demo.Valor(
                     QStringLiteral("select Porcentaje_Ganancia from Produccion_Costeos where id_produccionCosteo = ?"),
                     {id})),
                 rtl::Currency::FromString(QStringLiteral("15.5")));
        // an edited row is stamped again
        dm.fdqProduccionCosteos.Edit();
        dm.fdqProduccionCosteos.FieldByName(QStringLiteral("id_produccion")).SetAsInteger(3);
        dm.fdqProduccionCosteos.Post();
        QCOMPARE(
            demo.Valor(QStringLiteral("select id_produccion from Produccion_Costeos where id_produccionCosteo = ?"),
                       {id})
                .toInt(),
            5);

        // the other project children and the template's
        dm.AbrirPartidas(5);
        dm.fdqProduccionElementos.Append();
        dm.fdqProduccionElementos.FieldByName(QStringLiteral("id_produccion")).SetAsInteger(2);
        dm.fdqProduccionElementos.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("E"));
        dm.fdqProduccionElementos.Post();
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Elementos"),
                             QStringLiteral("id_produccion = 5 and UID = '%1'").arg(uid)),
                 1);
        // Template 2 is current, so the new element is stored under it with its UID. The count of
        // 2 includes the element with that UID that template 2 already stored.
        dm.AbrirPlantillasPartidas(2);
        dm.fdqPlantillaElementos.Append();
        dm.fdqPlantillaElementos.FieldByName(QStringLiteral("id_plantilla")).SetAsInteger(1);
        dm.fdqPlantillaElementos.FieldByName(QStringLiteral("UID")).SetAsString(uid);
        dm.fdqPlantillaElementos.Post();
        QCOMPARE(demo.Contar(QStringLiteral("Plantillas_Elementos"),
                             QStringLiteral("id_plantilla = 2 and UID = '%1'").arg(dm.UIDPlantilla())),
                 2);
    }

    // Each row fits Total_Cliente = Total_MORVE × (100 + Porcentaje_Ganancia) / 100, kept to four
    // decimals: 1000 at 15.5 gives 1155, 500 at 10 gives 550, 500 at 20 gives 600, and 0 % leaves
    // 123.4567 as it is.
    void costingLineArithmetic_data()
    {
        QTest::addColumn<QString>("morve");
        QTest::addColumn<QString>("porcentaje");
        QTest::addColumn<QString>("cliente");
        QTest::newRow("15.50 %") << "1000"
                                 << "15.5"
                                 << "1155";
        QTest::newRow("10 %") << "500"
                              << "10"
                              << "550";
        QTest::newRow("20 %") << "500"
                              << "20"
                              << "600";
        QTest::newRow("no percentage") << "123.4567"
                                       << "0"
                                       << "123.4567";
        QTest::newRow("rounds to four decimals") << "0.0001"
                                                 << "50"
                                                 << "0.0002";  // 0.00015, halves to even
        QTest::newRow("rounds down") << "0.0003"
                                     << "50"
                                     << "0.0004";  // 0.00045 in binary is below
    }
    // Runs every row on both the project and the template costing lines. Total_Cliente is computed
    // as soon as a field changes on an unposted row, so nothing is written, and Cancel discards
    // the row. Both sides are compared through ToString, so the rounded digits must match exactly.
    void costingLineArithmetic()
    {
        QFETCH(QString, morve);
        QFETCH(QString, porcentaje);
        QFETCH(QString, cliente);
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        // Iteration 0 uses project 5's lines and iteration 1 uses template 2's; the same query
        // reference q serves both.
        for (int plantilla = 0; plantilla < 2; ++plantilla) {
            db::Query& q = plantilla ? dm.fdqPlantillaCosteos : dm.fdqProduccionCosteos;
            if (plantilla)
                dm.AbrirPlantillasCosteos(2);
            else
                dm.AbrirCosteos(5);
            q.Append();
            // The percentage is set before the cost here; the next test sets them in the other
            // order.
            q.FieldByName(QStringLiteral("Porcentaje_Ganancia")).SetAsString(porcentaje);
            q.FieldByName(QStringLiteral("Total_MORVE")).SetAsString(morve);
            QCOMPARE(q.FieldByName(QStringLiteral("Total_Cliente")).AsCurrency().ToString(),
                     rtl::Currency::FromString(cliente).ToString());
            q.Cancel();
        }
    }

    // The client total follows a change to either field: 500 at 10 % gives 550, and changing the
    // percentage to 20 recomputes it to 600 with no new cost entered.
    void changingThePercentageRecomputes()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        dm.AbrirCosteos(5);
        dm.fdqProduccionCosteos.Append();
        dm.fdqProduccionCosteos.FieldByName(QStringLiteral("Porcentaje_Ganancia")).SetAsInteger(10);
        dm.fdqProduccionCosteos.FieldByName(QStringLiteral("Total_MORVE")).SetAsInteger(500);
        QCOMPARE(dm.fdqProduccionCosteos.FieldByName(QStringLiteral("Total_Cliente")).AsCurrency(), rtl::Currency(550));
        dm.fdqProduccionCosteos.FieldByName(QStringLiteral("Porcentaje_Ganancia")).SetAsInteger(20);
        QCOMPARE(dm.fdqProduccionCosteos.FieldByName(QStringLiteral("Total_Cliente")).AsCurrency(), rtl::Currency(600));
    }

    void lineArithmeticAndProjectTotal_data() { testsupport::AddDrivers(); }
    // Project lines compute Importe = Cantidad × Precio_Unitario as they change. Posting a line
    // sums every line of the project into the header's Total in memory and leaves the header in
    // Edit for the caller to post; the database keeps the old total until then.
    void lineArithmeticAndProjectTotal()
    {
        QFETCH(bool, odbc);
        SKIP_WITHOUT_ODBC(odbc);
        Demo demo(odbc);
        TdmVRX03& dm = *demo.dm;
        dm.AbrirPartidas(1);
        db::Query& p = dm.fdqProduccionPartidas;
        QVERIFY(p.Locate(QStringLiteral("id_produccionPartida"), 3));
        // Kept so that the edit below can be checked to leave the cursor on the same line.
        const int recNo = p.RecNo();
        // A new line takes its element from the current element, here the last one, id 2, and
        // starts with quantity 1.
        dm.fdqProduccionElementos.Last();
        p.Append();
        QCOMPARE(p.FieldByName(QStringLiteral("Cantidad")).AsInteger(), 1);
        QCOMPARE(p.FieldByName(QStringLiteral("id_produccionelemento")).AsInteger(), 2);
        p.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(3);
        p.FieldByName(QStringLiteral("Precio_Unitario")).SetAsString(QStringLiteral("12.50"));
        // 3 × 12.50 = 37.50.
        QCOMPARE(p.FieldByName(QStringLiteral("Importe")).AsCurrency(),
                 rtl::Currency::FromString(QStringLiteral("37.5")));
        p.Post();
        // lines 77800 + 265000 + 9700 + 74000 + 37.50; the header is assigned, not posted
        const rtl::Currency total = rtl::Currency::FromString(QStringLiteral("426537.5"));
        QCOMPARE(dm.fdqProduccion.FieldByName(QStringLiteral("Total")).AsCurrency(), total);
        QCOMPARE(dm.fdqProduccion.State(), db::DataSetState::Edit);
        QCOMPARE(Dinero(demo.Valor(QStringLiteral("select Total from Produccion where id_produccion = 1"))),
                 rtl::Currency(426500));
        QCOMPARE(
            demo.Contar(QStringLiteral("Produccion_Partidas"), QStringLiteral("id_produccion = 1 and Importe = 37.5")),
            1);
        // editing a line keeps the current line
        QVERIFY(p.Locate(QStringLiteral("id_produccionPartida"), 3));
        p.Edit();
        p.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(1);
        p.Post();
        // Posting an edited line re-reads the lines and returns to the same line, not to the first
        // or the last one.
        QCOMPARE(p.RecNo(), recNo);
        QCOMPARE(p.FieldByName(QStringLiteral("id_produccionPartida")).AsInteger(), 3);
        QCOMPARE(dm.fdqProduccion.FieldByName(QStringLiteral("Total")).AsCurrency(),
                 rtl::Currency::FromString(QStringLiteral("421687.5")));
        dm.fdqProduccion.Post();
        QCOMPARE(Dinero(demo.Valor(QStringLiteral("select Total from Produccion where id_produccion = 1"))),
                 rtl::Currency::FromString(QStringLiteral("421687.5")));
    }

    // Two users change different costing lines of one project and both store the header: each header store
    // reads the lines as stored inside its own transaction, so the last one agrees with every stored line.
    void twoUsersStoringOneHeaderAgreeWithTheStoredLines_data() { testsupport::AddDrivers(); }
    // b is a second module with its own connection and user 3. In ODBC mode its connection is set
    // by hand to the fixture's file through the SQLite3 driver; otherwise it reads config.ini and
    // connects with AbrirDB.
    void twoUsersStoringOneHeaderAgreeWithTheStoredLines()
    {
        QFETCH(bool, odbc);
        SKIP_WITHOUT_ODBC(odbc);
        Demo demo(odbc);
        TdmVRX03& a = *demo.dm;
        TdmVRX03 b(nullptr);
        if (odbc) {
            b.fdcMain.SetDriverName(QStringLiteral("SQLite"));
            b.fdcMain.SetUseOdbc(true);
            b.fdcMain.SetOdbcDriver(QStringLiteral("SQLite3"));
            b.fdcMain.SetDatabase(demo.Carpeta().File(QStringLiteral("demo.db")));
            b.fdcMain.Open();
        } else {
            b.DatosBase()->CargarConfig();
            QVERIFY(b.AbrirDB());
        }
        b.Usuario()->SetIDUsuario(3);
        a.AbrirCosteos(1);
        b.AbrirCosteos(1);
        // Edits one costing line chosen by its position and posts it, then sets the header's Total
        // from that module's own loaded lines, as a window does after the totals question.
        auto cambiar = [](TdmVRX03& dm, int fila, const char* valor) {
            db::Query& l = dm.fdqProduccionCosteos;
            l.SetRecNo(fila);
            l.Edit();
            l.FieldByName(QStringLiteral("Total_MORVE")).SetAsString(QString::fromLatin1(valor));
            l.Post();
            // "Sí" to the totals question: the header's total is the client sum the window shows
            dm.fdqProduccion.FieldByName(QStringLiteral("Total"))
                .SetAsCurrency(*TdmVRX03::SumaLineas(l, QStringLiteral("Total_Cliente")));
        };
        cambiar(a, 1, "1234.5");
        cambiar(b, 2, "777");
        // Both lines are posted before either header is stored, so each module's loaded lines miss
        // the other's change. Only sums read from the table when the header is stored can match
        // both of them.
        a.GuardarEncabezadoConTotales(false, TdmVRX03::TLineas::Costeos);
        b.GuardarEncabezadoConTotales(false, TdmVRX03::TLineas::Costeos);
        const QString suma = QStringLiteral("select sum(%1) from Produccion_Costeos where id_produccion = 1");
        QCOMPARE(Dinero(demo.Valor(QStringLiteral("select Costo from Produccion where id_produccion = 1"))),
                 Dinero(demo.Valor(suma.arg(QStringLiteral("Total_MORVE")))));
        QCOMPARE(Dinero(demo.Valor(QStringLiteral("select Total from Produccion where id_produccion = 1"))),
                 Dinero(demo.Valor(suma.arg(QStringLiteral("Total_Cliente")))));
        // Both edits reached the table, so neither store undid the other's line.
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Costeos"), QStringLiteral("Total_MORVE in (1234.5, 777)")), 2);
    }

    // A costing value that would make its header's cost or total one the database cannot hold exactly is
    // refused before the line is written; a header whose stored lines already sum past it is left as stored
    // when its window is refused, so that the close does not fail.
    void aCostingValueTheHeaderCannotHoldIsRefused()
    {
        // The value has 11 integer digits and 4 decimals. Added to the other lines of project 1,
        // it gives a cost the header cannot hold exactly, so the post throws EDatabaseError.
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        dm.AbrirCosteos(1);
        db::Query& l = dm.fdqProduccionCosteos;
        const QVariant antes =
            demo.Valor(QStringLiteral("select Total_MORVE from Produccion_Costeos where id_produccion = 1 "
                                      "order by id_produccionCosteo limit 1"));
        l.First();
        l.Edit();
        l.FieldByName(QStringLiteral("Total_MORVE")).SetAsString(QStringLiteral("99999999999.9999"));
        QVERIFY_THROWS_EXCEPTION(db::EDatabaseError, l.Post());
        // A refused post leaves the row in Edit with the stored value untouched, so the user can
        // correct it.
        QCOMPARE(l.State(), db::DataSetState::Edit);
        QCOMPARE(demo.Valor(QStringLiteral("select Total_MORVE from Produccion_Costeos where id_produccion = 1 "
                                           "order by id_produccionCosteo limit 1")),
                 antes);
        // Cancelled before the direct update, so the module holds no pending edit of its own.
        l.Cancel();
        // stored by someone else past the limit: the refused path keeps the header as it is
        demo.Exec(
            QStringLiteral("update Produccion_Costeos set Total_MORVE = 99999999999.9999 where id_produccion = 1"));
        const QVariant costo = demo.Valor(QStringLiteral("select Costo from Produccion where id_produccion = 1"));
        // Every line of project 1 now holds the limit value, so their sum is past it.
        // ConservarTotales(false, Costeos) must then leave the stored Costo as it was instead of
        // failing.
        dm.ConservarTotales(false, TdmVRX03::TLineas::Costeos);
        QCOMPARE(demo.Valor(QStringLiteral("select Costo from Produccion where id_produccion = 1")), costo);
    }

    // A line's sub-items read alone, as a nested grid links them (a range on the line's key), are that
    // line's, as stored, and no other's: a sub-item of no line never shows under a new line not yet stored.
    void aLineReadsOnlyItsSubItems_data()
    {
        // The index chooses the matching entries of the table, key, dataset, source and sub-item
        // query arrays below.
        QTest::addColumn<int>("origen");
        QTest::newRow("project") << 0;
        QTest::newRow("template") << 1;
        QTest::newRow("order") << 2;
    }
    void aLineReadsOnlyItsSubItems()
    {
        QFETCH(int, origen);
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        const char* const tablas[] = {"Produccion_Subpartidas", "Plantillas_Subpartidas", "Pedidos_Subpartidas"};
        const char* const claves[] = {"id_produccionPartida", "id_plantillaProducto", "id_pedidodetalle"};
        const QString tabla = QLatin1String(tablas[origen]);
        const QString clave = QLatin1String(claves[origen]);
        // Stores a sub-item whose line key is null in the chosen table; it must never show under
        // any line.
        demo.Exec(QStringLiteral("insert into %1 (%2, UID, Descripcion) values "
                                 "(null, '{90000000-0000-4000-8000-000000000001}', 'sin partida')")
                      .arg(tabla, clave));
        if (origen == 1)
            dm.AbrirPlantillasPartidas(1);
        else
            dm.AbrirPartidas(1);  // project 1 comes from order 1
        db::Dataset& lineas = origen == 0   ? static_cast<db::Dataset&>(dm.fdqProduccionPartidas)
                              : origen == 1 ? static_cast<db::Dataset&>(dm.fdqPlantillaPartidas)
                                            : static_cast<db::Dataset&>(dm.fdqPedidoDetalle);
        db::DataSource& fuente = origen == 0   ? dm.dtsProduccionPartidas
                                 : origen == 1 ? dm.dtsPlantillaPartidas
                                               : dm.dtsPedidoDetalle;
        TFDQueryAcotada& subpartidas = origen == 0   ? dm.fdqProduccionSubpartidas
                                       : origen == 1 ? dm.fdqPlantillaSubpartidas
                                                     : dm.fdqPedidoSubpartidas;
        // Both datasets are opened first, then linked as a nested grid would link them: the line
        // key as master field, the line source as master, and an index on the same key.
        lineas.Open();
        subpartidas.Open();
        subpartidas.SetMasterFields(clave);
        subpartidas.SetMasterSource(&fuente);
        subpartidas.SetIndexFieldNames(clave);

        int conSubpartidas = 0;
        // For each line, the linked sub-items must equal a direct count by that key, and each of
        // them must carry that key.
        for (lineas.First(); !lineas.Eof(); lineas.Next()) {
            const qint64 linea = lineas.FieldByName(clave).AsLargeInt();
            const int guardadas =
                demo.Valor(QStringLiteral("select count(*) from %1 where %2 = %3").arg(tabla, clave).arg(linea))
                    .toInt();
            QCOMPARE(subpartidas.RecordCount(), guardadas);
            for (subpartidas.First(); !subpartidas.Eof(); subpartidas.Next())
                QCOMPARE(subpartidas.FieldByName(clave).AsLargeInt(), linea);
            if (guardadas > 0) ++conSubpartidas;
        }
        // At least one line has sub-items, so the checks above are not empty.
        QVERIFY(conSubpartidas > 0);
        if (origen == 2) return;  // order lines are never added here
        // A new line's key is null until it is stored, and the null-key sub-item inserted above
        // must still not appear under it.
        lineas.Append();
        QVERIFY(lineas.FieldByName(clave).IsNull());
        QCOMPARE(subpartidas.RecordCount(), 0);
        lineas.Cancel();
    }

    // Choosing a product on a project line reads the product list on first use and copies the
    // product's Tipo into Observaciones, its Descripcion and its price. Importe is then recomputed
    // with the line's quantity.
    void productChoiceFillsTheLine()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        dm.AbrirPartidas(5);
        // the first product chosen reads the list it comes from
        db::Query& p = dm.fdqProduccionPartidas;
        p.Append();
        p.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(2);
        QVERIFY(!dm.fdqProductos_MP.Active());
        p.FieldByName(QStringLiteral("id_producto")).SetAsInteger(201);
        QVERIFY(dm.fdqProductos_MP.Active());
        QCOMPARE(dm.fdqProductos_MP.FieldByName(QStringLiteral("id_producto")).AsInteger(), 201);
        const rtl::Currency precio = dm.fdqProductos_MP.FieldByName(QStringLiteral("Precio")).AsCurrency();
        QCOMPARE(precio, rtl::Currency::FromString(QStringLiteral("38900")));
        QCOMPARE(p.FieldByName(QStringLiteral("Observaciones")).AsString(),
                 dm.fdqProductos_MP.FieldByName(QStringLiteral("Tipo")).AsString());
        QCOMPARE(p.FieldByName(QStringLiteral("Descripcion")).AsString(),
                 dm.fdqProductos_MP.FieldByName(QStringLiteral("Descripcion")).AsString());
        QCOMPARE(p.FieldByName(QStringLiteral("Precio_Unitario")).AsCurrency(), precio);
        // 2 × 38900 = 77800.
        QCOMPARE(p.FieldByName(QStringLiteral("Importe")).AsCurrency(), rtl::Currency(2) * precio);
        // a caller that left the list elsewhere still gets the chosen product
        dm.fdqProductos_MP.First();
        p.FieldByName(QStringLiteral("id_producto")).SetAsInteger(101);
        QCOMPARE(
            p.FieldByName(QStringLiteral("Descripcion")).AsString(),
            dm.fdqProductos_MP.Lookup(QStringLiteral("id_producto"), {101}, QStringLiteral("Descripcion")).toString());

        // template lines take the price only while theirs is exactly zero
        dm.AbrirPlantillasPartidas(1);
        // Template lines copy the price only while theirs is zero: 201 sets 38900, and the later
        // 101 leaves it. Importe is not computed on a product choice and stays null.
        db::Query& t = dm.fdqPlantillaPartidas;
        t.Append();
        QCOMPARE(t.FieldByName(QStringLiteral("Precio_Unitario")).AsCurrency(), rtl::Currency(0));
        t.FieldByName(QStringLiteral("id_producto")).SetAsInteger(201);
        QCOMPARE(t.FieldByName(QStringLiteral("Precio_Unitario")).AsCurrency(), precio);
        t.FieldByName(QStringLiteral("id_producto")).SetAsInteger(101);
        QCOMPARE(t.FieldByName(QStringLiteral("Precio_Unitario")).AsCurrency(), precio);
        QVERIFY(t.FieldByName(QStringLiteral("Importe")).IsNull());
    }

    // Choosing an order on the header copies the order's client, moves the client list onto that
    // client, and builds the description as "Pedido <folio> de cliente <Razon_Social>".
    // Fecha_Promesa is taken from the order's Fecha_Entrega; order 3 has folio 1203.
    void orderChoiceFillsTheHeader()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        dm.AbrirProduccion(5);
        QVERIFY(dm.fdqPedidos.Locate(QStringLiteral("id_pedido"), 3));
        dm.fdqProduccion.FieldByName(QStringLiteral("id_pedido")).SetAsInteger(3);
        QCOMPARE(dm.fdqProduccion.FieldByName(QStringLiteral("id_cliente")).AsInteger(), 3);
        QCOMPARE(dm.fdqClientes.FieldByName(QStringLiteral("id_cliente")).AsInteger(), 3);
        const QString razon = dm.fdqClientes.FieldByName(QStringLiteral("Razon_Social")).AsString();
        QCOMPARE(dm.fdqProduccion.FieldByName(QStringLiteral("Descripcion")).AsString(),
                 QStringLiteral("Pedido 1203 de cliente ") + razon);
        QCOMPARE(dm.fdqProduccion.FieldByName(QStringLiteral("Fecha_Promesa")).AsQDateTime(),
                 dm.fdqPedidos.FieldByName(QStringLiteral("Fecha_Entrega")).AsQDateTime());
        // the list left on another order: the chosen one is found
        dm.fdqPedidos.First();
        dm.fdqProduccion.FieldByName(QStringLiteral("id_pedido")).SetAsInteger(2);
        QCOMPARE(dm.fdqProduccion.FieldByName(QStringLiteral("Descripcion")).AsString().left(12),
                 QStringLiteral("Pedido 1202 "));
        QCOMPARE(dm.fdqProduccion.FieldByName(QStringLiteral("id_cliente")).AsInteger(), 2);
        // an order that is not in the list changes nothing else
        dm.fdqProduccion.FieldByName(QStringLiteral("id_pedido")).SetAsInteger(4);
        QCOMPARE(dm.fdqProduccion.FieldByName(QStringLiteral("id_cliente")).AsInteger(), 2);
    }

    void templateTotalCoversEveryElement_data() { testsupport::AddDrivers(); }
    // Template lines show only the current element's. Posting one still sums Importe over every
    // element of the template into the header's Total, in memory, and leaves the header in Edit.
    void templateTotalCoversEveryElement()
    {
        QFETCH(bool, odbc);
        SKIP_WITHOUT_ODBC(odbc);
        Demo demo(odbc);
        TdmVRX03& dm = *demo.dm;
        const rtl::Currency antes =
            Dinero(demo.Valor(QStringLiteral("select sum(Importe) from Plantillas_Partidas where id_plantilla = 1")));
        dm.AbrirPlantillasPartidas(1);
        QVERIFY(dm.fdqPlantillaElementos.Locate(QStringLiteral("id_plantillaelemento"), 2));
        QCOMPARE(dm.fdqPlantillaPartidas.RecordCount(), 1);  // the lines of the current element only
        dm.fdqPlantillaPartidas.Append();
        dm.fdqPlantillaPartidas.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(1);
        // Importe is set directly to one raw unit, so the new total is exactly the old sum plus
        // FromRaw(1).
        dm.fdqPlantillaPartidas.FieldByName(QStringLiteral("Importe")).SetAsString(QStringLiteral("0.0001"));
        dm.fdqPlantillaPartidas.Post();
        QCOMPARE(demo.Contar(QStringLiteral("Plantillas_Partidas"),
                             QStringLiteral("id_plantilla = 1 and id_plantillaelemento = 2")),
                 2);
        QCOMPARE(dm.fdqPlantillas.FieldByName(QStringLiteral("Total")).AsCurrency(), antes + rtl::Currency::FromRaw(1));
        QVERIFY(dm.fdqPlantillas.State() == db::DataSetState::Edit);
    }

    // A project sub-item is refused only on an empty description, so blanks pass. A template
    // sub-item is refused when its description is empty. Each side's message is compared exactly.
    void subItemRules_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("error");
        const QString proyecto = QStringLiteral("La descripci\u00f3n no  puede estar en blanco");
        const QString plantilla = QStringLiteral("La descripci\u00f3n no puede estar en blanco");
        QTest::newRow("project, empty") << false << "" << proyecto;
        QTest::newRow("project, blanks pass") << false << "   "
                                              << "";
        QTest::newRow("template, empty") << true << "" << plantilla;
        QTest::newRow("template, text") << true << "Soldar"
                                        << "";
    }
    // A new sub-item takes its line key from the current line and its UID from the project or
    // template. A refused post throws a plain rtl::Exception, leaves the row in Insert, and Cancel
    // restores the count.
    void subItemRules()
    {
        QFETCH(bool, plantilla);
        QFETCH(QString, descripcion);
        QFETCH(QString, error);
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        db::Query& s = plantilla ? static_cast<db::Query&>(dm.fdqPlantillaSubpartidas) : dm.fdqProduccionSubpartidas;
        if (plantilla) {
            dm.AbrirPlantillasPartidas(1);
            QVERIFY(dm.fdqPlantillaPartidas.Locate(QStringLiteral("id_plantillaProducto"), 1));
        } else {
            dm.AbrirPartidas(1);
            QVERIFY(dm.fdqProduccionPartidas.Locate(QStringLiteral("id_produccionPartida"), 2));
        }
        const int antes = s.RecordCount();
        s.Append();
        // the line and GUID of the new sub-item
        const QString linea =
            plantilla ? QStringLiteral("id_plantillaProducto") : QStringLiteral("id_produccionPartida");
        QCOMPARE(s.FieldByName(linea).AsInteger(), plantilla ? 1 : 2);
        QCOMPARE(s.FieldByName(QStringLiteral("UID")).AsString(),
                 plantilla ? dm.UIDPlantilla() : QStringLiteral("{50000000-0000-4000-8000-000000000001}"));
        // The empty rows leave Descripcion unset, so those rows test a description that was never
        // typed.
        if (!descripcion.isEmpty()) s.FieldByName(QStringLiteral("Descripcion")).SetAsString(descripcion);
        if (error.isEmpty()) {
            s.Post();
            QCOMPARE(s.RecordCount(), antes + 1);
            return;
        }
        try {
            s.Post();
            QFAIL("posted");
        } catch (const rtl::Exception& e) {
            QCOMPARE(e.Message(), error);
            QCOMPARE(e.ClassName(), QStringLiteral("Exception"));
        }
        QCOMPARE(s.State(), db::DataSetState::Insert);
        s.Cancel();
        QCOMPARE(s.RecordCount(), antes);
    }

    void progressAverages_data() { testsupport::AddDrivers(); }
    // ActualizarAvanceCosteo sums a costing line's progress events into that line.
    // ActualizarAvanceGeneral stores the whole-number average of the project's lines as the
    // project's Avance and posts the header; with no lines the result is 0.
    void progressAverages()
    {
        QFETCH(bool, odbc);
        SKIP_WITHOUT_ODBC(odbc);
        Demo demo(odbc);
        TdmVRX03& dm = *demo.dm;
        dm.AbrirAvance(5);
        // no costing lines: 0
        dm.ActualizarAvanceGeneral();
        QCOMPARE(demo.Valor(QStringLiteral("select Avance from Produccion where id_produccion = 5")).toInt(), 0);
        // two lines; events add up per line, the project takes the integer average
        qint64 lineas[2];
        for (qint64& l : lineas) {
            // Two new lines on concept 1, with their assigned keys kept for the events.
            dm.fdqProduccionCosteos.Append();
            dm.fdqProduccionCosteos.FieldByName(QStringLiteral("id_costeo")).SetAsInteger(1);
            dm.fdqProduccionCosteos.Post();
            l = dm.fdqProduccionCosteos.FieldByName(QStringLiteral("id_produccionCosteo")).AsLargeInt();
        }
        // Pairs of {line index, progress}: the first line gets 30 + 20 = 50 and the second gets
        // 75.
        const int eventos[][2] = {{0, 30}, {0, 20}, {1, 75}};
        for (const auto& e : eventos) {
            dm.fdqProduccionAvance.Append();
            // A new event starts with EVENTTYPE 0, the acting user and a date.
            QCOMPARE(dm.fdqProduccionAvance.FieldByName(QStringLiteral("EVENTTYPE")).AsInteger(), 0);
            QCOMPARE(dm.fdqProduccionAvance.FieldByName(QStringLiteral("id_usuario")).AsInteger(), 2);
            QVERIFY(!dm.fdqProduccionAvance.FieldByName(QStringLiteral("Fecha")).IsNull());
            dm.fdqProduccionAvance.FieldByName(QStringLiteral("id_produccionCosteo")).SetAsLargeInt(lineas[e[0]]);
            dm.fdqProduccionAvance.FieldByName(QStringLiteral("Avance")).SetAsInteger(e[1]);
            dm.fdqProduccionAvance.Post();
        }
        dm.ActualizarAvanceCosteo(uint64_t(lineas[0]));
        // Each update leaves the costing lines on the line it updated.
        QCOMPARE(dm.fdqProduccionCosteos.FieldByName(QStringLiteral("id_produccionCosteo")).AsLargeInt(), lineas[0]);
        dm.ActualizarAvanceCosteo(uint64_t(lineas[1]));
        dm.ActualizarAvanceGeneral();
        QCOMPARE(demo.Valor(QStringLiteral("select Avance from Produccion_Costeos where id_produccionCosteo = ?"),
                            {lineas[0]})
                     .toInt(),
                 50);
        QCOMPARE(demo.Valor(QStringLiteral("select Avance from Produccion_Costeos where id_produccionCosteo = ?"),
                            {lineas[1]})
                     .toInt(),
                 75);
        // (50 + 75) / 2 = 62.5, stored as 62.
        QCOMPARE(demo.Valor(QStringLiteral("select Avance from Produccion where id_produccion = 5")).toInt(), 62);
        QCOMPARE(dm.fdqProduccion.State(), db::DataSetState::Browse);
        // a costing line that is not the project's changes nothing
        const QVariant antes =
            demo.Valor(QStringLiteral("select Avance from Produccion_Costeos where id_produccionCosteo = 1"));
        dm.ActualizarAvanceCosteo(1);
        dm.ActualizarAvanceCosteo(987654);
        QCOMPARE(demo.Valor(QStringLiteral("select Avance from Produccion_Costeos where id_produccionCosteo = 1")),
                 antes);
        QCOMPARE(dm.fdqProduccionCosteos.FieldByName(QStringLiteral("id_produccionCosteo")).AsLargeInt(), lineas[1]);
    }

    void generarCosteos_data() { testsupport::AddDrivers(); }
    // GenerarCosteos deletes the current project's progress events and costing lines, then writes
    // one zero line per active concept, stamped like any new line. Other projects' events and
    // lines stay as they were. The datasets are left showing the new lines, an open empty event
    // list, and the concept catalogue back on its first record.
    void generarCosteos()
    {
        QFETCH(bool, odbc);
        SKIP_WITHOUT_ODBC(odbc);
        Demo demo(odbc);
        TdmVRX03& dm = *demo.dm;
        dm.AbrirAvance(1);
        dm.GenerarCosteos();
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Avance"), QStringLiteral("id_produccion = 1")), 0);
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Avance"), QStringLiteral("id_produccion = 3")), 2);
        // one line per active concept, in their order, all at zero
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Costeos"), QStringLiteral("id_produccion = 1")), 6);
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Costeos"),
                             QStringLiteral("id_produccion = 1 and Total_MORVE = 0 and Total_Cliente = 0 and Avance = "
                                            "0 and coalesce(Notas, '') = '' "
                                            "and id_usuario = 2 and Porcentaje_Ganancia = 15.5 and UID = "
                                            "'{50000000-0000-4000-8000-000000000001}'")),
                 6);
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Costeos"),
                             QStringLiteral("id_produccion = 1 and id_costeo in (7, 8)")),
                 0);
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Costeos"), QStringLiteral("id_produccion = 3")), 2);
        QCOMPARE(dm.fdqProduccionCosteos.RecordCount(), 6);
        QVERIFY(dm.fdqProduccionAvance.Active());
        QCOMPARE(dm.fdqProduccionAvance.RecordCount(), 0);
        QCOMPARE(dm.fdqCosteos.RecNo(), 1);

        // the template counterpart
        dm.AbrirPlantillasCosteos(1);
        // The template version writes the same 6 lines under the current template and its UID.
        // SQLite matches table names without regard to case, so "plantillas_Costeos" finds the
        // table.
        dm.GenerarCosteosPlantilla();
        QCOMPARE(demo.Contar(QStringLiteral("plantillas_Costeos"), QStringLiteral("id_plantilla = 1")), 6);
        QCOMPARE(demo.Contar(QStringLiteral("plantillas_Costeos"),
                             QStringLiteral(
                                 "id_plantilla = 1 and Total_Cliente = 0 and Porcentaje_Ganancia = 15.5 and UID = '%1'")
                                 .arg(dm.UIDPlantilla())),
                 6);
    }
};

// QTEST_MAIN supplies main for this case, and the .moc include builds the Q_OBJECT class defined
// in this .cpp.
QTEST_MAIN(TestDVRX03Reglas)
#include "tst_dvrx03_reglas.moc"
