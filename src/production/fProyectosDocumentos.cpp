/*
 * Sets up the shared attached-files window for a project's documents, in the same way as the
 * designs window. The rows come from dtsProduccionDocs, keyed by id_produccionDocumento, under the
 * dtsProduccion header. The file dialog offers PDF, Excel, Word and any-file filters. After the
 * base class builds the cards, the constructor adds a band below them with the project's total and
 * cost, read from the header dataset.
 */
#include "production/fProyectosDocumentos.h"

#include "production/dVRX03.h"

#include <QHBoxLayout>

constexpr char sDialogoDocumentosProduccion[] = "{6F1D3C2A-8B4E-4F7A-9C21-5D0E3A7B9F14}";

namespace {

TfrmArchivosAdjuntos::TDefinicion Definicion()
{
    // dmVRX03 is read while the definition is built, before the base constructor runs, so it must
    // already exist.
    TdmVRX03* dm = dmVRX03;
    TfrmArchivosAdjuntos::TDefinicion d;
    d.Nombre = QStringLiteral("frmProyectosDocumentos");
    d.Titulo = QStringLiteral("Editar documentos");
    d.EtiquetaDescripcion = QStringLiteral("Descripcion:");
    d.Cliente = QSize(704, 601);
    d.Grid = QStringLiteral("grdDocs");
    d.Vista = QStringLiteral("grdDocsDBCV");
    d.Filas = &dm->dtsProduccionDocs;
    d.Clave = QStringLiteral("id_produccionDocumento");
    d.CampoDueno = QStringLiteral("id_produccion");
    d.Encabezado = &dm->dtsProduccion;
    d.CampoID = QStringLiteral("id_produccion");
    d.NombreID = QStringLiteral("dbtIDProduccion");
    d.Dialogo = {sDialogoDocumentosProduccion,
                 QStringLiteral("Agregar documento a proyecto de producción"),
                 {{QStringLiteral("Documento PDF"), QStringLiteral("*.pdf")},
                  {QStringLiteral("Libro de Microsoft Excel (*.xlsx)"), QStringLiteral("*.xlsx")},
                  {QStringLiteral("Documento de word (*.docx)"), QStringLiteral("*.docx")},
                  {QStringLiteral("Todos los archivos (*.*)"), QStringLiteral("*.*")}}};
    d.Pregunta = QStringLiteral("¿Eliminar el documento?");
    d.TituloPregunta = QStringLiteral("Documentos");
    d.Agregar = [dm](const QString& AArchivo) { return dm->AgregarDocumento(AArchivo); };
    d.Carpeta = [dm] { return dm->CarpetaDocumentos(); };
    return d;
}

}  // namespace

TfrmProyectosDocumentos::TfrmProyectosDocumentos(QWidget* AOwner) : TfrmArchivosAdjuntos(Definicion(), AOwner)
{
    grdDocsDBCV = Vista;
    dbtIDProduccion = dbtID;
    // The extra band is filled after the base constructor, which is where BandaExtra gets its
    // layout.
    auto* lblTotal = new QLabel(QStringLiteral("Total en producción:"), this);
    dbtTotal = new ui::DBText(this);
    dbtTotal->setObjectName(QStringLiteral("dbtTotal"));
    auto* lblCosto = new QLabel(QStringLiteral("Costo:"), this);
    dbtCosto = new ui::DBText(this);
    dbtCosto->setObjectName(QStringLiteral("dbtCosto"));
    // The two value labels are upcast to QLabel so that all four widgets fit in one initializer
    // list and are all made bold.
    for (QLabel* l : {lblTotal, static_cast<QLabel*>(dbtTotal), lblCosto, static_cast<QLabel*>(dbtCosto)}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // Total and Costo are bound to the project header, not to the document rows, so they show the
    // current project's figures whichever card is focused.
    dbtTotal->Bind(&dmVRX03->dtsProduccion, QStringLiteral("Total"));
    dbtCosto->Bind(&dmVRX03->dtsProduccion, QStringLiteral("Costo"));
    BandaExtra()->addWidget(lblTotal);
    BandaExtra()->addWidget(dbtTotal);
    BandaExtra()->addSpacing(24);
    BandaExtra()->addWidget(lblCosto);
    BandaExtra()->addWidget(dbtCosto);
    // The trailing stretch keeps the labels packed at the left edge of the band.
    BandaExtra()->addStretch(1);
}
