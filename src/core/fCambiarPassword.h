/*
 * Declares the password dialog around a TFDUsuario owner that it does not own. The edits and
 * buttons are public, and the validator is owned by the dialog.
 */
#pragma once
// Changing one's own password: the current one, the new one and its confirmation.
#include "foundation/Quelb.Validacion.h"
#include "platform/ui/Dialog.h"

#include <QLineEdit>
#include <memory>

class TFDUsuario;

class TfrmCambiarPassword : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmCambiarPassword(TFDUsuario* AOwner, QWidget* AParent = nullptr);
    ~TfrmCambiarPassword() override;

    void txtClavePropertiesButtonClick(QLineEdit* Sender);
    void btnIniciarClick();

    QLineEdit* txtClave;
    QLineEdit* txtNuevoPassword;
    QLineEdit* txtConfirmar;
    ui::Button* btnIniciar;
    ui::Button* btnCancelar;

private:
    void ValidarClaves(bool& ACorrecto);
    std::unique_ptr<TValidacion> FValidacion;
    // Not owned; it must outlive the dialog, since the check and the save both use it.
    TFDUsuario* FUsuario;
};
