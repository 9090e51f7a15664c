#include "core/uBitacora.h"

#include "platform/db/Dataset.h"
#include "platform/rtl/Exception.h"

#include <exception>

TBitacoraBase::TBitacoraBase() = default;

TBitacoraBase::~TBitacoraBase() = default;

void TBitacoraBase::DespuesDeAgregar() {}

void TBitacoraBase::Agregar(int AIDUsuario, rtl::TDateTime AFecha, const QString& AOrigen, const QString& AAccion,
                            bool AError)
{
    if (FRegistrar && FFDQuery) Grabar(AIDUsuario, AFecha, AOrigen, AAccion, AError);
}

void TBitacoraBase::Grabar(int AIDUsuario, rtl::TDateTime AFecha, const QString& AOrigen, const QString& AAccion,
                           bool AError)
{
    db::Query& q = *FFDQuery;
    try {
        if (!q.Active()) q.Open();
        q.Append();
        q.FieldByName(QStringLiteral("id_usuario")).SetAsInteger(AIDUsuario);
        q.FieldByName(QStringLiteral("Fecha")).SetAsDateTime(AFecha);
        q.FieldByName(QStringLiteral("Origen")).SetAsString(AOrigen);
        q.FieldByName(QStringLiteral("Accion")).SetAsString(AAccion);
        q.FieldByName(QStringLiteral("Error")).SetAsBoolean(AError);
        q.Post();
        q.Close();
    } catch (const std::exception&) {
        // The entry is lost, the caller goes on; leave the query as it was found: closed.
        try {
            if (q.Active()) {
                q.Cancel();
                q.Close();
            }
        } catch (const std::exception&) {
        }
        return;
    }
    DespuesDeAgregar();
}

void TBitacoraBase::Agregar(int AIDUsuario, rtl::TDateTime AFecha, const QString& AOrigen, const QString& AAccion)
{
    Agregar(AIDUsuario, AFecha, AOrigen, AAccion, false);
}

void TBitacoraBase::Agregar(rtl::TDateTime AFecha, const QString& AOrigen, const QString& AAccion)
{
    Agregar(0, AFecha, AOrigen, AAccion, false);
}

void TBitacoraBase::Agregar(const QString& AOrigen, const QString& AAccion)
{
    Agregar(0, rtl::TDateTime::Now(), AOrigen, AAccion, false);
}

void TBitacoraBase::Agregar(const QString& AOrigen)
{
    Agregar(0, rtl::TDateTime::Now(), AOrigen, AOrigen, false);
}

void TBitacoraBase::Agregar(int AIDUsuario, const QString& AOrigen, const QString& AAccion)
{
    Agregar(AIDUsuario, rtl::TDateTime::Now(), AOrigen, AAccion, false);
}
