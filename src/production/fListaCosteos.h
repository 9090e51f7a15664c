#pragma once
// The concept picker of the progress window: the active costing concepts of dmVRX03, one of which the user
// chooses. The choice is the current row of the concept list.
#include "platform/ui/Dialog.h"
#include "platform/ui/Grid.h"

class TfrmListaCosteos : public ui::Form {
    Q_OBJECT
public:
    // Binds to dtsCosteos of dmVRX03, which must exist with its concept list open.
    explicit TfrmListaCosteos(QWidget* AOwner = nullptr);
    ~TfrmListaCosteos() override;

    // A double click chooses the row, as "Seleccionar" does.
    void grdCosteosDBTVDblClick();

    QWidget* grdCosteos;
    ui::DBTableView* grdCosteosDBTV;
    ui::GridColumn* grdCosteosDBTVid_costeo;
    ui::GridColumn* grdCosteosDBTVDescripcion;
    ui::Button* btnSeleccionar;
    ui::Button* btnCancelar;
};
