#pragma once
// The suite's application configuration: the settings store on "config.ini" and the `config` table, with one
// section object per business area. Sections hold no values: every property read or write goes to the
// store at that moment.
#include "foundation/Quelb.Config.h"
#include "platform/rtl/Currency.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace db {
class Dataset;
}
class TQLBDatosBase;
class TConfig;

class TConfigClientes {
public:
    explicit TConfigClientes(TConfig* AOwner);
    virtual ~TConfigClientes();

    QString RutaDocumentos() const;
    void SetRutaDocumentos(const QString& AValue);
    int StatusDefault() const;
    int TipoId() const;
    quint64 UltimoCodigo() const;
    void SetUltimoCodigo(quint64 AValue);
    // The next code: the number, or with ACerosAntes its text filled with zeros to five characters.
    QVariant NuevoCodigo(bool ACerosAntes);

private:
    TConfig* FOwner;
};

class TConfigProveedores {
public:
    explicit TConfigProveedores(TConfig* AOwner);
    virtual ~TConfigProveedores();

    int StatusDefault() const;
    quint64 UltimoCodigo() const;
    void SetUltimoCodigo(quint64 AValue);
    QVariant NuevoCodigo(bool ACerosAntes);

private:
    TConfig* FOwner;
};

class TConfigCompras {
public:
    explicit TConfigCompras(TConfig* AOwner);
    virtual ~TConfigCompras();

    int IdentificadorRequisicion() const;
    int IdentificadorRequisicionAutorizada() const;
    int IdentificadorOrdenCompra() const;
    int IdentificadorOrdenCerrada() const;
    int IdentificadorCancelada() const;
    quint64 UltimoFolioReq() const;
    void SetUltimoFolioReq(quint64 AValue);
    quint64 UltimoFolioOC() const;
    void SetUltimoFolioOC(quint64 AValue);
    quint64 IDUnidadMedidaDefault() const;
    void SetIDUnidadMedidaDefault(quint64 AValue);
    bool AutorizarRequisicionOC() const;
    void SetAutorizarRequisicionOC(bool AValue);
    bool ModificarReqsExistentes() const;
    void SetModificarReqsExistentes(bool AValue);
    bool ModificarOCsExistentes() const;
    void SetModificarOCsExistentes(bool AValue);
    qint32 NuevoFolioReq();
    qint32 NuevoFolioOC();

private:
    TConfig* FOwner;
};

// Category "Pedidos".
class TConfigVentas {
public:
    explicit TConfigVentas(TConfig* AOwner);
    virtual ~TConfigVentas();

    quint64 UltimoFolio() const;
    void SetUltimoFolio(quint64 AValue);
    quint64 UltimoFolioEntrega() const;
    void SetUltimoFolioEntrega(quint64 AValue);
    bool ElementosDefault() const;
    void SetElementosDefault(bool AValue);
    qint32 NuevoFolio();
    qint32 NuevoFolioEntrega();

private:
    TConfig* FOwner;
};

// Category "Produccion"; the template document folder is under "Plantillas".
class TConfigProduccion {
public:
    explicit TConfigProduccion(TConfig* AOwner);
    virtual ~TConfigProduccion();

    quint64 UltimoFolio() const;
    void SetUltimoFolio(quint64 AValue);
    QString RutaDocumentos() const;
    void SetRutaDocumentos(const QString& AValue);
    QString RutaPlantillasDocumentos() const;
    void SetRutaPlantillasDocumentos(const QString& AValue);
    // Default profit percentage of a line item; stored to the nearest ten-thousandth.
    double PorecentajeGanancia() const;
    void SetPorecentajeGanancia(double AValue);
    // The next project folio (its low 32 bits); the counter is advanced at once.
    qint32 NuevoFolio();

private:
    TConfig* FOwner;
};

// Category "Materia Prima".
class TConfigMP {
public:
    explicit TConfigMP(TConfig* AOwner);
    virtual ~TConfigMP();

    QString RutaDocumentos() const;
    void SetRutaDocumentos(const QString& AValue);

private:
    TConfig* FOwner;
};

class TConfigReportes {
public:
    explicit TConfigReportes(TConfig* AOwner);
    virtual ~TConfigReportes();

    QString RutaReportes() const;
    void SetRutaReportes(const QString& AValue);

private:
    TConfig* FOwner;
};

// A warehouse; the category is the one given ("Almacen MP", "Almacen PT").
class TConfigCustomAlmacen {
public:
    TConfigCustomAlmacen(TConfig* AOwner, const QString& ACategoria);
    virtual ~TConfigCustomAlmacen();

    const QString& Categoria() const { return FCategoria; }
    qint64 IDMovimientoEntradas() const;
    void SetIDMovimientoEntradas(qint64 AValue);
    qint64 IDMovimientoSalidas() const;
    void SetIDMovimientoSalidas(qint64 AValue);
    bool PermitirSalidasNegativo() const;
    void SetPermitirSalidasNegativo(bool AValue);

protected:
    TConfig* FOwner;
    QString FCategoria;
};

class TConfigAlmacenMP : public TConfigCustomAlmacen {
public:
    using TConfigCustomAlmacen::TConfigCustomAlmacen;
};

// Category "Cuentas bancarias".
class TConfigCuentas {
public:
    explicit TConfigCuentas(TConfig* AOwner);
    virtual ~TConfigCuentas();

    qint64 IDMovimientoAbono() const;
    void SetIDMovimientoAbono(qint64 AValue);
    qint64 IDMovimientoCargo() const;
    void SetIDMovimientoCargo(qint64 AValue);
    bool PermitirSaldoNegativo() const;
    void SetPermitirSaldoNegativo(bool AValue);
    qint64 IDPagoCuentaCobrar() const;
    void SetIDPagoCuentaCobrar(qint64 AValue);
    qint64 IDPagoCuentaPagar() const;
    void SetIDPagoCuentaPagar(qint64 AValue);
    qint64 IDDepositoViaticos() const;
    void SetIDDepositoViaticos(qint64 AValue);

private:
    TConfig* FOwner;
};

class TConfigViaticos {
public:
    explicit TConfigViaticos(TConfig* AOwner);
    virtual ~TConfigViaticos();

    quint64 UltimoFolio() const;
    void SetUltimoFolio(quint64 AValue);
    qint32 NuevoFolio();

private:
    TConfig* FOwner;
};

class TConfigServicios;

// Versions of the mobile application, category "Servicios".
class TConfigServiciosVersion {
public:
    explicit TConfigServiciosVersion(TConfigServicios* AOwner);
    virtual ~TConfigServiciosVersion();

    int Movil32() const;
    void SetMovil32(int AValue);
    int Movil64() const;
    void SetMovil64(int AValue);

private:
    TConfigServicios* FOwner;
};

class TConfigServicios {
public:
    explicit TConfigServicios(TConfig* AOwner);
    virtual ~TConfigServicios();

    quint64 UltimoFolio() const;
    void SetUltimoFolio(quint64 AValue);
    QString RutaImagenes() const;
    void SetRutaImagenes(const QString& AValue);
    TConfigServiciosVersion* Versiones() const { return FVersiones.get(); }
    qint32 NuevoFolio();

private:
    friend class TConfigServiciosVersion;
    TConfig* FOwner;
    std::unique_ptr<TConfigServiciosVersion> FVersiones;
};

class TConfigCx {
public:
    virtual ~TConfigCx();
};

class TConfigCxC : public TConfigCx {
public:
    explicit TConfigCxC(TConfig* AOwner);

    QString RutaFacturas() const;
    void SetRutaFacturas(const QString& AValue);

private:
    TConfig* FOwner;
};

// Category "Salidas Internas".
class TConfigSalidas {
public:
    explicit TConfigSalidas(TConfig* AOwner);
    virtual ~TConfigSalidas();

    quint64 UltimoFolio() const;
    void SetUltimoFolio(quint64 AValue);
    qint32 NuevoFolio();

private:
    TConfig* FOwner;
};

// Multi-database mode: section "Bases" of "config.ini" and the bases file, an INI file with one section per
// database ("Servidor", "Base", "Usuario", "Clave" encrypted, "Logo").
class TConfigBases {
public:
    explicit TConfigBases(TConfig* AOwner);
    virtual ~TConfigBases();

    // "Multibase" as a whole number (decimal, "0x" or "$" hexadecimal): non-zero is on; anything else off.
    bool MultiBase() const;
    void SetMultiBase(bool AValue);
    // "BaseINI": the folder of the bases file.
    QString RutaBases() const;
    void SetRutaBases(const QString& AValue);
    // "Actual": the section of the current database.
    QString BaseActual() const;
    void SetBaseActual(const QString& AValue);

    // The list of databases (fields Descripcion, Servidor, Base, Usuario, Clave in plain text, Logo blob);
    // not owned. Setting it reopens it and fills it (Actualizar).
    db::Dataset* DataSet() const { return FDataSet; }
    void SetDataSet(db::Dataset* AValue);

    // Loads server, database, login, password and the optional "Driver", "ODBC", "LoginTimeout" and
    // "QueryTimeout" of the section ABase of
    // "Bases.ini" into ADatosBase; a missing file, section or key gives empty values. A folder with characters no path
    // holds raises rtl::EInvalidPath.
    void CargarDatos(const QString& ABase, TQLBDatosBase* ADatosBase);
    // Fills the list from "bases.ini" (multi-database mode only).
    void Actualizar();
    // Writes the list back into "bases.ini", the passwords encrypted; other sections stay.
    void GuardarINI();

private:
    TConfig* FOwner;
    db::Dataset* FDataSet = nullptr;
};

class TConfig : public TQLBDBConfig {
public:
    // The store on the INI file AArchivo (usually "config.ini" beside the host executable), with every
    // section. The pass phrase comes from the deployment's environment (QUELB_PASE), never from the code.
    explicit TConfig(const QString& AArchivo);
    ~TConfig() override;

    TConfigClientes* Clientes() const { return FClientes.get(); }
    TConfigProveedores* Proveedores() const { return FProveedores.get(); }
    TConfigCompras* Compras() const { return FCompras.get(); }
    TConfigVentas* Ventas() const { return FVentas.get(); }
    TConfigProduccion* Produccion() const { return FProduccion.get(); }
    TConfigMP* MP() const { return FMP.get(); }
    TConfigReportes* Reportes() const { return FReportes.get(); }
    TConfigAlmacenMP* AlmacenMP() const { return FAlmacenMP.get(); }
    TConfigAlmacenMP* AlmacenPT() const { return FAlmacenPT.get(); }
    TConfigCuentas* Cuentas() const { return FCuentas.get(); }
    TConfigViaticos* Viaticos() const { return FViaticos.get(); }
    TConfigServicios* Servicios() const { return FServicios.get(); }
    TConfigBases* Bases() const { return FBases.get(); }
    TConfigCxC* CxC() const { return FCxC.get(); }
    TConfigSalidas* Salidas() const { return FSalidas.get(); }

    // INI file, section "Login", key "Usuario"; empty when missing.
    QString UltimoUsuario() const;
    void SetUltimoUsuario(const QString& AValue);
    // "General" / "Porcentaje IVA": 16 when the text isn't money in the process's number format.
    rtl::Currency PorcentajeIVA();
    void SetPorcentajeIVA(rtl::Currency AValue);
    // "General" / "Ruta Server".
    QString RutaServer();
    void SetRutaServer(const QString& AValue);
    // The user's documents folder followed by "Quelb XEL/", created when missing.
    QString RutaPersonal() const;

    // Advances the counter under ACategoria / AClave and returns its new value: the leading number of the
    // stored text plus one, written back as its decimal text. The read and the write are one atomic step at
    // the database (the write only lands when the row still holds the text read, else it is read again),
    // so two callers never get the same value; the write joins the connection's open transaction, if any.
    // A missing row raises EConfigNoExistente and writes nothing.
    quint64 AvanzarContador(const QString& ACategoria, const QString& AClave);

private:
    std::unique_ptr<TConfigBases> FBases;
    std::unique_ptr<TConfigReportes> FReportes;
    std::unique_ptr<TConfigMP> FMP;
    std::unique_ptr<TConfigClientes> FClientes;
    std::unique_ptr<TConfigProveedores> FProveedores;
    std::unique_ptr<TConfigCompras> FCompras;
    std::unique_ptr<TConfigVentas> FVentas;
    std::unique_ptr<TConfigProduccion> FProduccion;
    std::unique_ptr<TConfigAlmacenMP> FAlmacenMP;
    std::unique_ptr<TConfigAlmacenMP> FAlmacenPT;
    std::unique_ptr<TConfigCuentas> FCuentas;
    std::unique_ptr<TConfigViaticos> FViaticos;
    std::unique_ptr<TConfigServicios> FServicios;
    std::unique_ptr<TConfigCxC> FCxC;
    std::unique_ptr<TConfigSalidas> FSalidas;
};
