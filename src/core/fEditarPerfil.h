/*
 * Declares the profile dialog for a TUsuarioBase owner that it does not own. The dialog owns its
 * data module and validator. The connection is set after construction; FDConnection returns null
 * until SetFDConnection has been called.
 */
#pragma once
// Editing one's own profile: display name, initials, user name, mail and mobile number.
#include "foundation/Quelb.Validacion.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"

#include <memory>

namespace db {
class Connection;
}
class TUsuarioBase;
class TdmUsuariosPermisos;

class TfrmEditarPerfil : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmEditarPerfil(TUsuarioBase* AOwner, QWidget* AParent = nullptr);
    ~TfrmEditarPerfil() override;

    db::Connection* FDConnection() const { return FFDConnection; }
    // Opens the owner's row.
    void SetFDConnection(db::Connection* AValue);

    void btnGuardarClick();
    // Overridden so that FormClose runs on every way of closing.
    void done(int r) override;

    ui::DBEdit* dbtNombre;
    ui::DBEdit* dntIniciales;
    ui::DBEdit* dbtUsuario;
    ui::DBEdit* dbtMail;
    ui::DBEdit* dbtCelular;
    ui::Button* btnGuardar;
    ui::Button* btnCancelar;

private:
    void FormClose();
    // Not owned; its id is read when the connection is set.
    TUsuarioBase* FUsuario;
    db::Connection* FFDConnection = nullptr;
    std::unique_ptr<TValidacion> FValidacion;
    TdmUsuariosPermisos* FDataModule;
};
