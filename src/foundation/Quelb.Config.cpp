/*
 * Reads and writes settings by category and key, either in the settings table or, with UsarINI
 * set, in the INI file from TQLBConfigBase. Every table access goes through Tabla, which raises
 * when no dataset was given. Refrescar first closes and reopens the dataset, and Localizar then
 * moves to the row whose Categoria and Clave match. Writes edit the found row or append a new one
 * and post it at once. The calls that take only a field name work on the current row after
 * reopening.
 */
#include "foundation/Quelb.Config.h"

#include "foundation/Quelb.Config.DatosBase.h"
#include "platform/db/Dataset.h"
#include "platform/rtl/IniFile.h"

namespace {
// Field list for Locate, in the same order as the values Localizar passes.
constexpr char kCampos[] = "Categoria;Clave";
}

TQLBDBConfig::TQLBDBConfig(const QString& AArchivo)
    : TQLBConfigBase(AArchivo), FDatosBase(std::make_unique<TQLBDatosBase>(this))
{
}

TQLBDBConfig::~TQLBDBConfig() = default;

db::Dataset& TQLBDBConfig::Tabla() const
{
    if (!FDataset) throw rtl::Exception(QStringLiteral("No se asign\u00f3 la tabla de configuraci\u00f3n"));
    return *FDataset;
}

void TQLBDBConfig::Refrescar()
{
    db::Dataset& tabla = Tabla();
    tabla.Close();
    tabla.Open();
}

bool TQLBDBConfig::Localizar(const QString& ACategoria, const QString& AClave)
{
    return Tabla().Locate(kCampos, QVariantList{ACategoria, AClave});
}

QVariant TQLBDBConfig::Leer(const QString& ACategoria, const QString& AClave)
{
    // INI mode reads through the overload with an empty default, so a missing key gives empty text
    // instead of raising.
    if (FUsarINI) return Leer(ACategoria, AClave, QVariant(QString()));
    Refrescar();
    if (!Localizar(ACategoria, AClave))
        throw EConfigNoExistente(QStringLiteral("Valor de configuracion no encontrado"));
    return Tabla().FieldByName(QStringLiteral("Valor")).Value();
}

QVariant TQLBDBConfig::Leer(const QString& ACategoria, const QString& AClave, const QVariant& ADefault)
{
    return INIConfig()->ReadString(ACategoria, AClave, ADefault.toString());
}

QVariant TQLBDBConfig::Leer(const QString& ACategoria, const QString& AClave, QString& AValor)
{
    // In INI mode AValor is left untouched; only the table path fills it.
    if (FUsarINI) return Leer(ACategoria, AClave);
    const QVariant valor = Leer(ACategoria, AClave);
    // A null Valor becomes empty text rather than the text of a null variant.
    AValor = valor.isNull() ? QString() : valor.toString();
    return valor;
}

QVariant TQLBDBConfig::Leer(const QString& ACampo)
{
    Refrescar();
    return Tabla().FieldByName(ACampo).Value();
}

void TQLBDBConfig::EscribirVar(const QString& ACategoria, const QString& AClave, const QVariant& AValor)
{
    Refrescar();
    db::Dataset& tabla = Tabla();
    // A found row is edited in place, so a category and key already in the table are not appended
    // twice. Otherwise a new row gets its two key fields before Valor.
    if (Localizar(ACategoria, AClave)) {
        tabla.Edit();
    } else {
        tabla.Append();
        tabla.FieldByName(QStringLiteral("Categoria")).SetValue(ACategoria);
        tabla.FieldByName(QStringLiteral("Clave")).SetValue(AClave);
    }
    tabla.FieldByName(QStringLiteral("Valor")).SetValue(AValor);
    tabla.Post();
}

void TQLBDBConfig::Escribir(const QString& ACategoria, const QString& AClave, rtl::Currency AValor)
{
    // WriteFloat receives the money converted to a double.
    if (FUsarINI)
        INIConfig()->WriteFloat(ACategoria, AClave, AValor.ToDouble());
    else
        EscribirVar(ACategoria, AClave, QVariant::fromValue(AValor));
}

void TQLBDBConfig::Escribir(const QString& ACategoria, const QString& AClave, quint64 AValor)
{
    // Decimal as the unsigned number it is: a value above the signed range must read back the same.
    if (FUsarINI)
        INIConfig()->WriteString(ACategoria, AClave, QString::number(AValor));
    else
        EscribirVar(ACategoria, AClave, QVariant::fromValue(AValor));
}

void TQLBDBConfig::Escribir(const QString& ACategoria, const QString& AClave, const QString& AValor)
{
    if (FUsarINI)
        INIConfig()->WriteString(ACategoria, AClave, AValor);
    else
        EscribirVar(ACategoria, AClave, AValor);
}

void TQLBDBConfig::Escribir(const QString& ACategoria, const QString& AClave, bool AValor)
{
    if (FUsarINI)
        INIConfig()->WriteBool(ACategoria, AClave, AValor);
    else
        EscribirVar(ACategoria, AClave, AValor ? QStringLiteral("-1") : QStringLiteral("0"));
}

void TQLBDBConfig::EscribirCampo(const QString& ACampo, const QVariant& AValor)
{
    Refrescar();
    db::Dataset& tabla = Tabla();
    // Edit on the freshly reopened dataset works on the row it is positioned on after Open.
    tabla.Edit();
    tabla.FieldByName(ACampo).SetValue(AValor);
    tabla.Post();
}

void TQLBDBConfig::Escribir(const QString& ACampo, qint64 AValor)
{
    EscribirCampo(ACampo, AValor);
}

void TQLBDBConfig::Escribir(const QString& ACampo, const QString& AValor)
{
    EscribirCampo(ACampo, AValor);
}
