#pragma once
// The user read from the suite's database through a db::Connection, with its permission look-ups.
#include "core/Quelb.Usuarios.h"

#include <memory>

namespace db {
class Connection;
}
class TFDUsuario;

// Permission look-ups of one user; lives as long as its user.
class TPermisos {
public:
    explicit TPermisos(TFDUsuario* AOwner);
    virtual ~TPermisos();
    TPermisos(const TPermisos&) = delete;
    TPermisos& operator=(const TPermisos&) = delete;

    // APermiso names a bit column of Usuarios; it reaches the statement only as one quoted identifier.
    // A name that is no column raises the database error. Administrators pass every look-up.
    bool Permiso(const QString& APermiso);
    // The user's row of Usuarios_Permisos for that category and option.
    bool Permiso(const QString& ACategoria, const QString& APermiso);

private:
    TFDUsuario* FOwner;
};

class TFDUsuario : public TUsuarioBase {
    Q_OBJECT
public:
    // Every statement runs on AConnection (not owned); AOwner frees this object, when given.
    explicit TFDUsuario(db::Connection* AConnection, QObject* AOwner = nullptr);
    ~TFDUsuario() override;

    TPermisos* Permisos() const { return FPermisos.get(); }
    // The connection the statements run on (the windows open their data on it).
    db::Connection* FDConnection() const { return FFDConnection; }

    TLoginResult Login(const QString& AUsuario, const QString& AClave) override;
    using TUsuarioBase::CambiarClave;
    // Stores AClave, the new password's digest, as the user's Clave.
    virtual bool CambiarClave(const QString& AClave);

    bool Permiso(const QString& APermiso);
    bool Permiso(const QString& ACategoria, const QString& APermiso);

protected:
    void CargarDatos() override;

    db::Connection* FFDConnection;
    std::unique_ptr<TPermisos> FPermisos;

    friend class TPermisos;
};
