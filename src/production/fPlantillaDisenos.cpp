/*
 * Configures the shared attachments window for the template's engineering drawings. Definicion
 * fills a TDefinicion with the documents dataset, its key and owner fields, the template header,
 * the dialog title and filters, and callbacks that add a file and return the storage folder. The
 * constructor passes it to TfrmArchivosAdjuntos, then copies the base's view and id widgets into
 * this class's named members.
 */
#include "production/fPlantillaDisenos.h"

#include "production/dVRX03.h"
#include "production/fProyectosDisenos.h"

namespace {

TfrmArchivosAdjuntos::TDefinicion Definicion()
{
    TdmVRX03* dm = dmVRX03;
    TfrmArchivosAdjuntos::TDefinicion d;
    d.Nombre = QStringLiteral("frmPlantillaDisenos");
    d.Titulo = QStringLiteral("Ingeniera de plantillas");
    d.EtiquetaDescripcion = QStringLiteral("Descripción:");
    d.Cliente = QSize(624, 441);
    d.CentrarEnEscritorio = true;
    d.Grid = QStringLiteral("grdDisenos");
    d.Vista = QStringLiteral("grdDisenosDBCV");
    d.Filas = &dm->dtsPlantillaDocs;
    d.Clave = QStringLiteral("id_PlantillaDocumento");
    d.CampoDueno = QStringLiteral("id_Plantilla");
    d.Encabezado = &dm->dtsPlantillas;
    d.CampoID = QStringLiteral("id_plantilla");
    d.NombreID = QStringLiteral("dbtIDPlanilla");
    // The file dialog offers three filters in order: drawings, images, then all files.
    d.Dialogo = {sDialogoDisenos,
                 QStringLiteral("Agregar diseños a proyecto de producción"),
                 {{QStringLiteral("Dibujo de autocad (*.dwg)"), QStringLiteral("*.dwg")},
                  {QStringLiteral("Imagenes"), QStringLiteral("*.jpg *.jpeg *.png")},
                  {QStringLiteral("Todos los archivos (*.*)"), QStringLiteral("*.*")}}};
    d.Pregunta = QStringLiteral("¿Eliminar el diseño de ingenieria?");
    d.TituloPregunta = QStringLiteral("Ingeniería");
    // Both callbacks keep the module pointer read when Definicion runs.
    d.Agregar = [dm](const QString& AArchivo) { return dm->AgregarPlantillaDocumento(AArchivo); };
    d.Carpeta = [dm] { return dm->CarpetaPlantillasDocumentos(); };
    return d;
}

}  // namespace

TfrmPlantillaDisenos::TfrmPlantillaDisenos(QWidget* AOwner) : TfrmArchivosAdjuntos(Definicion(), AOwner)
{
    // These members are assigned only after the base constructor has built the widgets, so they
    // point at widgets the base owns.
    grdDisenosDBCV = Vista;
    dbtIDPlanilla = dbtID;
}
