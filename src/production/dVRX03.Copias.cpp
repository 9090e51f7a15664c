/*
 * Declares the seven read-only selects the copies use and opens them on request. AbrirLineasCopia
 * and AbrirSubpartidasCopia pick one by source, bind by name whichever of id, elemento, desde and
 * hasta it has, reopen it and return it. desde is the last key already read and hasta the last key
 * of the current block, so each call builds on the one before. AbrirPlantillaCopia and
 * AbrirProyectoCopia open the source's header and elements and keep its id and UID in the module.
 */
#include "production/dVRX03.h"

#include "production/dVRX03.TiposCampo.h"

// What the copies of an order, a template or a project read: the lines of one source element a block at a
// time, in key order, and the sub-items of a block by line. Each block is a new select that starts after the
// last line read, so that only one block is held however many lines the source has. A template's lines of
// one element are read through the element's index, its sub-items then through their line's: ordered by the
// line's key, those come in order as they are read, with nothing to sort.

namespace {

using namespace tiposcampo;

// Binds a parameter only when the select declares it, so one call sequence serves every select:
// the order selects have no :id and the project sub-items no :elemento, and those values are
// dropped.
void Asignar(db::Query& AQuery, const char* AParam, qint64 AValor)
{
    if (db::Param* p = AQuery.FindParam(QLatin1String(AParam))) {
        // Typed as a large integer before the value is set, whatever type the parameter had.
        p->SetDataType(LI);
        p->SetAsLargeInt(AValor);
    }
}

}  // namespace

void TdmVRX03::DeclararCopias()
{
    Declarar(fdqCopiaPedidoDetalle, QStringLiteral("fdqCopiaPedidoDetalle"),
             QStringLiteral("select id_pedidodetalle, id_producto, Cantidad, Descripcion, Precio_Unitario, Importe, "
                            "Notas\nfrom Pedidos_Detalle with (nolock)\nwhere Tipo_Comercializacion is null and "
                            "id_pedidoelemento = :elemento and id_pedidodetalle > :desde\norder by id_pedidodetalle"),
             {{"id_pedidodetalle", LI},
              {"id_producto", LI},
              {"Cantidad", BC},
              {"Descripcion", ST, 50},
              {"Precio_Unitario", CU},
              {"Importe", CU},
              {"Notas", ST, 512}});
    // Filters on the line's Tipo_Comercializacion like the line select, so the sub-items of lines
    // the copy skips are skipped too.
    Declarar(fdqCopiaPedidoSubpartidas, QStringLiteral("fdqCopiaPedidoSubpartidas"),
             QStringLiteral("select s.id_pedidodetalle, s.Descripcion\nfrom Pedidos_Subpartidas s with (nolock)\n"
                            "join Pedidos_Detalle d with (nolock) on d.id_pedidodetalle = s.id_pedidodetalle\n"
                            "where d.Tipo_Comercializacion is null and d.id_pedidoelemento = :elemento\n"
                            "  and s.id_pedidodetalle > :desde and s.id_pedidodetalle <= :hasta\n"
                            "order by s.id_pedidodetalle, s.id_PedidoSubpartida"),
             {{"id_pedidodetalle", LI}, {"Descripcion", WM}});

    Declarar(fdqCopiaPlantillaPartidas, QStringLiteral("fdqCopiaPlantillaPartidas"),
             QStringLiteral("select id_plantillaProducto, id_producto, Precio_Unitario, Importe, Cantidad, "
                            "Observaciones\nfrom Plantillas_Partidas\nwhere id_plantilla = :id and "
                            "id_plantillaelemento = :elemento and id_plantillaProducto > :desde\n"
                            "order by id_plantillaProducto"),
             {{"id_plantillaProducto", LI},
              {"id_producto", LI},
              {"Precio_Unitario", CU},
              {"Importe", CU},
              {"Cantidad", IN},
              {"Observaciones", WM}});
    // Sub-items are joined to their lines so they can be filtered by template and element; desde
    // and hasta bound the line key, not the sub-item's.
    Declarar(fdqCopiaPlantillaSubpartidas, QStringLiteral("fdqCopiaPlantillaSubpartidas"),
             QStringLiteral("select s.id_plantillaProducto, s.Descripcion\nfrom Plantillas_Subpartidas s\n"
                            "join Plantillas_Partidas p on p.id_plantillaProducto = s.id_plantillaProducto\n"
                            "where p.id_plantilla = :id and p.id_plantillaelemento = :elemento\n"
                            "  and s.id_plantillaProducto > :desde and s.id_plantillaProducto <= :hasta\n"
                            "order by p.id_plantillaProducto, s.id_plantillasubpartidas"),
             {{"id_plantillaProducto", LI}, {"Descripcion", WM}});

    // Both project line selects return these seven columns in the same order, so either one is
    // read alike.
    const std::initializer_list<TCampoDecl> partidas = {
        {"id_produccionPartida", LI}, {"id_producto", LI}, {"Cantidad", IN}, {"Precio_Unitario", CU}, {"Importe", CU},
        {"Observaciones", WM},        {"Descripcion", ME}};
    Declarar(fdqCopiaProduccionPartidas, QStringLiteral("fdqCopiaProduccionPartidas"),
             QStringLiteral("select id_produccionPartida, id_producto, Cantidad, Precio_Unitario, Importe, "
                            "Observaciones, Descripcion\nfrom Produccion_Partidas\nwhere id_produccion = :id and "
                            "id_produccionelemento = :elemento and id_produccionPartida > :desde\n"
                            "order by id_produccionPartida"),
             partidas);
    // A line whose element is empty or another project's belongs to none of the project's elements.
    Declarar(fdqCopiaProduccionSinElemento, QStringLiteral("fdqCopiaProduccionSinElemento"),
             QStringLiteral("select id_produccionPartida, id_producto, Cantidad, Precio_Unitario, Importe, "
                            "Observaciones, Descripcion\nfrom Produccion_Partidas\nwhere id_produccion = :id and "
                            "id_produccionPartida > :desde\n  and (id_produccionelemento is null or "
                            "id_produccionelemento not in\n    (select id_produccionelemento from "
                            "Produccion_Elementos where id_produccion = :id))\norder by id_produccionPartida"),
             partidas);
    // Every sub-item of the project's lines in the block's range: the copy takes those of the block's lines.
    Declarar(fdqCopiaProduccionSubpartidas, QStringLiteral("fdqCopiaProduccionSubpartidas"),
             QStringLiteral("select s.id_produccionPartida, s.Descripcion\nfrom Produccion_Subpartidas s\n"
                            "join Produccion_Partidas p on p.id_produccionPartida = s.id_produccionPartida\n"
                            "where p.id_produccion = :id\n"
                            "  and s.id_produccionPartida > :desde and s.id_produccionPartida <= :hasta\n"
                            "order by s.id_produccionPartida, s.id_ProduccionSubpartida"),
             {{"id_produccionPartida", LI}, {"Descripcion", WM}});

    // Nothing is written back through these selects.
    for (db::Query* q :
         {&fdqCopiaPedidoDetalle, &fdqCopiaPedidoSubpartidas, &fdqCopiaPlantillaPartidas, &fdqCopiaPlantillaSubpartidas,
          &fdqCopiaProduccionPartidas, &fdqCopiaProduccionSinElemento, &fdqCopiaProduccionSubpartidas})
        q->SetReadOnly(true);
}

void TdmVRX03::AbrirPlantillaCopia(int32_t AID)
{
    // Sign-extended to 64 bits before the unsigned store: 5 stays 5, -1 becomes the largest
    // unsigned value.
    FIDPlantilla = uint64_t(int64_t(AID));
    AbrirCon(fdqPlantillaElementos, QStringLiteral("id_plantilla"), AID, true);
    fdqPlantillas.Close();
    AbrirPlantilla(AID);
    // Read right after AbrirPlantilla, which therefore must leave fdqPlantillas open on the
    // template's row.
    FUIDPlantilla = fdqPlantillas.FieldByName(QStringLiteral("UID")).AsString();
}

void TdmVRX03::AbrirProyectoCopia(int32_t AID)
{
    // As for a template: the id is widened the same way and the UID is read from the row
    // AbrirProduccion leaves current.
    FIDProduccion = uint64_t(int64_t(AID));
    AbrirCon(fdqProduccionElementos, QStringLiteral("id"), AID, true);
    fdqProduccion.Close();
    AbrirProduccion(AID);
    FUID = fdqProduccion.FieldByName(QStringLiteral("UID")).AsString();
}

db::Query& TdmVRX03::AbrirLineasCopia(TOrigenCopia AOrigen, qint64 AIDOrigen, const QVariant& AElemento, qint64 ADesde)
{
    // Orders and templates have one line select each; for a project a null element picks the lines
    // outside every element of the project, any other value the lines of that element.
    db::Query& q = AOrigen == TOrigenCopia::Pedido      ? fdqCopiaPedidoDetalle
                   : AOrigen == TOrigenCopia::Plantilla ? fdqCopiaPlantillaPartidas
                   : AElemento.isNull()                 ? fdqCopiaProduccionSinElemento
                                                        : fdqCopiaProduccionPartidas;
    // Closed first so that Open runs the select again with the new parameters; the returned
    // reference is the same dataset each time.
    q.Close();
    Asignar(q, "id", AIDOrigen);
    if (!AElemento.isNull()) Asignar(q, "elemento", AElemento.toLongLong());
    Asignar(q, "desde", ADesde);
    q.Open();
    return q;
}

db::Query& TdmVRX03::AbrirSubpartidasCopia(TOrigenCopia AOrigen, qint64 AIDOrigen, const QVariant& AElemento,
                                           qint64 ADesde, qint64 AHasta)
{
    // Project sub-items have one select for lines with and without element, since it filters by
    // project only.
    db::Query& q = AOrigen == TOrigenCopia::Pedido      ? fdqCopiaPedidoSubpartidas
                   : AOrigen == TOrigenCopia::Plantilla ? fdqCopiaPlantillaSubpartidas
                                                        : fdqCopiaProduccionSubpartidas;
    q.Close();
    Asignar(q, "id", AIDOrigen);
    if (!AElemento.isNull()) Asignar(q, "elemento", AElemento.toLongLong());
    Asignar(q, "desde", ADesde);
    Asignar(q, "hasta", AHasta);
    q.Open();
    return q;
}
