#pragma once
// The company that uses the suite, read from the first row of the `Empresa` table.
#include <QString>

class TdmBase;

class TXELEmpresa {
public:
    // Keeps the data module (not owned) whose connection Actualizar reads through; reads nothing.
    explicit TXELEmpresa(TdmBase* ADataModule);
    virtual ~TXELEmpresa();
    TXELEmpresa(const TXELEmpresa&) = delete;
    TXELEmpresa& operator=(const TXELEmpresa&) = delete;

    // Loads every field from the first row of `Empresa` (an empty table leaves them empty); an empty logo
    // becomes "logo.jpg" in the host executable's folder. Database errors reach the caller, with the fields
    // read before the error kept.
    void Actualizar();

    const QString& RazonComercial() const { return FRazonComercial; }
    const QString& RazonSocial() const { return FRazonSocial; }
    const QString& RFC() const { return FRFC; }
    const QString& Calle() const { return FCalle; }
    const QString& Exterior() const { return FExterior; }
    const QString& Interior() const { return FInterior; }
    const QString& Colonia() const { return FColonia; }
    const QString& Municipio() const { return FMunicipio; }
    const QString& Estado() const { return FEstado; }
    const QString& Pais() const { return FPais; }
    const QString& CP() const { return FCP; }
    const QString& Fax() const { return FFax; }
    const QString& Telefonos() const { return FTelefonos; }
    const QString& Web() const { return FWeb; }
    const QString& Logo() const { return FLogo; }

    // Street and numbers, district, then postal code, municipality, state and country, on three lines (CR LF).
    QString Domicilio() const;
    // The same on one line.
    QString DomicilioLineal() const;

private:
    TdmBase* FDataModule;
    QString FRazonComercial;
    QString FRazonSocial;
    QString FRFC;
    QString FCalle;
    QString FExterior;
    QString FInterior;
    QString FColonia;
    QString FMunicipio;
    QString FEstado;
    QString FPais;
    QString FCP;
    QString FFax;
    QString FTelefonos;
    QString FWeb;
    QString FLogo;
};
