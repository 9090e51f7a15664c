/*
 * Holds the user's identity fields. SetIDUsuario stores the id, then reloads the user through the
 * derived CargarDatos, and Limpiar empties every field.
 */
#include "core/Quelb.Usuarios.h"

TUsuarioBase::TUsuarioBase(QObject* AOwner) : QObject(AOwner)
{
    Limpiar();
}

TUsuarioBase::~TUsuarioBase() = default;

void TUsuarioBase::SetIDUsuario(int AValue)
{
    FIDUsuario = AValue;
    CargarDatos();
}

void TUsuarioBase::Limpiar()
{
    FAdministrador = false;
    FAcceso = false;
    FIDUsuario = 0;
    FNombre.clear();
    FUsuario.clear();
}
