#pragma once
// The project's delivery address, filled from one of the customer's stored addresses or from its fiscal
// address. Edits the current project of dmVRX03; posts nothing.
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"

class TfrmProduccionDatosCliente : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmProduccionDatosCliente(QWidget* AOwner = nullptr);
    ~TfrmProduccionDatosCliente() override;

    void FormShow();
    void btnDireccionClick();
    void btnFiscalClick();

    // The address columns both buttons copy, in the order they are copied.
    static const QStringList& ColumnasDireccion();

    ui::DBLookupComboBox* lcbDirecciones;
    ui::Button* btnDireccion;
    ui::Button* btnFiscal;
    ui::DBEdit* dbtCalle;
    ui::DBEdit* dbtInterior;
    ui::DBEdit* dbtExterior;
    ui::DBEdit* dbtColonia;
    ui::DBEdit* dbtMunicipio;
    ui::DBEdit* dbtEstado;
    ui::DBEdit* dbtCP;
    ui::Button* btnCerrar;
};
