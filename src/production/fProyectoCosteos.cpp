/*
 * Sets up the shared costing window TfrmCosteos as the "Avances" list of the current dmVRX03
 * project. The header is dtsProduccion and the lines are dtsProduccionCosteos, keyed by
 * id_produccionCosteo. The variant also carries the window's labels and questions, the key columns
 * it hides, and the action that generates the lines.
 */
#include "production/fProyectoCosteos.h"

#include "production/dVRX03.h"

namespace {

TCosteosVariante Variante()
{
    // The data module is read once, when the constructor builds the variant. The Generar lambda
    // keeps that pointer, so generation always runs on the module that existed when the window was
    // made.
    TdmVRX03* dm = dmVRX03;
    return {.Nombre = QStringLiteral("frmProyectoCosteos"),
            .Caption = QStringLiteral("Avances"),
            .Encabezado = &dm->dtsProduccion,
            .Lineas = &dm->dtsProduccionCosteos,
            .CampoID = QStringLiteral("id_produccion"),
            .ClaveLineas = QStringLiteral("id_produccionCosteo"),
            .CaptionConcepto = QStringLiteral("Avance de"),
            .CaptionPorcentaje = QString(),  // the field's own label
            .Ocultas = {QStringLiteral("id_produccionCosteo"), QStringLiteral("id_produccion"), QStringLiteral("UID"),
                        QStringLiteral("Avance"), QStringLiteral("id_usuario")},
            .EtiquetaDescripcion = QStringLiteral("Descripcion:"),
            .EtiquetaCosto = QStringLiteral("Avance:"),
            .TextoGenerar = QStringLiteral("Generar avances"),
            .PreguntaGenerar = QStringLiteral("Ya existen partidas de avance, ¿desea eliminarlas?"),
            .ErrorSumaCero = QStringLiteral("La suma de las partidas no pueden ser cero."),
            .TotalesNoCorresponden = QStringLiteral("El total de las partidas de avance y produccion no corresponde."),
            .CambiarTotal = QStringLiteral("¿Desea cambiar el total de produccion?"),
            .Generar = [dm] { dm->GenerarCosteos(); }};
}

}  // namespace

TfrmProyectoCosteos::TfrmProyectoCosteos(QWidget* AOwner) : TfrmCosteos(Variante(), AOwner)
{
}
