#include "core/Quelb.Usuarios.FireDac.UI.h"

#include "platform/rtl/Exception.h"

// The windows follow; until then the operations say so.
bool TFDUsuarioUI::CambiarClave()
{
    throw rtl::Exception(QStringLiteral("Cambiar contraseña no disponible"));
}

bool TFDUsuarioUI::EditarPerfil()
{
    throw rtl::Exception(QStringLiteral("Editar perfil no disponible"));
}

int TFDUsuarioUI::EditarPermisos()
{
    throw rtl::Exception(QStringLiteral("Permisos de usuarios no disponible"));
}
