/*
 * Supplies the template variant of the shared costing window. Variante fills a TCosteosVariante
 * with the template header and line datasets, their key fields, captions, hidden columns, messages
 * and the generation action. The constructor only hands that variant to TfrmCosteos.
 */
#include "production/fPlantillaCosteos.h"

#include "production/dVRX03.h"

namespace {

// dmVRX03 is dereferenced as soon as this runs, which happens before the base is constructed, so
// the module must exist by then. The generator lambda keeps the pointer read at that moment.
// Designated initializers must follow the member order of TCosteosVariante.
TCosteosVariante Variante()
{
    TdmVRX03* dm = dmVRX03;
    return {.Nombre = QStringLiteral("frmPlantillaCosteos"),
            .Caption = QStringLiteral("Costeo de la plantilla"),
            .Encabezado = &dm->dtsPlantillas,
            .Lineas = &dm->dtsPlantillaCosteos,
            .CampoID = QStringLiteral("id_plantilla"),
            .ClaveLineas = QStringLiteral("id_plantillaCosteo"),
            .CaptionConcepto = QStringLiteral("Costeo de"),
            .CaptionPorcentaje = QStringLiteral("Porcentaje de ganancia"),
            .Ocultas = {QStringLiteral("id_plantillaCosteo"), QStringLiteral("id_plantilla"), QStringLiteral("UID")},
            .Colores = true,
            .ConfirmarBorrado = true,
            .EtiquetaDescripcion = QStringLiteral("Descripción:"),
            .EtiquetaCosto = QStringLiteral("Costo:"),
            .TextoGenerar = QStringLiteral("Generar costeos"),
            .PreguntaGenerar = QStringLiteral("Ya existen partidas de avanve, ¿desea eliminarlas?"),
            .ErrorSumaCero = QStringLiteral("La suma de las partidas de avance no pueden ser cero."),
            .TotalesNoCorresponden = QStringLiteral("El total de las partidas y produccion no corresponde."),
            .CambiarTotal = QStringLiteral("¿Desea cambiar el total de producción?"),
            .GenerarAlMostrar = true,
            .Generar = [dm] { dm->GenerarCosteosPlantilla(); }};
}

}  // namespace

// All behaviour comes from TfrmCosteos driven by the variant, so this class adds nothing of its
// own.
TfrmPlantillaCosteos::TfrmPlantillaCosteos(QWidget* AOwner) : TfrmCosteos(Variante(), AOwner)
{
}
