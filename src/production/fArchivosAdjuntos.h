#pragma once
// What the three windows that keep the files attached to a project or a template share: the files as cards
// with their type's icon, the navigator's insert that copies a chosen file into the folder, its delete that
// removes the row (and the file once no row names it), a double click that opens the file, and the
// description edited in place. Each window gives its texts, its rows and its add operation.
#include "core/uXELForms.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Grid.h"

#include <QLabel>
#include <QSize>
#include <functional>

class QHBoxLayout;
class QPainter;
class TdmVRX03;

class TfrmArchivosAdjuntos : public TXELFormEdit {
    Q_OBJECT
public:
    struct TDefinicion {
        QString Nombre;                    // the window's object name
        QString Titulo;                    // caption
        QString EtiquetaDescripcion;       // "Descripcion:"
        QSize Cliente;                     // client area
        bool CentrarEnEscritorio = false;  // else on the main window
        QString Grid, Vista;               // component names of the grid and its card view
        db::DataSource* Filas = nullptr;   // the file rows
        QString Clave, CampoDueno;         // their key and owner id fields
        db::DataSource* Encabezado = nullptr;
        QString CampoID;   // the header's id field
        QString NombreID;  // its text's component name
        ui::FileOpenRequest Dialogo;
        QString Pregunta, TituloPregunta;  // the delete question
        // Copies the file into the folder and adds its row; false when the user refused.
        std::function<bool(const QString&)> Agregar;
        // The folder of the files, with its trailing delimiter.
        std::function<QString()> Carpeta;
    };

    // Binds to dmVRX03, which must exist with the rows and the header open.
    TfrmArchivosAdjuntos(const TDefinicion& ADefinicion, QWidget* AOwner);
    ~TfrmArchivosAdjuntos() override;

    void FormShow();
    // The navigator's click: insert adds a file, delete removes one; the others do their own work.
    void NavigatorButtonsButtonClick(int AButtonIndex, bool& ADone);
    void CellDblClick();
    // Draws the type icon of the record in the row (not the dataset's current one) into the cell.
    bool ImagenCustomDrawCell(QPainter& ACanvas, const QRect& ABounds, int ARow);

    QLabel* lblEtiquetaDescripcion;
    QLabel* lblDescripcion;
    ui::DBCardView* Vista;  // the card view, by its component name in each window
    ui::DBText* dbtID;
    ui::DBText* dbtUID;
    ui::Button* btnAceptar;
    ui::Button* btnCancelar;

    // The dialog's request (fodDocs): title, file types, identity.
    const ui::FileOpenRequest& fodDocs() const { return FDefinicion.Dialogo; }

protected:
    QHBoxLayout* BandaExtra() const { return FBandaExtra; }
    db::Dataset* Archivos() const;

private:
    void Refrescar();
    void AgregarArchivo();
    void EliminarArchivo();
    // The current row's stored file name, or empty when there is no row.
    QString DocumentoActual() const;

    TDefinicion FDefinicion;
    QHBoxLayout* FBandaExtra;
};
