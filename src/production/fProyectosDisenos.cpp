/*
 * Sets up the shared attached-files window for a project's design files. Definicion fills a
 * TDefinicion with the window's names and size, and takes the rows from dtsProduccionDiseno. Those
 * rows are keyed by id_produccionDiseno and hang through id_produccion from the dtsProduccion
 * header. It also gives the file dialog's filters and the callbacks that add a file and name the
 * folder. The constructor passes that definition to TfrmArchivosAdjuntos and then exposes the
 * base's card view and id label under this window's own names.
 */
#include "production/fProyectosDisenos.h"

#include "production/dVRX03.h"

constexpr char sDialogoDisenos[] = "{0B7E9A41-2C5D-4E83-A6F0-93D1C4B8E275}";

namespace {

TfrmArchivosAdjuntos::TDefinicion Definicion()
{
    // dmVRX03 is read once, when the definition is built, so it must already exist when the window
    // is constructed.
    TdmVRX03* dm = dmVRX03;
    TfrmArchivosAdjuntos::TDefinicion d;
    d.Nombre = QStringLiteral("frmProyectosDisenos");
    d.Titulo = QStringLiteral("Diseños del proyecto");
    d.EtiquetaDescripcion = QStringLiteral("Descripcion:");
    d.Cliente = QSize(704, 601);
    d.Grid = QStringLiteral("grdDisenos");
    d.Vista = QStringLiteral("grdDisenosDBCV");
    d.Filas = &dm->dtsProduccionDiseno;
    d.Clave = QStringLiteral("id_produccionDiseno");
    d.CampoDueno = QStringLiteral("id_produccion");
    d.Encabezado = &dm->dtsProduccion;
    d.CampoID = QStringLiteral("id_produccion");
    d.NombreID = QStringLiteral("dbtIDProduccion");
    d.Dialogo = {sDialogoDisenos,
                 QStringLiteral("Agregar diseños a proyecto de producción"),
                 {{QStringLiteral("Dibujo de autocad (*.dwg)"), QStringLiteral("*.dwg")},
                  {QStringLiteral("Imagenes"), QStringLiteral("*.jpg, *.jpeg, *.png")},
                  {QStringLiteral("Todos los archivos (*.*)"), QStringLiteral("*.*")}}};
    d.Pregunta = QStringLiteral("¿Eliminar el diseño?");
    d.TituloPregunta = QStringLiteral("Diseños");
    // Both lambdas hold the data module pointer read above, so adding a file and picking the
    // folder go to that module for the window's whole life.
    d.Agregar = [dm](const QString& AArchivo) { return dm->AgregarDiseno(AArchivo); };
    d.Carpeta = [dm] { return dm->CarpetaDocumentos(); };
    return d;
}

}  // namespace

TfrmProyectosDisenos::TfrmProyectosDisenos(QWidget* AOwner) : TfrmArchivosAdjuntos(Definicion(), AOwner)
{
    grdDisenosDBCV = Vista;
    dbtIDProduccion = dbtID;
}
