/*
 * Builds the order-line picker: a read-only grid over dmVRX03's order lines with a nested level of
 * sub-items, plus Select and Cancel buttons. The Select button is enabled only while the lines
 * grid has a focused row. A focus change, a data change and the window being shown all re-run that
 * check. A double click closes with OK only through the same check, so the choice is whatever row
 * is current when the window closes.
 */
#include "production/fBuscarPedidoDetalle.h"

#include "platform/ui/FormParts.h"
#include "platform/ui/Navigator.h"
#include "production/dVRX03.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfrmBuscarPedidoDetalle::TfrmBuscarPedidoDetalle(QWidget* AOwner) : ui::Form(AOwner)
{
    setObjectName(QStringLiteral("frmBuscarPedidoDetalle"));
    SetCaption(QStringLiteral("Seleccionar producto del pedido"));
    // dmVRX03 is read once here and dereferenced below when the views are bound, so the data
    // module must exist before the window is built.
    TdmVRX03* dm = dmVRX03;

    grdDetalle = new QWidget(this);
    grdDetalle->setObjectName(QStringLiteral("grdDetalle"));
    grdDetalleDBTV = new ui::DBTableView(grdDetalle);
    grdDetalleDBTV->setObjectName(QStringLiteral("grdDetalleDBTV"));
    grdDetalleDBTV->KeyFieldNames = QStringLiteral("id_pedidodetalle");
    ui::FillWith(grdDetalle, grdDetalleDBTV);
    // The detail level has its own table view, so the sub-items view is taken from it rather than
    // created, and it is keyed on the sub-item's id.
    grdDetalleLevelDetalle = new ui::GridDetailLevel(grdDetalleDBTV);
    grdDetalleLevelDetalle->setObjectName(QStringLiteral("grdDetalleLevelDetalle"));
    grdDetalleDBTVSubpartidas = grdDetalleLevelDetalle->View();
    grdDetalleDBTVSubpartidas->setObjectName(QStringLiteral("grdDetalleDBTVSubpartidas"));
    grdDetalleDBTVSubpartidas->KeyFieldNames = QStringLiteral("id_PedidoSubpartida");

    btnAceptar = new ui::Button(QStringLiteral("Selecionar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->SetDefault(true);
    btnAceptar->SetModalResult(ui::mrOk);
    // Starts disabled; FormShow's check enables it only once a row is focused, so an empty order
    // can never close with OK.
    btnAceptar->setEnabled(false);
    btnCancelar = ui::NewCancelButton(this);

    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(btnAceptar);
    abajo->addWidget(btnCancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(grdDetalle, 1);
    raiz->addLayout(abajo);
    // Fixed size with no size grip, so the window cannot be resized.
    setFixedSize(704, 441);
    setSizeGripEnabled(false);

    // lines: read-only, find panel with its text only, incremental search, automatic widths
    ui::DBTableView* v = grdDetalleDBTV;
    v->SetReadOnly(true);
    v->SetRowSelect(true);
    v->SetColumnAutoWidth(true);
    v->SetIndicatorVisible(true);
    v->SetFindPanelVisible(true);
    v->FindNextButton()->hide();
    v->FindClearButton()->hide();
    v->SetIncrementalSearchField(QStringLiteral("Descripcion"));
    v->Table()->setMouseTracking(true);
    v->Table()->horizontalHeader()->setSectionsMovable(false);
    // The lines' other fields come in as hidden columns, so the view knows them without showing
    // them; only quantity and description are visible.
    for (const char* oculta : {"id_pedidodetalle", "id_produccion", "id_pedido", "id_producto", "UID",
                               "Especificaciones", "Precio_Unitario", "Importe", "IVA", "Notas", "id_pedidoelemento"})
        v->AddColumn(QLatin1String(oculta)).Visible = false;
    {
        ui::GridColumn& c = v->AddColumn(QStringLiteral("Cantidad"));
        c.Name = QStringLiteral("grdDetalleDBTVCantidad");
        c.Width = 45;
    }
    v->AddColumn(QStringLiteral("Descripcion")).Name = QStringLiteral("grdDetalleDBTVDescripcion");
    v->ColumnsChanged();

    // sub-items: no header row, the description in up to three lines
    ui::DBTableView* s = grdDetalleDBTVSubpartidas;
    s->SetReadOnly(true);
    s->SetHeaderVisible(false);
    s->SetColumnAutoWidth(true);
    {
        ui::GridColumn& c = s->AddColumn(QStringLiteral("Descripcion"));
        c.Editor = ui::ColumnEditor::Memo;
        c.MemoLines = 3;
    }
    s->ColumnsChanged();

    // The data sources are set after both views have their columns. SetKeys then ties each
    // sub-item to its line by matching the master's id_pedidodetalle against the sub-items'
    // id_pedidodetalle.
    v->SetDataSource(&dm->dtsPedidoDetalle);
    s->SetDataSource(&dm->dtsPedidoSubpartidas);
    grdDetalleLevelDetalle->SetKeys(QStringLiteral("id_pedidodetalle"), QStringLiteral("id_pedidodetalle"));

    v->SetOnFocusedRecordChanged([this] { grdDetalleDBTVFocusedRecordChanged(); });
    // A data change, such as the rows being refilled, can leave the grid with or without a focused
    // row, so the button is re-checked just as on a focus change.
    v->SetOnDataChanged([this] { grdDetalleDBTVFocusedRecordChanged(); });
    v->SetOnDblClick([this] { grdDetalleDBTVDblClick(); });
    SetOnShow([this] { FormShow(); });
}

TfrmBuscarPedidoDetalle::~TfrmBuscarPedidoDetalle() = default;

void TfrmBuscarPedidoDetalle::FormShow()
{
    // The check runs once on show, because no focus change may fire before the user acts. Focus
    // then goes to the find panel's edit, so typing searches at once.
    grdDetalleDBTVFocusedRecordChanged();
    grdDetalleDBTV->FindEdit()->setFocus();
}

void TfrmBuscarPedidoDetalle::grdDetalleDBTVFocusedRecordChanged()
{
    // FocusedRow is negative when no row is focused, for example on an empty order, and the button
    // is then disabled.
    btnAceptar->setEnabled(grdDetalleDBTV->FocusedRow() >= 0);
}

void TfrmBuscarPedidoDetalle::grdDetalleDBTVDblClick()
{
    // Going through the button's state means a double click on an empty grid does nothing; with a
    // row focused it closes with OK, just as the button would.
    if (btnAceptar->isEnabled()) SetModalResult(ui::mrOk);
}
