#include "production/fProyectoCosteos.h"

#include "production/dVRX03.h"

namespace {

TCosteosVariante Variante()
{
    TdmVRX03* dm = dmVRX03;
    TCosteosVariante v;
    v.Nombre = QStringLiteral("frmProyectoCosteos");
    v.Caption = QStringLiteral("Avances");
    v.Encabezado = &dm->dtsProduccion;
    v.Lineas = &dm->dtsProduccionCosteos;
    v.CampoID = QStringLiteral("id_produccion");
    v.ClaveLineas = QStringLiteral("id_produccionCosteo");
    v.CaptionConcepto = QStringLiteral("Avance de");
    v.Ocultas = {QStringLiteral("id_produccionCosteo"), QStringLiteral("id_produccion"), QStringLiteral("UID"),
                 QStringLiteral("Avance"), QStringLiteral("id_usuario")};
    v.EtiquetaDescripcion = QStringLiteral("Descripcion:");
    v.EtiquetaCosto = QStringLiteral("Avance:");
    v.TextoGenerar = QStringLiteral("Generar avances");
    v.PreguntaGenerar = QStringLiteral("Ya existen partidas de avance, ¿desea eliminarlas?");
    v.ErrorSumaCero = QStringLiteral("La suma de las partidas no pueden ser cero.");
    v.TotalesNoCorresponden = QStringLiteral("El total de las partidas de avance y produccion no corresponde.");
    v.CambiarTotal = QStringLiteral("¿Desea cambiar el total de produccion?");
    v.Generar = [dm] { dm->GenerarCosteos(); };
    return v;
}

}  // namespace

TfrmProyectoCosteos::TfrmProyectoCosteos(QWidget* AOwner) : TfrmCosteos(Variante(), AOwner)
{
}
