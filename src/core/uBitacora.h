#pragma once
// The suite's activity log: who did what, from where, when, and whether it was an error. Recording is off
// unless asked for (SetRegistrar): then Agregar appends the entry to `Bitacora` through FDQuery on the
// calling thread, and a failing entry is dropped without a word, as logging never stops the caller.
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

    // Whether Agregar writes entries; off after construction, and nothing in this module turns it on.
    bool Registrar() const { return FRegistrar; }
    void SetRegistrar(bool AValue) { FRegistrar = AValue; }

    // The full form; the others fill in user 0, the clock's "now", the origin as action and no error.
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
    void Grabar(int AIDUsuario, rtl::TDateTime AFecha, const QString& AOrigen, const QString& AAccion,
               bool AError);

    db::Query* FFDQuery = nullptr;
    bool FRegistrar = false;
};

class TBitacora : public TBitacoraBase {
public:
    using TBitacoraBase::TBitacoraBase;
};
