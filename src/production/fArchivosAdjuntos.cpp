/*
 * Shows a header's attached files as cards and lets the user add, delete and open them; a
 * TDefinicion supplies the names, the header and file data sources, the folder, the file dialog
 * and the function that adds a file. The card view reads its rows from FDefinicion.Filas. Insert
 * and append open a file dialog and pass the chosen file to FDefinicion.Agregar; delete asks first
 * and hands the row to dmVRX03->EliminarArchivo. Either way the file dataset is read again
 * afterwards, and a double click opens the current file from the definition's folder.
 */
#include "production/fArchivosAdjuntos.h"

#include "foundation/Quelb.Mensajes.h"
#include "platform/os/FileIcons.h"
#include "platform/os/OpenDocument.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Navigator.h"
#include "production/dVRX03.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Field names shared by the card columns and the datasets; kDescripcion is also read from the
// header in FormShow.
constexpr char kImagen[] = "Imagen";
constexpr char kDocumento[] = "Documento";
constexpr char kDescripcion[] = "Descripcion";

}  // namespace

TfrmArchivosAdjuntos::TfrmArchivosAdjuntos(const TDefinicion& ADefinicion, QWidget* AOwner)
    : TXELFormEdit(AOwner), FDefinicion(ADefinicion)
{
    setObjectName(FDefinicion.Nombre);
    SetCaption(FDefinicion.Titulo);
    setStyleSheet(QStringLiteral("TfrmArchivosAdjuntos { background: white; }"));
    setAutoFillBackground(true);
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

    lblEtiquetaDescripcion = new QLabel(FDefinicion.EtiquetaDescripcion, this);
    lblDescripcion = new QLabel(this);
    lblDescripcion->setObjectName(QStringLiteral("lblDescripcion"));
    {
        QFont f = lblDescripcion->font();
        f.setBold(true);
        lblDescripcion->setFont(f);
    }

    Vista = new ui::DBCardView(this);
    Vista->setObjectName(FDefinicion.Vista);
    Vista->List()->setObjectName(FDefinicion.Grid);
    Vista->List()->setFrameShape(QFrame::NoFrame);
    Vista->KeyFieldNames = FDefinicion.Clave;
    Vista->SetDataSource(FDefinicion.Filas);
    Vista->SetCardWidth(240);
    Vista->SetCardIndent(7);
    Vista->SetLayerSeparatorWidth(3);
    Vista->SetTabMovesBetweenCells(true);
    Vista->SetEnterMovesToNextCell(true);
    // Rows of a card: hidden key, owner id and GUID; the icon over the file name; the description beside.
    Vista->ClearColumns();
    for (const QString& oculto : {FDefinicion.Clave, FDefinicion.CampoDueno, QStringLiteral("UID")})
        Vista->AddColumn(oculto).Visible = false;
    {
        // Read-only, and drawn only by ImagenCustomDrawCell, whose true result keeps the view from
        // drawing the column's own value.
        ui::GridColumn& imagen = Vista->AddColumn(kImagen);
        imagen.CardCaption = false;
        imagen.CardLines = 2;
        imagen.Width = 34;
        imagen.ReadOnly = true;
        imagen.OnCustomDrawCell = [this](QPainter& p, const QRect& r, int row) {
            return ImagenCustomDrawCell(p, r, row);
        };
        ui::GridColumn& documento = Vista->AddColumn(kDocumento);
        documento.CardCaption = false;
        documento.CardLines = 2;
        documento.ReadOnly = true;
        Vista->AddColumn(QStringLiteral("Extension")).Visible = false;
        ui::GridColumn& descripcion = Vista->AddColumn(kDescripcion);
        descripcion.CardCaption = false;
        descripcion.CardLines = 4;
        descripcion.CardNewLayer = true;
        descripcion.Editor = ui::ColumnEditor::Memo;
        // The description is the field the card edits; the image and file-name columns are
        // read-only.
        Vista->SetEditField(kDescripcion);
        Vista->ColumnsChanged();
    }
    Vista->SetFindPanelVisible(true);
    Vista->FindClearButton()->hide();
    Vista->FindNextButton()->hide();
    ui::DBNavigator* nav = Vista->Navigator();
    nav->SetVisibleButtons({ui::nbInsert, ui::nbAppend, ui::nbDelete, ui::nbEdit, ui::nbPost, ui::nbCancel});
    nav->SetInfoTextTemplate(QStringLiteral("[RecordIndex] de [RecordCount]"));
    nav->SetConfirmDelete(true);
    // NavigatorButtonsButtonClick takes over insert, append and delete; the other buttons keep the
    // navigator's own action.
    nav->SetOnButtonClick([this](int AButtonIndex, bool& ADone) { NavigatorButtonsButtonClick(AButtonIndex, ADone); });
    Vista->SetNavigatorVisible(true);
    Vista->SetOnDblClick([this] { CellDblClick(); });

    dbtID = new ui::DBText(this);
    dbtID->setObjectName(FDefinicion.NombreID);
    dbtID->Bind(FDefinicion.Encabezado, FDefinicion.CampoID);
    dbtUID = new ui::DBText(this);
    dbtUID->setObjectName(QStringLiteral("dbtUID"));
    dbtUID->Bind(FDefinicion.Encabezado, QStringLiteral("UID"));
    btnAceptar = new ui::Button(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->SetModalResult(ui::mrOk);
    btnCancelar = ui::NewCancelButton(this);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(lblEtiquetaDescripcion);
    arriba->addWidget(lblDescripcion, 1);
    // Left empty here: a band between the cards and the buttons.
    FBandaExtra = new QHBoxLayout;
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(dbtID);
    abajo->addWidget(dbtUID);
    abajo->addStretch(1);
    abajo->addWidget(btnAceptar);
    abajo->addWidget(btnCancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addWidget(Vista, 1);
    raiz->addLayout(FBandaExtra);
    raiz->addLayout(abajo);

    // The window keeps the definition's client size and cannot be resized.
    resize(FDefinicion.Cliente);
    setFixedSize(FDefinicion.Cliente);
    setSizeGripEnabled(false);

    SetOnShow([this] { FormShow(); });
}

TfrmArchivosAdjuntos::~TfrmArchivosAdjuntos() = default;

db::Dataset* TfrmArchivosAdjuntos::Archivos() const
{
    // Every operation goes through this dataset, so reopening it is what refreshes the cards.
    return FDefinicion.Filas->DataSet();
}

void TfrmArchivosAdjuntos::FormShow()
{
    // Read at each show, so the label follows whichever header is open at that time.
    lblDescripcion->setText(FDefinicion.Encabezado->DataSet()->FieldByName(kDescripcion).AsString());
    if (FDefinicion.CentrarEnEscritorio) {
        // screen() can be null before the window is placed, so the primary screen is used instead.
        if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
}

void TfrmArchivosAdjuntos::NavigatorButtonsButtonClick(int AButtonIndex, bool& ADone)
{
    // ADone true stops the navigator's default action; the default case resets it to false.
    ADone = true;
    switch (AButtonIndex) {
    case ui::nbInsert:
    case ui::nbAppend:  // a file row without its file is no attachment: both add a file
        AgregarArchivo();
        break;
    case ui::nbDelete: EliminarArchivo(); break;
    default: ADone = false;
    }
}

void TfrmArchivosAdjuntos::Refrescar()
{
    db::Dataset* ds = Archivos();
    // Close then Open reads the rows again, so rows the data module added or deleted become
    // visible.
    ds->Close();
    ds->Open();
}

void TfrmArchivosAdjuntos::AgregarArchivo()
{
    ui::GridColumn& imagen = *Vista->Column(kImagen);
    // While the file dialog is open, the icon handler is swapped for one that draws nothing.
    auto manejador = std::move(imagen.OnCustomDrawCell);
    // meanwhile the cards draw nothing there (never the column's bare value)
    imagen.OnCustomDrawCell = [](QPainter&, const QRect&, int) { return true; };
    // The icons are drawn again whatever happens below.
    struct Restaurar {
        ui::GridColumn& Columna;
        decltype(manejador)& Manejador;
        ui::DBCardView* Vista;
        ~Restaurar()
        {
            Columna.OnCustomDrawCell = std::move(Manejador);
            Vista->List()->viewport()->update();
        }
    } restaurar{imagen, manejador, Vista};
    const QString archivo = ui::FileDialogs().GetOpenFileName(this, FDefinicion.Dialogo);
    // An empty name means the dialog was cancelled, so nothing is added.
    if (archivo.isEmpty()) return;
    // False means no row was added (for example, the user refused to replace a file), so there is
    // nothing to read again.
    if (FDefinicion.Agregar(archivo)) Refrescar();
}

void TfrmArchivosAdjuntos::EliminarArchivo()
{
    db::Dataset* ds = Archivos();
    // With a closed or empty dataset there is no row to delete.
    if (!ds->Active() || ds->IsEmpty()) return;
    // MB_DEFBUTTON2 makes No the default, so pressing Enter does not delete.
    const int respuesta = GlobalMsg->ShowMsg(FDefinicion.Pregunta, FDefinicion.TituloPregunta,
                                             int(ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2));
    if (!ui::IsPositiveResult(respuesta)) return;
    // The data module deletes the row, and deletes the file only once no row of any table using
    // that folder names it.
    dmVRX03->EliminarArchivo(*ds, FDefinicion.Carpeta());
    Refrescar();
}

QString TfrmArchivosAdjuntos::DocumentoActual() const
{
    db::Dataset* ds = Archivos();
    // An empty result is how CellDblClick knows there is nothing to open.
    if (!ds->Active() || ds->IsEmpty()) return QString();
    return ds->FieldByName(kDocumento).AsString();
}

void TfrmArchivosAdjuntos::CellDblClick()
{
    const QString documento = DocumentoActual();
    if (documento.isEmpty()) return;
    // RutaArchivo raises EInvalidPath for a stored name with a folder part or "..", so nothing
    // outside the folder is opened.
    os::OpenDocument(TdmVRX03::RutaArchivo(FDefinicion.Carpeta(), documento));
}

bool TfrmArchivosAdjuntos::ImagenCustomDrawCell(QPainter& ACanvas, const QRect& ABounds, int ARow)
{
    const int col = Vista->ColumnIndex(kDocumento);
    // The file name comes from the Documento cell of the same card row.
    const QString documento = Vista->Model()->CellText(ARow, col);
    // The icon comes from the name's type alone: nothing on disk is read, whatever the row holds.
    const QString nombre = TdmVRX03::NombreArchivoValido(documento) ? documento : QString();
    QRect r = ABounds;
    // Square of the cell's width, then its top moved down 4 px: a 34 px column gives a 34 px wide,
    // 30 px high area.
    r.setBottom(r.top() + r.width() - 1);
    r.setTop(r.top() + 4);
    const QIcon icono = os::FileTypeIcon(nombre);
    ACanvas.drawPixmap(
        r, icono.pixmap(QSize(r.width(), r.width()), ACanvas.device() ? ACanvas.device()->devicePixelRatioF() : 1.0));
    // True tells the view that this cell has been drawn.
    return true;
}
