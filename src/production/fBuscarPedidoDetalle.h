#pragma once
// The order-line picker of the project line items: the production lines of the order's current element,
// each with its sub-items nested under it, a find panel and incremental search. The picked line is the
// current row of fdqPedidoDetalle when the window closes with OK.
#include "platform/ui/Dialog.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridDetail.h"

class TfrmBuscarPedidoDetalle : public ui::Form {
    Q_OBJECT
public:
    // Binds to dmVRX03's order lines, which the caller has opened.
    explicit TfrmBuscarPedidoDetalle(QWidget* AOwner = nullptr);
    ~TfrmBuscarPedidoDetalle() override;

    void FormShow();
    void grdDetalleDBTVFocusedRecordChanged();
    void grdDetalleDBTVDblClick();

    QWidget* grdDetalle;
    ui::DBTableView* grdDetalleDBTV;
    ui::GridDetailLevel* grdDetalleLevelDetalle;
    ui::DBTableView* grdDetalleDBTVSubpartidas;
    ui::Button* btnAceptar;
    ui::Button* btnCancelar;
};
