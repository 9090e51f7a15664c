#pragma once
// Data of the users-and-permissions windows: users, permission categories with their counts, the current
// user's permissions in the current category, the grantable options, the copy of permissions and the profile.
#include "platform/ui/DataModule.h"

#include <QString>

class QWidget;

class TdmUsuariosPermisos : public ui::DataModule {
    Q_OBJECT
public:
    explicit TdmUsuariosPermisos(QObject* AOwner = nullptr);
    ~TdmUsuariosPermisos() override;

    db::Connection* FDConnection() const { return FFDConnection; }
    void SetFDConnection(db::Connection* AValue);

    void AbrirTablas();
    void AbrirListaPermisos(const QString& ACategoria);
    void AbrirPerfil(qint64 AIDUsuario);
    // Gives the destination every category and option it lacks, with the source's grant.
    void EjecutarDuplicar(qint64 AIDOrigen, qint64 AIDDestino);

    void fdqListaUsuariosAfterScroll(db::Dataset& DataSet);
    void fdqPermisosCategoriasCategoriaGetText(db::Field& Sender, QString& Text, bool DisplayText);
    void fdqPermisosNewRecord(db::Dataset& DataSet);

    db::Query fdqListaUsuarios;
    db::Query fdqPermisosCategorias;
    db::Query fdqPermisos;
    db::Query fdqListaPermisos;
    db::MemTable memDuplicar;
    db::Query fdqDuplicar;
    db::Query fdqPerfil;
    db::DataSource dtsListaUsuarios;
    db::DataSource dtsPermisosCategorias;
    db::DataSource dtsPermisos;
    db::DataSource dtsListaPermisos;
    db::DataSource dtsPerfil;

private:
    void EnlazarScroll(bool AActivo);
    db::Connection* FFDConnection = nullptr;
};

// The instance of the window that is open.
extern TdmUsuariosPermisos* dmUsuariosPermisos;

// The look the users-and-permissions windows share: a fixed-size dialog with only a close box, on white, in
// the suite's font; AHojaExtra adds rules of the window's own to the style sheet.
void EstiloVentanaUsuarios(QWidget& AVentana, const QString& AHojaExtra = QString());
