/*
 * Shows the user's three modal windows, each parented to the active window. The password and
 * profile windows also receive this user, and the profile and permissions windows receive the
 * connection. Each answer comes from the window's modal result.
 */
#include "core/Quelb.Usuarios.FireDac.UI.h"

#include "core/fCambiarPassword.h"
#include "core/fEditarPerfil.h"
#include "core/fUsuariosPermisos.h"
#include "platform/ui/Application.h"

bool TFDUsuarioUI::CambiarClave()
{
    TfrmCambiarPassword frm(this, ui::App().ActiveWindow());
    return ui::IsPositiveResult(frm.ShowModal());
}

bool TFDUsuarioUI::EditarPerfil()
{
    TfrmEditarPerfil frm(this, ui::App().ActiveWindow());
    frm.SetFDConnection(FFDConnection);
    return ui::IsPositiveResult(frm.ShowModal());
}

int TFDUsuarioUI::EditarPermisos()
{
    TfrmUsuariosPermisos frm(ui::App().ActiveWindow());
    frm.SetFDConnection(FFDConnection);
    return frm.ShowModal();
}
