/*
 * Loads the company's data from the Empresa table, over the base data module's main connection,
 * into string fields. It also formats the address in two ways. Actualizar must run first for the
 * fields to hold anything; the two address methods only join values already loaded.
 */
#include "core/uEmpresa.h"

#include "core/dBase.h"
#include "platform/db/Dataset.h"
#include "platform/os/FileNames.h"

#include <QDir>

TXELEmpresa::TXELEmpresa(TdmBase* ADataModule) : FDataModule(ADataModule)
{
}

TXELEmpresa::~TXELEmpresa() = default;

void TXELEmpresa::Actualizar()
{
    db::Query q(&FDataModule->fdcMain);
    // "[with nolock]" is a table alias, as SQL Server reads it: a plain read of the whole table.
    q.SetSQL(QStringLiteral("select * from Empresa [with nolock]"));
    q.Open();
    // Each column name is paired with the field it fills.
    const std::pair<const char*, QString*> campos[] = {
        {"Razon_Comercial", &FRazonComercial},
        {"Razon_Social", &FRazonSocial},
        {"RFC", &FRFC},
        {"Calle", &FCalle},
        {"Exterior", &FExterior},
        {"Interior", &FInterior},
        {"Colonia", &FColonia},
        {"Municipio", &FMunicipio},
        {"Estado", &FEstado},
        {"Pais", &FPais},
        {"CP", &FCP},
        {"Fax", &FFax},
        {"Telefonos", &FTelefonos},
        {"Web", &FWeb},
        {"Logo", &FLogo},
    };
    // Only the row current after Open is read.
    for (const auto& [columna, campo] : campos) *campo = q.FieldByName(QLatin1String(columna)).AsString();
    // An empty Logo falls back to logo.jpg in the executable's folder.
    if (FLogo.isEmpty()) FLogo = QDir(os::ExecutableFolder()).filePath(QStringLiteral("logo.jpg"));
    q.Close();
}

QString TXELEmpresa::Domicilio() const
{
    // Gives three lines separated by CR LF: street and numbers, then colonia, then postal code,
    // town, state and country. Empty parts still leave their spaces, e.g. no Interior leaves a
    // trailing space before the first break.
    return FCalle + u' ' + FExterior + u' ' + FInterior + QStringLiteral("\r\n") + FColonia + QStringLiteral("\r\n") +
           FCP + u' ' + FMunicipio + u' ' + FEstado + u' ' + FPais;
}

QString TXELEmpresa::DomicilioLineal() const
{
    // The same parts on one line, each joined by a single space.
    return FCalle + u' ' + FExterior + u' ' + FInterior + u' ' + FColonia + u' ' + FCP + u' ' + FMunicipio + u' ' +
           FEstado + u' ' + FPais;
}
