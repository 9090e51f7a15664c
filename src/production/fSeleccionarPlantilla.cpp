/*
 * A modal picker over the template list. The constructor builds a read-only grid bound to
 * dtsListaPlantillas that shows only the date and the description, with a search box. Below it
 * sits a bar with Seleccionar, which closes the window with mrOk, and Cancel. FormShow enables
 * Seleccionar only when the list has rows, and a double click presses it. ElegirPlantilla checks
 * its inputs, reopens the list, runs the window modally and, on a positive result, reads the
 * chosen id through PlantillaElegida.
 */
#include "production/fSeleccionarPlantilla.h"

#include "platform/rtl/Exception.h"
#include "platform/ui/FormParts.h"
#include "production/dVRX03.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Adds a column for a dataset field and names it after the view plus the field, for example
// grdPlantillasDBTVFecha. A width of 0 leaves the width to the header's stretch.
ui::GridColumn* Columna(ui::DBTableView* AView, const char* ACampo, bool AVisible, int AAncho = 0)
{
    ui::GridColumn& c = AView->AddColumn(QLatin1String(ACampo));
    c.Name = QStringLiteral("grdPlantillasDBTV") + QLatin1String(ACampo);
    c.Visible = AVisible;
    c.Width = AAncho;
    return &c;
}

}  // namespace

TfrmSeleccionarPlantilla::TfrmSeleccionarPlantilla(QWidget* AOwner) : ui::Form(AOwner)
{
    setObjectName(QStringLiteral("frmSeleccionarPlantilla"));
    SetCaption(QStringLiteral("Seleccionar plantilla"));
    setFixedSize(624, 441);
    {
        QFont f(QStringLiteral("Segoe UI"));
        f.setPixelSize(12);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        setAutoFillBackground(true);
    }

    grdPlantillas = new QWidget(this);
    grdPlantillas->setObjectName(QStringLiteral("grdPlantillas"));
    grdPlantillasDBTV = new ui::DBTableView(grdPlantillas);
    grdPlantillasDBTV->setObjectName(QStringLiteral("grdPlantillasDBTV"));
    grdPlantillasDBTV->SetFrameVisible(false);
    grdPlantillasDBTV->Table()->setTextElideMode(Qt::ElideRight);
    grdPlantillasDBTV->KeyFieldNames = QStringLiteral("id_plantilla");
    grdPlantillasDBTV->SetReadOnly(true);
    grdPlantillasDBTV->SetNewItemRowVisible(false);
    grdPlantillasDBTV->SetFindPanelVisible(true);
    grdPlantillasDBTV->SetIncrementalSearchField(QStringLiteral("Descripcion"));
    // The id, UID, cost, total and notes columns are loaded but hidden. Only Fecha and Descripcion
    // are shown.
    grdPlantillasDBTVid_plantilla = Columna(grdPlantillasDBTV, "id_plantilla", false);
    grdPlantillasDBTVUID = Columna(grdPlantillasDBTV, "UID", false);
    grdPlantillasDBTVFecha = Columna(grdPlantillasDBTV, "Fecha", true, 85);
    // 523 pixels: the rest of the width, which it takes whatever the row indicator and the frame leave
    grdPlantillasDBTVDescripcion = Columna(grdPlantillasDBTV, "Descripcion", true);
    grdPlantillasDBTVCosto = Columna(grdPlantillasDBTV, "Costo", false);
    grdPlantillasDBTVTotal = Columna(grdPlantillasDBTV, "Total", false);
    grdPlantillasDBTVNotas = Columna(grdPlantillasDBTV, "Notas", false);
    // The columns fill the width: the date keeps its width, the description takes the rest.
    grdPlantillasDBTV->Table()->horizontalHeader()->setStretchLastSection(true);
    grdPlantillasDBTV->ColumnsChanged();
    // the find panel is the search box alone
    grdPlantillasDBTV->FindNextButton()->hide();
    grdPlantillasDBTV->FindClearButton()->hide();
    ui::FillWith(grdPlantillas, grdPlantillasDBTV);

    // The button bar: a panel of its own, 8 pixels from the grid and the window's edges.
    auto* barra = new QWidget(this);
    barra->setFixedHeight(38);
    btnSeleccionar = new ui::Button(QStringLiteral("Seleccionar"), barra);
    btnSeleccionar->setObjectName(QStringLiteral("btnSeleccionar"));
    btnSeleccionar->SetDefault(true);
    btnSeleccionar->SetModalResult(ui::mrOk);
    // Disabled here and enabled only by FormShow, so the button cannot be pressed before the list
    // has been checked.
    btnSeleccionar->setEnabled(false);
    btnCancelar = ui::NewCancelButton(barra);
    for (ui::Button* b : {btnSeleccionar, btnCancelar}) b->setFixedSize(75, 38);
    auto* capaBarra = new QHBoxLayout(barra);
    capaBarra->setContentsMargins(0, 0, 0, 0);
    capaBarra->setSpacing(8);
    capaBarra->addStretch(1);
    capaBarra->addWidget(btnSeleccionar);
    capaBarra->addWidget(btnCancelar);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(8, 0, 8, 8);
    capa->setSpacing(8);
    capa->addWidget(grdPlantillas, 1);
    capa->addWidget(barra);

    // Without a data module the grid stays unbound, and FormShow then leaves Seleccionar disabled.
    if (dmVRX03) grdPlantillasDBTV->SetDataSource(&dmVRX03->dtsListaPlantillas);
    SetOnShow([this] { FormShow(); });
    grdPlantillasDBTV->SetOnDblClick([this] { grdPlantillasDBTVDblClick(); });
}

TfrmSeleccionarPlantilla::~TfrmSeleccionarPlantilla()
{
    // Unbinds the grid before its child widgets are destroyed, so the view does not outlive its
    // link to the dataset.
    grdPlantillasDBTV->SetDataSource(nullptr);
}

void TfrmSeleccionarPlantilla::FormShow()
{
    db::Dataset* lista = grdPlantillasDBTV->DataSet();
    // No dataset, a closed dataset or an empty one all leave the button disabled.
    btnSeleccionar->setEnabled(lista && lista->Active() && !lista->IsEmpty());
}

void TfrmSeleccionarPlantilla::grdPlantillasDBTVDblClick()
{
    // Pressing the button rather than closing the window directly keeps a single path to the mrOk
    // result. A double click with no focused row does nothing.
    if (btnSeleccionar->isEnabled() && grdPlantillasDBTV->FocusedRow() >= 0) btnSeleccionar->click();
}

int64_t PlantillaElegida(TdmVRX03& dm)
{
    // Read with AsLargeInt so that ids beyond 32 bits come back whole.
    return dm.fdqListaPlantillas.FieldByName(QStringLiteral("id_plantilla")).AsLargeInt();
}

bool ElegirPlantilla(int64_t* AID)
{
    // Both checks throw before the list is opened or any window is created.
    if (!dmVRX03) throw rtl::Exception(QStringLiteral("No hay módulo de datos para elegir la plantilla."));
    if (!AID) throw rtl::Exception(QStringLiteral("No se recibió dónde escribir el id de la plantilla."));
    // The list is reopened before the form exists, so FormShow sees its current state.
    dmVRX03->AbrirPlantillas();
    // The unique_ptr destroys the form on return and also when ShowModal or PlantillaElegida
    // throws.
    auto frm = std::make_unique<TfrmSeleccionarPlantilla>(nullptr);
    const bool result = ui::IsPositiveResult(frm->ShowModal());
    // The id is read while the form still exists and before anything else moves the list's current
    // record.
    if (result) *AID = PlantillaElegida(*dmVRX03);
    return result;
}
