#pragma once
// The line items of one project, each with its sub-items nested under it: quantity, product, a search
// button that fills the line from the products module (a project without an order) or from a line of the
// project's customer order, and the description. Every post reaches the database at once; the exported
// function stores or discards the header.
#include "core/uXELForms.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridDetail.h"

#include <QLabel>

class TfrmProyectoPartidas : public TXELFormEdit {
    Q_OBJECT
public:
    // Binds to dmVRX03, which must exist with the project's line items open (AbrirPartidas).
    explicit TfrmProyectoPartidas(QWidget* AOwner = nullptr);

    void btnAceptarClick();
    void ValidarExtra(bool& ACorrecto);
    void grdPartidasDBTVBuscarPropertiesButtonClick();
    void grdPartidasDBTVSubpartidasMemoPropertiesButtonClick();
    void grdPartidasDBTVSubpartidasDetachedEditFormInitialize(ui::GridEditForm& AForm);

    QLabel* lblProyecto;
    ui::DBText* dbtFolio;
    ui::DBText* dbtDescripcion;
    QLabel* lblPedido;
    ui::DBText* dbtFolioPedido;
    ui::DBText* dbtRazonSocial;
    QWidget* grdPartidas;
    ui::DBTableView* grdPartidasDBTV;
    ui::GridDetailLevel* grdPartidasLevelSubpartidas;
    ui::DBTableView* grdPartidasDBTVSubpartidas;
    ui::Button* btnAceptar;
    ui::Button* btnCancelar;
    ui::ActivityIndicator* aciProducto;

private:
    void AsignarDatos();
};

// The editing options of the line-item views: cell focus, automatic column widths, the row indicator, and
// a navigator with insert, delete, edit, post and cancel.
void OpcionesEdicionPartidas(ui::DBTableView* AView);

// Binds a grid of lines and its sub-items to their sources, linked by `AClave`; the lines' product column
// lists dmVRX03's raw materials, read only when an editor lists them.
void AsignarDatosPartidas(ui::DBTableView* ALineas, db::DataSource* ADatosLineas, ui::GridDetailLevel* ANivel,
                          db::DataSource* ADatosSublineas, const QString& AClave);
