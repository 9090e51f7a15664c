#pragma once
// The user of the suite: identity and rights of the person at work, read from the `Usuarios` table by the
// classes derived from TUsuarioBase.
#include <QObject>
#include <QString>

// Outcome of a login.
enum TLoginResult { lrCorrecto = 0, lrNoExiste = 1, lrNoAcceso = 2 };

class TUsuarioBase : public QObject {
    Q_OBJECT
public:
    explicit TUsuarioBase(QObject* AOwner = nullptr);
    ~TUsuarioBase() override;

    // Writing stores the id and loads that user again (Usuario and Acceso are left as they are).
    int IDUsuario() const { return FIDUsuario; }
    void SetIDUsuario(int AValue);
    const QString& Nombre() const { return FNombre; }
    const QString& Usuario() const { return FUsuario; }
    bool Acceso() const { return FAcceso; }
    bool Administrador() const { return FAdministrador; }

    // AClave is the password's digest (TQuelbCrypt::Md5), never the password itself.
    virtual TLoginResult Login(const QString& AUsuario, const QString& AClave) = 0;
    // Asks for a new password and stores it.
    virtual bool CambiarClave() = 0;
    // Edits the user's own profile.
    virtual bool EditarPerfil() = 0;

protected:
    // Loads the user whose id is FIDUsuario.
    virtual void CargarDatos() = 0;
    void Limpiar();

    bool FAdministrador = false;
    bool FAcceso = false;
    QString FNombre;
    QString FUsuario;
    int FIDUsuario = 0;
};
