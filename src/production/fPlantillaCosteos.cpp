#include "production/fPlantillaCosteos.h"

#include "production/dVRX03.h"

namespace {

TCosteosVariante Variante()
{
    TdmVRX03* dm = dmVRX03;
    TCosteosVariante v;
    v.Nombre = QStringLiteral("frmPlantillaCosteos");
    v.Caption = QStringLiteral("Costeo de la plantilla");
    v.Encabezado = &dm->dtsPlantillas;
    v.Lineas = &dm->dtsPlantillaCosteos;
    v.CampoID = QStringLiteral("id_plantilla");
    v.ClaveLineas = QStringLiteral("id_plantillaCosteo");
    v.CaptionConcepto = QStringLiteral("Costeo de");
    v.CaptionPorcentaje = QStringLiteral("Porcentaje de ganancia");
    v.Ocultas = {QStringLiteral("id_plantillaCosteo"), QStringLiteral("id_plantilla"), QStringLiteral("UID")};
    v.Colores = true;
    v.ConfirmarBorrado = true;
    v.EtiquetaDescripcion = QStringLiteral("Descripción:");
    v.EtiquetaCosto = QStringLiteral("Costo:");
    v.TextoGenerar = QStringLiteral("Generar costeos");
    v.PreguntaGenerar = QStringLiteral("Ya existen partidas de avanve, ¿desea eliminarlas?");
    v.ErrorSumaCero = QStringLiteral("La suma de las partidas de avance no pueden ser cero.");
    v.TotalesNoCorresponden = QStringLiteral("El total de las partidas y produccion no corresponde.");
    v.CambiarTotal = QStringLiteral("¿Desea cambiar el total de producción?");
    v.GenerarAlMostrar = true;
    v.Generar = [dm] { dm->GenerarCosteosPlantilla(); };
    return v;
}

}  // namespace

TfrmPlantillaCosteos::TfrmPlantillaCosteos(QWidget* AOwner) : TfrmCosteos(Variante(), AOwner)
{
}
