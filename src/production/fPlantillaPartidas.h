#pragma once
// The elements of one template (one product each), the line items of the focused element and their
// sub-items nested under each line. Picking an element's product can load that product's own line items
// and sub-items. Every post reaches the database at once; the exported function stores or discards the
// header.
#include "core/uXELForms.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridDetail.h"

#include <QLabel>
#include <QMenu>

class TfrmPlantillaPartidas : public TXELFormEdit {
    Q_OBJECT
public:
    // Binds to dmVRX03, which must exist with the template's line items open (AbrirPlantillasPartidas).
    explicit TfrmPlantillaPartidas(QWidget* AOwner = nullptr);

    void FormShow();
    void btnAceptarClick();
    void ValidarExtra(bool& ACorrecto);
    void grdElementosDBTVDescripcionPropertiesButtonClick();
    void mnAgregarClick();
    void mnEditarClick();
    void N2Click();

    QLabel* lblDescripcionCaption;
    QLabel* lblDescripcion;
    QWidget* grdElementos;
    ui::DBTableView* grdElementosDBTV;
    QWidget* grdPartidas;
    ui::DBTableView* grdPartidasDBTV;
    ui::GridDetailLevel* grdPartidasLevelSubPartidas;
    ui::DBTableView* grdPartidasDBTVSubPartidas;
    QMenu* ppPartidas;
    QAction* mnAgregar;
    QAction* mnEditar;
    QAction* N1;
    QAction* N2;
    ui::Button* btnAceptar;
    ui::Button* btnCancelar;
    ui::ActivityIndicator* aciProducto;

private:
    void AsignarDatos();
    void ActualizarControles();
    void SeleccionarProducto();
    void CargarPartidasProducto(db::Dataset& AElemento);
    // The view the context menu acts on: the sub-items when they have the focus, else the lines.
    ui::DBTableView* VistaMenu() const;
};
