#pragma once
// The settings store: values by category and key, in the settings table (the default) or, with UsarINI on,
// in the INI file (section = category). Nothing is cached: every table access closes and reopens the
// dataset, so each call sees the table as it is in the database now.
#include "foundation/Quelb.Config.Base.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QVariant>
#include <memory>

namespace db {
class Dataset;
}
class TQLBDatosBase;

// Raised by a table read of a category and key that has no row.
RTL_DECLARE_EXCEPTION(EConfigNoExistente, rtl::Exception);

class TQLBDBConfig : public TQLBConfigBase {
public:
    explicit TQLBDBConfig(const QString& AArchivo);
    ~TQLBDBConfig() override;

    // The connection settings, owned by this store and read from its INI file.
    TQLBDatosBase* DatosBase() const { return FDatosBase.get(); }
    // A pass phrase kept for the store's owner; the store itself never reads it.
    const QByteArray& Pase() const { return FPase; }
    void SetPase(const QByteArray& AValue) { FPase = AValue; }
    // The settings table (columns Categoria, Clave, Valor); not owned. A table access without one raises.
    db::Dataset* Dataset() const { return FDataset; }
    void SetDataset(db::Dataset* AValue) { FDataset = AValue; }
    // Chooses the storage at every call.
    bool UsarINI() const { return FUsarINI; }
    void SetUsarINI(bool AValue) { FUsarINI = AValue; }

    // The main read: Valor of the row (EConfigNoExistente when there is none) or, with UsarINI, the INI
    // text (empty when missing).
    QVariant Leer(const QString& ACategoria, const QString& AClave);
    // Always the INI file, whatever UsarINI says; the default is used as text.
    QVariant Leer(const QString& ACategoria, const QString& AClave, const QVariant& ADefault);
    // The main read; in table mode AValor also receives the value as text (null: empty).
    QVariant Leer(const QString& ACategoria, const QString& AClave, QString& AValor);
    // A column of the first row of the table.
    QVariant Leer(const QString& ACampo);

    // Always the table, whatever UsarINI says: updates the row or appends one.
    void EscribirVar(const QString& ACategoria, const QString& AClave, const QVariant& AValor);
    // Table: the value as it is (Booleans as the text "-1"/"0"). INI: money in general format with the
    // locale's decimal separator, integers in decimal, Booleans "1"/"0".
    void Escribir(const QString& ACategoria, const QString& AClave, rtl::Currency AValor);
    void Escribir(const QString& ACategoria, const QString& AClave, quint64 AValor);
    void Escribir(const QString& ACategoria, const QString& AClave, const QString& AValor);
    void Escribir(const QString& ACategoria, const QString& AClave, bool AValor);
    // A literal is text, never a Boolean.
    void Escribir(const QString& ACategoria, const QString& AClave, const char* AValor)
    {
        Escribir(ACategoria, AClave, QString::fromUtf8(AValor));
    }

    // Writes a column of the first row of the table.
    void EscribirCampo(const QString& ACampo, const QVariant& AValor);
    void Escribir(const QString& ACampo, qint64 AValor);
    void Escribir(const QString& ACampo, const QString& AValor);

private:
    void Refrescar();
    db::Dataset& Tabla() const;
    bool Localizar(const QString& ACategoria, const QString& AClave);

    std::unique_ptr<TQLBDatosBase> FDatosBase;
    QByteArray FPase;
    db::Dataset* FDataset = nullptr;
    bool FUsarINI = false;
};
