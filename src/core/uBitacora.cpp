/*
 * The shorter Agregar overloads only fill in defaults and forward to the five-argument form, the
 * single place where an entry would be written. None of them calls DespuesDeAgregar, and the query
 * pointer is not read here.
 */
#include "core/uBitacora.h"

TBitacoraBase::TBitacoraBase() = default;

TBitacoraBase::~TBitacoraBase() = default;

void TBitacoraBase::DespuesDeAgregar()
{
}

void TBitacoraBase::Agregar(int /*AIDUsuario*/, rtl::TDateTime /*AFecha*/, const QString& /*AOrigen*/,
                            const QString& /*AAccion*/, bool /*AError*/)
{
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
    // The time is taken when the call is made.
    Agregar(0, rtl::TDateTime::Now(), AOrigen, AAccion, false);
}

void TBitacoraBase::Agregar(const QString& AOrigen)
{
    // The origin doubles as the action, e.g. Agregar("Ventas") passes "Ventas" for both.
    Agregar(0, rtl::TDateTime::Now(), AOrigen, AOrigen, false);
}

void TBitacoraBase::Agregar(int AIDUsuario, const QString& AOrigen, const QString& AAccion)
{
    // A given user id with the current time and no error.
    Agregar(AIDUsuario, rtl::TDateTime::Now(), AOrigen, AAccion, false);
}
