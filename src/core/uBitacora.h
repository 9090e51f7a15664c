#pragma once
// The suite's activity log: who did what, from where, when, and whether it was an error, meant for the
// `Bitacora` table. This module records nothing: every entry is accepted and dropped, so a call never touches
// the database and never fails.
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

    // The query through which entries reach the `Bitacora` table; not owned.
    db::Query* FDQuery() const { return FFDQuery; }
    void SetFDQuery(db::Query* AValue) { FFDQuery = AValue; }

    // The full form; the others fill in user 0, the clock's "now", the origin as action and no error.
    void Agregar(int AIDUsuario, rtl::TDateTime AFecha, const QString& AOrigen, const QString& AAccion, bool AError);
    void Agregar(int AIDUsuario, rtl::TDateTime AFecha, const QString& AOrigen, const QString& AAccion);
    void Agregar(rtl::TDateTime AFecha, const QString& AOrigen, const QString& AAccion);
    void Agregar(const QString& AOrigen, const QString& AAccion);
    void Agregar(const QString& AOrigen);
    void Agregar(int AIDUsuario, const QString& AOrigen, const QString& AAccion);

protected:
    // Hook for a log that records: runs after an entry has been recorded (never, here).
    virtual void DespuesDeAgregar();

private:
    db::Query* FFDQuery = nullptr;
};

class TBitacora : public TBitacoraBase {
public:
    using TBitacoraBase::TBitacoraBase;
};
