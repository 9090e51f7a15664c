#pragma once
// The project header editor: date, order, customer, purchase order, description, person in charge, dates
// and notes of the current project of dmVRX03. It posts nothing: the exported function stores or discards.
#include "core/uXELForms.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"

#include <QLabel>

class TfrmEditarProduccion : public TXELFormEdit {
    Q_OBJECT
public:
    // Binds to dmVRX03, which must exist with its project datasets open.
    explicit TfrmEditarProduccion(QWidget* AOwner = nullptr);

    void btnAceptarClick();
    void btnDatosClienteClick();

    ui::DBEdit* dbtFolio;
    QLabel* lblFolio;
    ui::DBDateEdit* ddeFecha;
    ui::DBLookupComboBox* dlcPedido;
    ui::DBLookupComboBox* dlcCliente;
    ui::Button* btnDatosCliente;
    ui::DBEdit* dbtOrdenCompraCliente;
    ui::DBEdit* dbtDescripcion;
    ui::DBLookupComboBox* dlcPersonaEncargada;
    ui::DBDateEdit* ddeFechaProduccion;
    ui::DBDateEdit* ddeFechaEntrega;
    ui::DBMemo* dbmNotas;
    ui::DBText* dbtIDProduccion;
    ui::DBText* dbtUID;
    ui::Button* btnAceptar;
    ui::Button* btnCancelar;

protected:
    void NuevoCambiado() override;
};
