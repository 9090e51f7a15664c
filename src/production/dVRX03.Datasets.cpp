/*
 * Declares every dataset of the module and then the data sources over them. Each dataset goes
 * through Declarar, which names and registers it, sets connection and SQL, adds its fields in the
 * listed order, and records each field in FCampos under the lower-case dataset name followed by
 * the lower-case column name. Campo is then called with the dataset name joined to the column
 * name. Shared column sets are small functions joined with operator+, and DeclararSubpartidas and
 * DeclararArchivos declare the sub-item and file datasets alike. DeclararDatasets fixes the order:
 * all areas first, then the read-only lists, then the data sources.
 */
#include "production/dVRX03.h"

#include "production/dVRX03.TiposCampo.h"

// The data module's datasets, their fields and data sources, declared once at construction.

namespace {

using namespace tiposcampo;

// Display masks handed to SetDisplayFormat: the short one on project and template dates, the one
// with the time on order dates and on the clone's dates.
constexpr char sFechaCorta[] = "dd-mmm-yyyy";
constexpr char sFechaHora[] = "dd-mmm-yyyy hh:mm ampm";
// The money mask goes on unit prices and amounts of template and order lines, the percent one on
// the profit percentage of costings.
constexpr char sPesos[] = "$ #,###,##0.00";
constexpr char sPorcentaje[] = "0.00%";

// A column name as QString::toLower gives it, for names of ASCII letters, digits and underscores.
QString MinusculasAscii(const char* ANombre)
{
    // Latin-1, then an in-place shift of A to Z only: "id_PlantillaDocumento" becomes
    // "id_plantilladocumento". The assertion stops non-ASCII names in debug builds only; in other
    // builds such characters pass through unchanged, so the key can differ from what toLower
    // gives.
    QString s = QString::fromLatin1(ANombre);
    for (QChar& c : s) {
        Q_ASSERT(c.unicode() < 0x80);
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return s;
}

// A project's own columns, as the project's header and its clone read them.
TCampos Proyecto()
{
    // Seventeen columns; fdqProduccion appends its own after them, while fdqClonarProyecto
    // declares just these, so a clone carries none of the order, address or contact columns.
    return {{"id_produccion", LI}, {"id_pedido", LI},    {"id_cliente", LI}, {"id_usuario", LI},
            {"UID", GU, 38},       {"Status", SI},       {"Fecha", DT},      {"Fecha_Produccion", DT},
            {"Fecha_Promesa", DT}, {"Fecha_Cierre", DT}, {"Folio", LI},      {"Descripcion", ST, 150},
            {"Avance", IN},        {"Costo", CU},        {"Total", CU},      {"Notas", WM},
            {"id_plantilla", LI}};
}

// The address of orders, projects, customers' addresses and their fiscal address.
TCampos Domicilio()
{
    // Eight columns, appended in this order after each dataset's own leading columns and, in the
    // two headers, followed by Contacto().
    return {{"Calle", ST, 100},    {"Exterior", ST, 10}, {"Interior", ST, 10}, {"Colonia", ST, 50},
            {"Municipio", ST, 50}, {"Estado", ST, 50},   {"Pais", ST, 50},     {"CP", ST, 6}};
}

// Who to call about an order or a project.
TCampos Contacto()
{
    // Used only by the project and order headers, right after Domicilio().
    return {{"Telefonos", ST, 50}, {"Contacto", ST, 100}, {"Celular", ST, 20}, {"Mail", ST, 100}};
}

void Ocultar(db::Dataset& ADataSet, std::initializer_list<const char*> ACampos)
{
    // Each name is looked up with FieldByName and set not visible; the field stays in the dataset
    // and in FCampos.
    for (const char* c : ACampos) ADataSet.FieldByName(QLatin1String(c)).SetVisible(false);
}

}  // namespace

TCampos operator+(TCampos A, const TCampos& B)
{
    // A is taken by value, so the left operand's list is a copy. B's declarations follow A's,
    // duplicates included, which makes a chain like Proyecto() + ... + Domicilio() give the fields
    // in reading order.
    A.Lista.insert(A.Lista.end(), B.Lista.begin(), B.Lista.end());
    return A;
}

void TdmVRX03::Declarar(db::Query& AQuery, const QString& ANombre, const QString& ASQL, const TCampos& ACampos)
{
    // Registered and named with the same string, and every dataset here shares the one connection
    // fdcMain.
    RegisterComponent(AQuery, ANombre);
    AQuery.SetName(ANombre);
    AQuery.SetConnection(&fdcMain);
    AQuery.SetSQL(ASQL);
    // the registry's key, the lower-case component name, made without a lower-casing per field: the column
    // names are plain ASCII
    const QString prefijo = ANombre.toLower();
    // Each declaration becomes a calculated field or a data field, in list order; with
    // "fdqPlantillas" and "Fecha" the registry key is "fdqplantillasfecha".
    for (const TCampoDecl& c : ACampos.Lista) {
        const QString col = QString::fromLatin1(c.Nombre);
        db::Field& f = c.Calculado ? AQuery.AddCalcField(col, c.Tipo, c.Tam) : AQuery.AddField(col, c.Tipo, c.Tam);
        FCampos.insert(prefijo + MinusculasAscii(c.Nombre), &f);
    }
}

void TdmVRX03::DeclararSubpartidas(db::Query& AQuery, const QString& ANombre, const QString& ASQL, const char* AClave,
                                   const char* ALinea, const char* ATabla)
{
    // Every sub-item dataset gets the same four columns: its own key, its line's key, UID and
    // Descripcion.
    Declarar(AQuery, ANombre, ASQL, {{AClave, LI}, {ALinea, LI}, {"UID", GU, 38}, {"Descripcion", WM}});
    // Without a table name (the clone and the order sub-items) no update table is set here and the
    // keys stay visible; the order sub-items set their table afterwards themselves.
    if (!ATabla) return;
    AQuery.SetUpdateTableName(QLatin1String(ATabla));
    Ocultar(AQuery, {AClave, ALinea, "UID"});
}

void TdmVRX03::DeclararArchivos(db::Query& AQuery, const QString& ANombre, const QString& ASQL, const char* AClave,
                                const char* AEncabezado)
{
    // The same eight columns for every file dataset; the trailing true makes Imagen a calculated
    // field, added through AddCalcField rather than read by the select.
    Declarar(AQuery, ANombre, ASQL,
             {{AClave, LI},
              {AEncabezado, LI},
              {"id_usuario", LI},
              {"UID", GU, 38},
              {"Documento", ST, 512},
              {"Extension", ST, 20},
              {"Descripcion", ST, 512},
              {"Imagen", IN, 0, true}});
}

void TdmVRX03::DeclararDatasets()
{
    // All area declarations run before the read-only marking and before DeclararFuentes binds the
    // data sources to the datasets.
    DeclararProyectos();
    DeclararPlantillas();
    DeclararPedidos();
    DeclararCatalogos();
    DeclararCopias();
    // Read-only lists: nothing inserts, edits or deletes through them.
    for (db::Query* q : {&fdqPedidos, &fdqProductos, &fdqProductos_MP, &fdqProductosPartidas, &fdqProductosSubpartidas,
                         &fdqCosteos, &fdqTiposArchivos, &fdqPersonal, &fdqClientes})
        q->SetReadOnly(true);
    DeclararFuentes();
}

void TdmVRX03::DeclararProyectos()
{
    // The columns of a project's lines, declared alike for the datasets that open a project and those that
    // copy one.
    const auto elementos = [this](db::Query& q, const QString& nombre, const QString& sql) {
        Declarar(q, nombre, sql,
                 {{"id_produccionelemento", LI},
                  {"id_produccion", LI},
                  {"id_producto", LI},
                  {"Descripcion", ST, 100},
                  {"UID", GU, 38}});
    };
    const auto partidas = [this](db::Query& q, const QString& nombre, const QString& sql) {
        Declarar(q, nombre, sql,
                 {{"id_produccionPartida", LI},
                  {"id_produccion", LI},
                  {"id_producto", LI},
                  {"UID", GU, 38},
                  {"Cantidad", IN},
                  {"Precio_Unitario", CU},
                  {"Importe", CU},
                  {"Observaciones", WM},
                  {"id_produccionelemento", LI},
                  {"Descripcion", ME}});
    };

    // The header's columns: the project's own, purchase order and paid amount, address, contact,
    // and the employee in charge, in that order.
    Declarar(fdqProduccion, QStringLiteral("fdqProduccion"),
             QStringLiteral("select * from Produccion where id_produccion = :id"),
             Proyecto() + TCampos{{"Orden_Compra_Cliente", ST, 20}, {"Pagado", CU}} + Domicilio() + Contacto() +
                 TCampos{{"id_empleado_encargado", LI}});
    // The key this field got, "fdqproduccion" plus "avance", spells the lower-case name of the
    // dataset fdqProduccionAvance; the field is dropped under that key and kept under
    // "fdqProduccionAvance2" instead.
    FCampos.remove(QStringLiteral("fdqproduccionavance"));
    RegistrarCampo(QStringLiteral("fdqProduccionAvance2"), fdqProduccion.FieldByName(QStringLiteral("Avance")));
    fdqProduccion.SetKeyFields(QStringLiteral("id_produccion"));
    // Fields are reached by dataset name joined to column name, as Declarar recorded them.
    Campo(QStringLiteral("fdqProduccionFecha_Produccion")).SetDisplayFormat(sFechaCorta);
    Campo(QStringLiteral("fdqProduccionFecha_Promesa")).SetDisplayFormat(sFechaCorta);

    elementos(fdqProduccionElementos, QStringLiteral("fdqProduccionElementos"),
              QStringLiteral("select * from Produccion_Elementos where id_produccion = :id"));

    // The select filters by :id; the lines are also tied to dtsProduccion through id_produccion
    // and indexed on it.
    partidas(fdqProduccionPartidas, QStringLiteral("fdqProduccionPartidas"),
             QStringLiteral("select * from Produccion_Partidas where id_produccion = :id"));
    fdqProduccionPartidas.SetMasterSource(&dtsProduccion);
    fdqProduccionPartidas.SetMasterFields(QStringLiteral("id_produccion"));
    fdqProduccionPartidas.SetIndexFieldNames(QStringLiteral("id_produccion"));

    // The select has no filter: it reads the sub-items of every project's lines, ordered by line;
    // with the table name given, key, line and UID are hidden.
    DeclararSubpartidas(fdqProduccionSubpartidas, QStringLiteral("fdqProduccionSubpartidas"),
                        QStringLiteral("select * from Produccion_Subpartidas order by id_produccionPartida"),
                        "id_ProduccionSubpartida", "id_produccionPartida", "Produccion_Subpartidas");

    // A project's costings; their description comes from fdqCosteos through the lookup field added
    // below.
    Declarar(fdqProduccionCosteos, QStringLiteral("fdqProduccionCosteos"),
             QStringLiteral("select * from Produccion_Costeos where id_produccion = :id"),
             {{"id_produccionCosteo", LI},
              {"id_produccion", LI},
              {"id_costeo", LI},
              {"UID", GU, 38},
              {"Total_MORVE", CU},
              {"Total_Cliente", CU},
              {"Notas", ST, 512},
              {"Avance", IN},
              {"id_usuario", LI},
              {"Porcentaje_Ganancia", BC}});
    {
        db::Field& p = Campo(QStringLiteral("fdqProduccionCosteosPorcentaje_Ganancia"));
        p.SetDisplayLabel(QStringLiteral("Porcentaje"));
        p.SetDisplayFormat(sPorcentaje);
        // The lookup field matches id_costeo against fdqCosteos and shows its Descripcion. Since
        // it is added outside Declarar, it is put into the registry by hand under the usual
        // dataset-plus-column name.
        RegistrarCampo(QStringLiteral("fdqProduccionCosteosDescripcion"),
                       fdqProduccionCosteos.AddLookupField(QStringLiteral("Descripcion"), ST, 100, &fdqCosteos,
                                                           QStringLiteral("id_costeo"), QStringLiteral("Descripcion"),
                                                           QStringLiteral("id_costeo")));
    }

    // One row per costing of the project from the view, in Orden; the view itself is also named as
    // the update table.
    Declarar(fdqListaProduccionCosteos, QStringLiteral("fdqListaProduccionCosteos"),
             QStringLiteral("select * from vw_produccionCosteos where id_produccion = :id order by Orden"),
             {{"id_produccionCosteo", LI},
              {"id_produccion", LI},
              {"id_costeo", LI},
              {"id_usuario", LI},
              {"UID", GU, 38},
              {"Total_MORVE", CU},
              {"Total_Cliente", CU},
              {"Avance", IN},
              {"Notas", ST, 512},
              {"Descripcion", ST, 50},
              {"Orden", IN}});
    fdqListaProduccionCosteos.SetUpdateTableName(QStringLiteral("vw_produccionCosteos"));
    // The key must hold a value, and Avance shows with the literal mask "0 %".
    Campo(QStringLiteral("fdqListaProduccionCosteosid_produccionCosteo")).SetRequired(true);
    Campo(QStringLiteral("fdqListaProduccionCosteosAvance")).SetDisplayFormat(QStringLiteral("0 %"));

    // Progress events of a project; their Avance values are what fdqCalcularAvanceCosteos adds up
    // per costing.
    Declarar(fdqProduccionAvance, QStringLiteral("fdqProduccionAvance"),
             QStringLiteral("select * from Produccion_Avance where id_produccion = :id"),
             {{"id_produccionAvance", LI},
              {"id_produccion", LI},
              {"id_produccionCosteo", LI},
              {"id_usuario", LI},
              {"id_costeo", LI},
              {"UID", GU, 38},
              {"Fecha", DT},
              {"Fecha_Inicio", DT},
              {"Fecha_Fin", DT},
              {"Titulo", ST, 50},
              {"Notas", WM},
              {"TIPO", SI},
              {"EVENTTYPE", IN},
              {"OPTIONS", IN},
              {"LOCATION", ST, 100},
              {"Avance", IN},
              {"id_personal", LI}});
    fdqProduccionAvance.SetKeyFields(QStringLiteral("id_produccionAvance"));
    Ocultar(fdqProduccionAvance, {"id_produccionAvance", "id_produccion", "id_usuario", "UID"});

    // Uses the same eight columns as DeclararArchivos, in a different order, and is therefore
    // declared directly. Only key and project are hidden, unlike the template's documents, which
    // also hide user and UID.
    Declarar(fdqProduccionDocs, QStringLiteral("fdqProduccionDocs"),
             QStringLiteral("select * from Produccion_Documentos where id_produccion = :id"),
             {{"id_produccionDocumento", LI},
              {"id_produccion", LI},
              {"Documento", ST, 512},
              {"Extension", ST, 20},
              {"Descripcion", ST, 512},
              {"UID", GU, 38},
              {"Imagen", IN, 0, true},
              {"id_usuario", LI}});
    Ocultar(fdqProduccionDocs, {"id_produccionDocumento", "id_produccion"});

    // Design files use the shared file columns, with nothing hidden.
    DeclararArchivos(fdqProduccionDiseno, QStringLiteral("fdqProduccionDiseno"),
                     QStringLiteral("select * from Produccion_Disenos where id_produccion = :id"),
                     "id_produccionDiseno", "id_produccion");

    // Sum of the progress events' Avance for one costing (:ida) of one project (:idp).
    Declarar(fdqCalcularAvanceCosteos, QStringLiteral("fdqCalcularAvanceCosteos"),
             QStringLiteral("select sum(Avance) as Avance from Produccion_Avance where id_produccion = :idp and "
                            "id_produccionCosteo = :ida"),
             {{"Avance", IN}});
    // A project's progress as the sum over the count of its costings' Avance, where count takes
    // only non-null values.
    Declarar(fdqCalcularAvanceProduccion, QStringLiteral("fdqCalcularAvanceProduccion"),
             QStringLiteral(
                 "select sum(Avance) / count(Avance) as Avance from Produccion_Costeos where id_produccion = :id"),
             {{"Avance", IN}});
    // Both hold computed results, so field and dataset are set read-only.
    for (db::Query* q : {&fdqCalcularAvanceCosteos, &fdqCalcularAvanceProduccion}) {
        q->FieldByName(QStringLiteral("Avance")).SetReadOnly(true);
        q->SetReadOnly(true);
    }

    // The clone datasets select whole tables with no parameter; the project one has only the
    // Proyecto() columns and shows its four dates with the time.
    Declarar(fdqClonarProyecto, QStringLiteral("fdqClonarProyecto"), QStringLiteral("select * from Produccion"),
             Proyecto());
    for (const char* c : {"Fecha", "Fecha_Produccion", "Fecha_Promesa", "Fecha_Cierre"})
        fdqClonarProyecto.FieldByName(QLatin1String(c)).SetDisplayFormat(sFechaHora);
    elementos(fdqClonarElementos, QStringLiteral("fdqClonarElementos"),
              QStringLiteral("select * from Produccion_Elementos"));
    partidas(fdqClonarPartidas, QStringLiteral("fdqClonarPartidas"),
             QStringLiteral("select * from Produccion_Partidas"));
    // No table name, so the clone's sub-items get no update table here and keep key, line and UID
    // visible.
    DeclararSubpartidas(fdqClonarSubpartidas, QStringLiteral("fdqClonarSubpartidas"),
                        QStringLiteral("select * from Produccion_Subpartidas"), "id_ProduccionSubpartida",
                        "id_produccionPartida");
    // Declared with its own columns and no parameter; it is not in the data source table.
    Declarar(fdqProgramacion, QStringLiteral("fdqProgramacion"),
             QStringLiteral("select * from Produccion_Programacion"),
             {{"id_produccionprogramacion", LI},
              {"Mes", ST, 20},
              {"Semana", IN},
              {"Caja_Seca", IN},
              {"Caja_Refrigerada", IN},
              {"Plataforma", IN},
              {"Tolva", IN},
              {"Gondola", IN},
              {"Pipa", IN},
              {"Volteo", IN},
              {"Cama_Baja", IN},
              {"Jaula_Ganadera", IN},
              {"Total_Semana_Unidades", IN},
              {"Year", IN},
              {"Dolly", IN}});
}

void TdmVRX03::DeclararPlantillas()
{
    // The template header, by :id, with its date in the short mask.
    Declarar(fdqPlantillas, QStringLiteral("fdqPlantillas"),
             QStringLiteral("select * from Plantillas where id_plantilla = :id"),
             {{"id_plantilla", LI},
              {"UID", GU, 38},
              {"Fecha", DT},
              {"Descripcion", ST, 150},
              {"Costo", CU},
              {"Total", CU},
              {"Notas", WM}});
    Campo(QStringLiteral("fdqPlantillasFecha")).SetDisplayFormat(sFechaCorta);

    // Elements of one template, selected by :id_plantilla; dtsPlantillaElementos over this dataset
    // is the master of the template's lines.
    Declarar(fdqPlantillaElementos, QStringLiteral("fdqPlantillaElementos"),
             QStringLiteral("select * from Plantillas_Elementos where id_plantilla = :id_plantilla"),
             {{"id_plantillaelemento", LI},
              {"id_plantilla", LI},
              {"id_producto", LI},
              {"UID", GU, 38},
              {"Descripcion", ST, 100}});

    // Lines of one template by :ID, tied to the current element of dtsPlantillaElementos through
    // id_plantillaelemento and indexed on it.
    Declarar(fdqPlantillaPartidas, QStringLiteral("fdqPlantillaPartidas"),
             QStringLiteral("select *\nfrom Plantillas_Partidas\nwhere id_plantilla = :ID"),
             {{"id_plantillaProducto", LI},
              {"id_plantilla", LI},
              {"id_producto", LI},
              {"UID", GU, 38},
              {"Precio_Unitario", CU},
              {"Observaciones", WM},
              {"Cantidad", IN},
              {"Importe", CU},
              {"id_plantillaelemento", LI}});
    fdqPlantillaPartidas.SetMasterSource(&dtsPlantillaElementos);
    fdqPlantillaPartidas.SetMasterFields(QStringLiteral("id_plantillaelemento"));
    fdqPlantillaPartidas.SetIndexFieldNames(QStringLiteral("id_plantillaelemento"));
    Ocultar(fdqPlantillaPartidas, {"id_plantillaProducto", "id_plantilla", "UID"});
    // The product column is labelled "Producto" and the unit price "P. U.", shown with the money
    // mask.
    Campo(QStringLiteral("fdqPlantillaPartidasid_producto")).SetDisplayLabel(QStringLiteral("Producto"));
    Campo(QStringLiteral("fdqPlantillaPartidasPrecio_Unitario")).SetDisplayLabel(QStringLiteral("P. U."));
    Campo(QStringLiteral("fdqPlantillaPartidasPrecio_Unitario")).SetDisplayFormat(sPesos);

    // Like the project's, the select reads every template sub-item unfiltered; the table name
    // hides key, line and UID.
    DeclararSubpartidas(fdqPlantillaSubpartidas, QStringLiteral("fdqPlantillaSubpartidas"),
                        QStringLiteral("select * from Plantillas_Subpartidas"), "id_plantillasubpartidas",
                        "id_plantillaProducto", "Plantillas_Subpartidas");

    // A template's costings, with the profit percentage in the percent mask; unlike the project's
    // costings they get no lookup description.
    Declarar(fdqPlantillaCosteos, QStringLiteral("fdqPlantillaCosteos"),
             QStringLiteral("select * from plantillas_Costeos where id_plantilla = :id"),
             {{"id_plantillaCosteo", LI},
              {"id_plantilla", LI},
              {"id_costeo", LI},
              {"UID", GU, 38},
              {"Total_MORVE", CU},
              {"Total_Cliente", CU},
              {"Porcentaje_Ganancia", BC},
              {"Notas", ST, 512}});
    Campo(QStringLiteral("fdqPlantillaCosteosPorcentaje_Ganancia")).SetDisplayFormat(sPorcentaje);

    // Column names in mixed case such as "id_Plantilla" still yield lower-case registry keys, such
    // as "fdqplantilladocsid_plantilla".
    DeclararArchivos(fdqPlantillaDocs, QStringLiteral("fdqPlantillaDocs"),
                     QStringLiteral("select * from Plantillas_Documentos where id_plantilla = :id"),
                     "id_PlantillaDocumento", "id_Plantilla");
    Ocultar(fdqPlantillaDocs, {"id_PlantillaDocumento", "id_Plantilla", "id_usuario", "UID"});

    // An empty declaration list: no field is added or registered for the template list.
    Declarar(fdqListaPlantillas, QStringLiteral("fdqListaPlantillas"),
             QStringLiteral("SELECT        id_plantilla, Fecha, Descripcion\nFROM            dbo.Plantillas"), {});
}

void TdmVRX03::DeclararPedidos()
{
    // Open orders only (status 1) from the list view, by Folio; read-only, with the time mask on
    // the delivery date.
    Declarar(fdqPedidos, QStringLiteral("fdqPedidos"),
             QStringLiteral("select id_pedido, id_cliente, Folio, Razon_Social, Fecha_Entrega\nfrom vw_listaPedidos\n"
                            "where status = 1\norder by Folio"),
             {{"id_pedido", LI}, {"id_cliente", LI}, {"Folio", LI}, {"Razon_Social", ST, 100}, {"Fecha_Entrega", DT}});
    Campo(QStringLiteral("fdqPedidosid_pedido")).SetReadOnly(true);
    Campo(QStringLiteral("fdqPedidosFecha_Entrega")).SetDisplayFormat(sFechaHora);

    // The order header by :ID: identity and customer, then address and contact, then amounts and
    // terms.
    Declarar(fdqPedido, QStringLiteral("fdqPedido"),
             QStringLiteral("select * from Pedidos with (nolock) where id_pedido = :ID"),
             TCampos{{"id_pedido", LI},
                     {"id_usuario", LI},
                     {"id_usuariovendedor", LI},
                     {"id_cliente", LI},
                     {"UID", GU, 38},
                     {"Status", SI},
                     {"Fecha", DT},
                     {"Folio", LI},
                     {"Razon_Social", ST, 100},
                     {"RFC", ST, 16}} +
                 Domicilio() + Contacto() +
                 TCampos{{"Subtotal", CU},
                         {"IVA", CU},
                         {"Total", CU},
                         {"Saldo", CU},
                         {"Observaciones", WM},
                         {"Inicio", WM},
                         {"Fin", WM},
                         {"Tiempo_Entrega", ST, 512},
                         {"Forma_Pago", ST, 100},
                         {"Garantia", WM},
                         {"Por_Cuenta_Comprador", WM},
                         {"Es_Comercializacion", BO},
                         {"Vigencia", ST, 20},
                         {"Fecha_Entrega", DT}});
    Campo(QStringLiteral("fdqPedidoFecha")).SetDisplayFormat(sFechaHora);
    Campo(QStringLiteral("fdqPedidoFecha_Entrega")).SetDisplayFormat(sFechaHora);

    // Elements of one order by :id_pedido; dtsPedidoElementos over this dataset is the master of
    // the order's detail lines.
    Declarar(
        fdqPedidoElementos, QStringLiteral("fdqPedidoElementos"),
        QStringLiteral("select * from Pedidos_Elementos  with (nolock) where id_pedido = :id_pedido "),
        {{"id_pedidoelemento", LI}, {"id_pedido", LI}, {"id_producto", LI}, {"UID", GU, 38}, {"Descripcion", ST, 100}});

    // Detail lines of one element, leaving out lines that have a Tipo_Comercializacion, as the
    // copy select does.
    Declarar(fdqPedidoDetalle, QStringLiteral("fdqPedidoDetalle"),
             QStringLiteral("select * \nfrom Pedidos_Detalle with (nolock)  \nwhere Tipo_Comercializacion is null \n"
                            "  and id_pedidoelemento = :id_pedidoelemento"),
             {{"id_pedidodetalle", LI},
              {"id_produccion", LI},
              {"id_pedido", LI},
              {"id_producto", LI},
              {"UID", GU, 38},
              {"Cantidad", BC},
              {"Descripcion", ST, 50},
              {"Especificaciones", WM},
              {"Precio_Unitario", CU},
              {"Importe", CU},
              {"IVA", CU},
              {"Notas", ST, 512},
              {"id_pedidoelemento", LI}});
    // The parameter is typed as a large integer and the lines are tied to dtsPedidoElementos
    // through id_pedidoelemento; unlike template and project lines, no index field is set.
    fdqPedidoDetalle.ParamByName(QStringLiteral("id_pedidoelemento")).SetDataType(LI);
    fdqPedidoDetalle.SetMasterSource(&dtsPedidoElementos);
    fdqPedidoDetalle.SetMasterFields(QStringLiteral("id_pedidoelemento"));
    Ocultar(fdqPedidoDetalle, {"id_pedidodetalle", "id_produccion", "id_pedido", "UID"});
    Campo(QStringLiteral("fdqPedidoDetallePrecio_Unitario")).SetDisplayFormat(sPesos);
    Campo(QStringLiteral("fdqPedidoDetalleImporte")).SetDisplayFormat(sPesos);

    // No table name is passed, so the keys stay visible; the update table and the index on the
    // line key are set right after.
    DeclararSubpartidas(fdqPedidoSubpartidas, QStringLiteral("fdqPedidoSubpartidas"),
                        QStringLiteral("select * from Pedidos_Subpartidas with (nolock) "), "id_PedidoSubpartida",
                        "id_pedidodetalle");
    fdqPedidoSubpartidas.SetUpdateTableName(QStringLiteral("Pedidos_Subpartidas"));
    fdqPedidoSubpartidas.SetIndexFieldNames(QStringLiteral("id_pedidodetalle"));
}

void TdmVRX03::DeclararCatalogos()
{
    // Catalog lists. Product ids here and personnel names below cannot be edited, and the required
    // flags mark columns that must hold a value.
    Declarar(fdqProductos, QStringLiteral("fdqProductos"),
             QStringLiteral("select  id_producto, Descripcion, Precio, Notas from vw_listaSoloProductos"),
             {{"id_producto", LI}, {"Descripcion", ST, 255}, {"Precio", CU}, {"Notas", WM}});
    Campo(QStringLiteral("fdqProductosid_producto")).SetReadOnly(true);

    Declarar(fdqProductos_MP, QStringLiteral("fdqProductos_MP"),
             QStringLiteral("select * from vw_productos_mp_comercializacion order by Tipo, Descripcion"),
             {{"id_producto", LI}, {"Descripcion", ST, 150}, {"Precio", CU}, {"Tipo", ST, 13}});
    Campo(QStringLiteral("fdqProductos_MPid_producto")).SetRequired(true);
    Campo(QStringLiteral("fdqProductos_MPTipo")).SetRequired(true);

    Declarar(fdqProductosPartidas, QStringLiteral("fdqProductosPartidas"),
             QStringLiteral("select * from Productos_Partidas where id_producto = :id"),
             {{"id_productoPartida", LI},
              {"id_producto", LI},
              {"UID", GU, 38},
              {"Descripcion", ST, 100},
              {"Descripcion_Larga", WM},
              {"Costo", CU},
              {"Precio_Venta", CU},
              {"Notas", WM}});
    Declarar(fdqProductosSubpartidas, QStringLiteral("fdqProductosSubpartidas"),
             QStringLiteral("Select * from Productos_SubPartidas where id_productoPartida = :id"),
             {{"id_productoSubPartida", LI},
              {"id_productoPartida", LI},
              {"id_producto", LI},
              {"UID", GU, 38},
              {"Descripcion", ST, 150},
              {"Notas", WM}});
    // Active costings in Orden; also the lookup source for a project costing's description.
    Declarar(fdqCosteos, QStringLiteral("fdqCosteos"),
             QStringLiteral("select id_costeo, Descripcion from Costeo where Status = 1 order by Orden"),
             {{"id_costeo", LI}, {"Descripcion", ST, 50}});
    Declarar(fdqTiposArchivos, QStringLiteral("fdqTiposArchivos"), QStringLiteral("select * from Tipos_Documentos"),
             {{"id_tipodocumento", LI}, {"Categoria", ST, 50}, {"Tipo_Documento", ST, 100}});
    Declarar(fdqPersonal, QStringLiteral("fdqPersonal"),
             QStringLiteral("select id_personal, NombreCompleto from vw_listapersonal order by NombreCompleto"),
             {{"id_personal", LI}, {"NombreCompleto", ST, 302}});
    Campo(QStringLiteral("fdqPersonalid_personal")).SetRequired(true);
    Campo(QStringLiteral("fdqPersonalNombreCompleto")).SetRequired(true);
    Campo(QStringLiteral("fdqPersonalNombreCompleto")).SetReadOnly(true);
    // Customers of tipo 1 by name, declared without fields, like the template list.
    Declarar(
        fdqClientes, QStringLiteral("fdqClientes"),
        QStringLiteral("select id_cliente, codigo, razon_social, razon_comercial from vw_clientes_lista WITH (NOLOCK) "
                       "where tipo = 1 order by Razon_Social "),
        {});
    // A customer's delivery addresses, the one catalog list whose data source allows automatic
    // editing.
    Declarar(fdqDirecciones, QStringLiteral("fdqDirecciones"),
             QStringLiteral("select * from Clientes_Direcciones where id_cliente = :id_cliente order by Descripcion"),
             TCampos{{"id_clientedireccion", LI}, {"id_cliente", LI}, {"Descripcion", ST, 50}} + Domicilio());
    // The fiscal address view, which is also its update table; the customer id is read-only and
    // Razon_Comercial is required. It gets no data source here.
    Declarar(fdqFiscal, QStringLiteral("fdqFiscal"),
             QStringLiteral("select * from vw_cliente_domiciliofiscal where id_cliente = :id"),
             TCampos{{"id_cliente", LI}, {"Razon_Social", ST, 100}, {"Razon_Comercial", ST, 100}} + Domicilio());
    fdqFiscal.SetUpdateTableName(QStringLiteral("vw_cliente_domiciliofiscal"));
    Campo(QStringLiteral("fdqFiscalid_cliente")).SetReadOnly(true);
    Campo(QStringLiteral("fdqFiscalRazon_Comercial")).SetRequired(true);
}

void TdmVRX03::DeclararFuentes()
{
    // One row per data source: the source, its registered name, its dataset and its AutoEdit flag.
    struct Fuente {
        db::DataSource* Source;
        const char* Nombre;
        db::Dataset* DataSet;
        bool AutoEdit;
    };
    // AutoEdit is on for the project's and the template's detail datasets, the template header and
    // customer addresses. It is off for the project header, the template list, orders and
    // catalogs. Datasets not listed, such as the clone, copy and sum queries, get no data source.
    const Fuente fuentes[] = {
        {&dtsProduccion, "dtsProduccion", &fdqProduccion, false},
        {&dtsProduccionElementos, "dtsProduccionElementos", &fdqProduccionElementos, true},
        {&dtsProduccionPartidas, "dtsProduccionPartidas", &fdqProduccionPartidas, true},
        {&dtsProduccionSubpartidas, "dtsProduccionSubpartidas", &fdqProduccionSubpartidas, true},
        {&dtsProduccionCosteos, "dtsProduccionCosteos", &fdqProduccionCosteos, true},
        {&dtsListaProduccionCosteos, "dtsListaProduccionCosteos", &fdqListaProduccionCosteos, true},
        {&dtsProduccionAvance, "dtsProduccionAvance", &fdqProduccionAvance, true},
        {&dtsProduccionDocs, "dtsProduccionDocs", &fdqProduccionDocs, true},
        {&dtsProduccionDiseno, "dtsProduccionDiseno", &fdqProduccionDiseno, true},
        {&dtsPlantillas, "dtsPlantillas", &fdqPlantillas, true},
        {&dtsPlantillaElementos, "dtsPlantillaElementos", &fdqPlantillaElementos, true},
        {&dtsPlantillaPartidas, "dtsPlantillaPartidas", &fdqPlantillaPartidas, true},
        {&dtsPlantillaSubpartidas, "dtsPlantillaSubpartidas", &fdqPlantillaSubpartidas, true},
        {&dtsPlantillaCosteos, "dtsPlantillaCosteos", &fdqPlantillaCosteos, true},
        {&dtsPlantillaDocs, "dtsPlantillaDocs", &fdqPlantillaDocs, true},
        {&dtsListaPlantillas, "dtsListaPlantillas", &fdqListaPlantillas, false},
        {&dtsPedidos, "dtsPedidos", &fdqPedidos, false},
        {&dtsPedido, "dtsPedido", &fdqPedido, false},
        {&dtsPedidoElementos, "dtsPedidoElementos", &fdqPedidoElementos, false},
        {&dtsPedidoDetalle, "dtsPedidoDetalle", &fdqPedidoDetalle, false},
        {&dtsPedidoSubpartidas, "dtsPedidoSubpartidas", &fdqPedidoSubpartidas, false},
        {&dtsProductos, "dtsProductos", &fdqProductos, false},
        {&dtsProductos_MP, "dtsProductos_MP", &fdqProductos_MP, false},
        {&dtsCosteos, "dtsCosteos", &fdqCosteos, false},
        {&dtsTiposArchivos, "dtsTiposArchivos", &fdqTiposArchivos, false},
        {&dtsPersonal, "dtsPersonal", &fdqPersonal, false},
        {&dtsClientes, "dtsClientes", &fdqClientes, false},
        {&dtsDirecciones, "dtsDirecciones", &fdqDirecciones, true},
    };
    // Each source is registered and named the same way as the datasets, then bound to its dataset.
    for (const Fuente& f : fuentes) {
        RegisterComponent(*f.Source, QLatin1String(f.Nombre));
        f.Source->SetName(QLatin1String(f.Nombre));
        f.Source->SetDataSet(f.DataSet);
        f.Source->SetAutoEdit(f.AutoEdit);
    }
}
