#pragma once
// The template header editor: date, description, approximate cost, total and notes of the current template
// of dmVRX03. It posts nothing: the exported function stores or discards.
#include "core/uXELForms.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"

class TfrmEditarPlantilla : public TXELFormEdit {
    Q_OBJECT
public:
    // Binds to dmVRX03, which must exist with the template open.
    explicit TfrmEditarPlantilla(QWidget* AOwner = nullptr);

    void btnAceptarClick();
    void ValidarExtra(bool& ACorrecto);

    ui::DBDateEdit* ddeFecha;
    ui::DBEdit* dbtDescripcion;
    ui::DBCurrencyEdit* dceCosto;
    ui::DBCurrencyEdit* dceTotal;
    ui::DBMemo* dbmObservaciones;
    ui::DBText* dbtIDPlantilla;
    ui::DBText* dbtUID;
    ui::Button* btnAceptar;
    ui::Button* btnCancelar;
};
