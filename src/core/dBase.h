#pragma once
// The suite's base data module: the one connection of a module with its two transactions, the settings
// table, the activity-log query, the shared grid styles and image lists, and the objects every module needs
// (configuration, connection settings, activity log, user, company). Creating it connects to nothing:
// AbrirDB connects, CerrarDB disconnects. Each module derives its own data module from it.
#include "core/uBitacora.h"
#include "core/uEmpresa.h"
#include "core/uGral.h"
#include "core/uXEL.h"
#include "foundation/Quelb.Config.DatosBase.h"
#include "foundation/Quelb.DataModule.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DataModule.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <functional>
#include <memory>

// A grid style: background, and a font with its colour where the style sets one.
struct TStyle {
    QColor Color;  // background
    bool HasFont = false;
    QFont Font;
    QColor TextColor;  // invalid: the view's own
};

// Icons of one size, by index.
class TIconList {
public:
    explicit TIconList(int ASize) : FSize(ASize) {}
    int Width() const { return FSize; }
    int Height() const { return FSize; }
    int Count() const { return int(Cargada().FIcons.size()); }
    const QIcon& Icon(int AIndex) const { return Cargada().FIcons.at(AIndex); }
    QPixmap Pixmap(int AIndex) const { return Icon(AIndex).pixmap(QSize(FSize, FSize)); }
    // Every icon as a picture of the list's size (what the balloon hint takes).
    QList<QPixmap> Pixmaps() const;
    // Index of the icon loaded under that name, -1 when none.
    int IndexOf(const QString& AName) const { return Cargada().FNames.indexOf(AName); }
    const QStringList& Names() const { return Cargada().FNames; }
    void Add(const QString& AName, const QIcon& AIcon);
    // Fills the list (through Add) at its first use rather than now: most windows draw none of its icons.
    void SetCargador(std::function<void(TIconList&)> ACargador) { FCargador = std::move(ACargador); }

private:
    const TIconList& Cargada() const;

    int FSize;
    QList<QIcon> FIcons;
    QStringList FNames;
    mutable std::function<void(TIconList&)> FCargador;
};

class TdmBase : public ui::DataModule, public IDataModuleConnection {
    Q_OBJECT
public:
    // Builds the components and the owned objects; loads "cxsp.ini" beside the host executable (an error box
    // when it is missing, then untranslated); "config.ini" there holds the settings. Opens no connection.
    explicit TdmBase(QObject* AOwner = nullptr);
    ~TdmBase() override;

    // Connects with DatosBase (a derived module loads the settings first).
    virtual bool AbrirDB();
    // Closes fdcMain and connects it with these settings; true when connected. A failure shows the
    // exception box "Ocurrio un problema al conectarse a la base de datos (%s)" with the server, and
    // returns false with the connection closed.
    virtual bool AbrirDB(TQLBDatosBase* ADatosBase);
    // Rolls back an open transaction and disconnects.
    virtual void CerrarDB();

    // Gives AConnection the engine, server, database (with SQLite the file, relative to the host
    // executable's folder), login, decrypted password and ODBC driver of ADatosBase (with SQLite, through
    // ODBC only where one is named); opens nothing. Raises what the crypt library or an unknown driver
    // name raise.
    static void ConfigurarConexion(db::Connection& AConnection, const TQLBDatosBase& ADatosBase);

    // Points every query and table of ADataModule at fdcMain.
    void SetConnection(ui::DataModule* ADataModule) override;

    TConfig* Config() const { return FConfig.get(); }
    TQLBDatosBase* DatosBase() const { return FDatosBase.get(); }
    TBitacora* Bitacora() const { return FBitacora.get(); }
    TXELUsuario* Usuario() const { return FUsuario.get(); }
    TXELEmpresa* Empresa() const { return FEmpresa.get(); }

    int IDUsuario() const;
    bool MultiBase() const;
    // "v" and the host executable's version ("v1.0.0.0 "). Raises rtl::EOSError when it has none.
    QString Version() const;

    // Components. fdcMain comes first so that it is freed last.
    db::Connection fdcMain;
    db::Transaction fdtRO;
    db::Transaction fdtRW;
    db::Table fdtConfig;
    db::Query fdqBitacora;

    TStyle styNegritas;
    TStyle styFondoAzulContenido;
    TStyle styFondoAzulHeaders;
    TStyle styFondoVerdeContenido;
    TStyle styFondoVerdeHeaders;
    TStyle styReadOnly;

    TIconList imlSmall{16};
    TIconList imlBig{32};

private:
    void CargarEstilos();
    void CargarImagenes();

    std::unique_ptr<TConfig> FConfig;
    std::unique_ptr<TQLBDatosBase> FDatosBase;
    std::unique_ptr<TBitacora> FBitacora;
    std::unique_ptr<TXELUsuario> FUsuario;
    std::unique_ptr<TXELEmpresa> FEmpresa;
};
