/*
 * Builds a read-only grid over dtsCosteos of dmVRX03 that shows only each concept's description,
 * with Seleccionar and a cancel button below it. Seleccionar is the default button and carries
 * mrOk, and a double click presses it. Nothing here reads a choice: the chosen concept is
 * whichever row is current when the dialog closes. The destructor detaches the grid from the data
 * source.
 */
#include "production/fListaCosteos.h"

#include "platform/ui/FormParts.h"
#include "production/dVRX03.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

TfrmListaCosteos::TfrmListaCosteos(QWidget* AOwner) : ui::Form(AOwner)
{
    setObjectName(QStringLiteral("frmListaCosteos"));
    SetCaption(QStringLiteral("Seleccionar avance"));
    resize(360, 380);

    grdCosteos = new QWidget(this);
    grdCosteos->setObjectName(QStringLiteral("grdCosteos"));
    grdCosteosDBTV = new ui::DBTableView(grdCosteos);
    grdCosteosDBTV->setObjectName(QStringLiteral("grdCosteosDBTV"));
    // Rows are identified by id_costeo, which is added as a hidden column, so only Descripcion
    // shows.
    grdCosteosDBTV->KeyFieldNames = QStringLiteral("id_costeo");
    grdCosteosDBTV->SetReadOnly(true);
    grdCosteosDBTV->SetNewItemRowVisible(false);
    grdCosteosDBTV->SetRowSelect(true);
    // Typing in the grid searches the Descripcion column.
    grdCosteosDBTV->SetIncrementalSearchField(QStringLiteral("Descripcion"));
    grdCosteosDBTV->Table()->setMouseTracking(true);  // hot tracking
    grdCosteosDBTVid_costeo = &grdCosteosDBTV->AddColumn(QStringLiteral("id_costeo"));
    grdCosteosDBTVid_costeo->Name = QStringLiteral("grdCosteosDBTVid_costeo");
    grdCosteosDBTVid_costeo->Visible = false;
    grdCosteosDBTVDescripcion = &grdCosteosDBTV->AddColumn(QStringLiteral("Descripcion"));
    grdCosteosDBTVDescripcion->Name = QStringLiteral("grdCosteosDBTVDescripcion");
    grdCosteosDBTV->Table()->horizontalHeader()->setStretchLastSection(true);
    grdCosteosDBTV->ColumnsChanged();
    ui::FillWith(grdCosteos, grdCosteosDBTV);

    btnSeleccionar = new ui::Button(QStringLiteral("Seleccionar"), this);
    btnSeleccionar->setObjectName(QStringLiteral("btnSeleccionar"));
    // As the default button, Enter chooses the current row, and its modal result closes the dialog
    // with mrOk.
    btnSeleccionar->SetDefault(true);
    btnSeleccionar->SetModalResult(ui::mrOk);
    btnCancelar = ui::NewCancelButton(this);
    auto* barra = new QHBoxLayout;
    barra->addStretch(1);
    barra->addWidget(btnSeleccionar);
    barra->addWidget(btnCancelar);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(grdCosteos, 1);
    capa->addLayout(barra);

    // Without dmVRX03 the grid gets no source and stays empty.
    if (dmVRX03) grdCosteosDBTV->SetDataSource(&dmVRX03->dtsCosteos);
    grdCosteosDBTV->SetOnDblClick([this] { grdCosteosDBTVDblClick(); });
    SetOnShow([this] { grdCosteosDBTV->Table()->setFocus(Qt::OtherFocusReason); });
}

TfrmListaCosteos::~TfrmListaCosteos()
{
    // Drops the grid's link to dtsCosteos before the form's widgets are destroyed.
    grdCosteosDBTV->SetDataSource(nullptr);
}

void TfrmListaCosteos::grdCosteosDBTVDblClick()
{
    // Clicking the button sends the double click through the same mrOk path as Seleccionar.
    btnSeleccionar->click();
}
