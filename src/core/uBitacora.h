#pragma once
// The suite's activity log: who did what, from where, when, and whether it was an error. Recording is
// turned off in this module: Agregar accepts the entry and stores nothing.
#include "platform/rtl/DateTime.h"

#include <QString>

namespace db {
class Query;
}

class TBitacoraBase {
public:
    TBitacoraBase();
    virtual ~TBitacoraBase();
    TBitacoraBase(const TBitacoraBase&) = delete;
    TBitacoraBase& operator=(const TBitacoraBase&) = delete;

    // The query through which entries would reach the `Bitacora` table; not owned.
    db::Query* FDQuery() const { return FFDQuery; }
    void SetFDQuery(db::Query* AValue) { FFDQuery = AValue; }

    void Agregar(int AIDUsuario, rtl::TDateTime AFecha, const QString& AOrigen, const QString& AAccion, bool AError);
    void Agregar(int AIDUsuario, rtl::TDateTime AFecha, const QString& AOrigen, const QString& AAccion);
    void Agregar(rtl::TDateTime AFecha, const QString& AOrigen, const QString& AAccion);
    void Agregar(const QString& AOrigen, const QString& AAccion);
    void Agregar(const QString& AOrigen);
    void Agregar(int AIDUsuario, const QString& AOrigen, const QString& AAccion);

protected:
    // Runs after an entry has been recorded.
    virtual void DespuesDeAgregar();

private:
    db::Query* FFDQuery = nullptr;
};

class TBitacora : public TBitacoraBase {
public:
    using TBitacoraBase::TBitacoraBase;
};
