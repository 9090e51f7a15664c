#pragma once
// Suite-wide classes of the core: the suite's user.
#include "core/Quelb.Usuarios.FireDac.UI.h"

#include <QString>

// The suite's user: besides name and rights, its office, mail and four flags; two of the flags are written
// back to the user's row when they are set.
class TXELUsuario : public TFDUsuarioUI {
    Q_OBJECT
public:
    using TFDUsuarioUI::TFDUsuarioUI;

    const QString& Mail() const { return FMail; }
    const QString& Oficina() const { return FOficina; }
    bool Vendedor() const { return FVendedor; }
    bool VerTodosMensajes() const { return FVerTodosMensajes; }
    bool MostrarNotificaciones() const { return FMostrarNotificaciones; }
    void SetMostrarNotificaciones(bool AValue);
    bool EditarPedidoAutorizado() const { return FEditarPedidoAutorizado; }
    void SetEditarPedidoAutorizado(bool AValue);

protected:
    void CargarDatos() override;

private:
    QString FOficina;
    bool FVendedor = false;
    bool FMostrarNotificaciones = false;
    bool FVerTodosMensajes = false;
    bool FEditarPedidoAutorizado = false;
    QString FMail;
};
