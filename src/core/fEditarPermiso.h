#pragma once
// Editing one permission row of the permissions window's data module: its option and whether it is granted.
#include "foundation/Quelb.Validacion.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"

#include <memory>

class TfrmEditarPermiso : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmEditarPermiso(QWidget* AOwner = nullptr);
    ~TfrmEditarPermiso() override;

    void btnGuardarClick();

    ui::DBText* dbtCategoria;
    ui::DBLookupComboBox* dlcOpcionPermiso;
    ui::DBToggleSwitch* dtsPermiso;
    ui::Button* btnGuardar;
    ui::Button* btnCancelar;

private:
    std::unique_ptr<TValidacion> FValidacion;
};
