#pragma once
// Choosing the user whose permissions are copied onto the current one.
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"

class TfrmDuplicarPermisos : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmDuplicarPermisos(QWidget* AOwner = nullptr);
    ~TfrmDuplicarPermisos() override;

    // The chosen user's id.
    qint64 IDUsuario() const;
    void lcbUsuarioPropertiesEditValueChanged();

    ui::DBLookupComboBox* lcbUsuario;
    ui::Button* btnGuardar;
    ui::Button* btnCancelar;
};
