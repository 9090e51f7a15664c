#pragma once
// The database user with its windows: change one's own password, edit one's own profile, maintain the
// permissions of every user.
#include "core/Quelb.Usuarios.FireDac.h"

class TFDUsuarioUI : public TFDUsuario {
    Q_OBJECT
public:
    using TFDUsuario::TFDUsuario;

    using TFDUsuario::CambiarClave;
    // The password window; true when the user confirmed and the new digest was stored.
    bool CambiarClave() override;
    // The profile window on this user's row; true when the user saved.
    bool EditarPerfil() override;
    // The permissions window; its modal result as it stands.
    int EditarPermisos();
};
