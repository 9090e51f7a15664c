#pragma once
// The maker's base window for editing one record: knows whether the record is new and owns a validation
// object.
#include "foundation/Quelb.Validacion.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Dialog.h"

#include <QString>
#include <memory>
#include <vector>

// Registry path of the suite's edit windows ("\software\qlb\Forms", completed by the suite at load). Made
// at its first use, during the library's load code, so that it outlives the unload code also when a host
// exits with the library still loaded.
QString& RutaRegistroForms();

// Load and unload code of the source file: sets the path; clears it.
void QuelbFormsStartup();
void QuelbFormsShutdown();

// What the window edits besides its header is written or dropped when it closes: closed with a positive
// result, every open cell editor is written and every pending row of the datasets the window edits is posted
// (the rows of its grid views, in the order the views were made, then those given to EditaDatos); a refused
// one shows its box once and keeps the window open with the row in edit. Closed any other way, the editors
// are closed unwritten and every pending row is dropped. The header is left to the caller.
class TQuelbFormEdit : public ui::Form {
    Q_OBJECT
public:
    explicit TQuelbFormEdit(QWidget* AOwner = nullptr);
    ~TQuelbFormEdit() override;

    // A dataset the window edits that none of its grid views shows.
    void EditaDatos(db::Dataset* ADataSet);
    // The datasets whose pending rows the window posts or drops when it closes.
    std::vector<db::Dataset*> DatosEditados() const;
    // Posts every pending edit as Aceptar does; false when one was refused (its box shown).
    bool GuardarPendientes();
    // Drops every pending edit as Cancelar does.
    void DescartarPendientes();

    void done(int r) override;

    bool Nuevo() const { return FNuevo; }
    // Stores the value, then calls NuevoCambiado (on every write, also when the value stays).
    void SetNuevo(bool AValue);
    TValidacion* Validacion() const { return FValidacion.get(); }

protected:
    // Called by SetNuevo; an override calls the inherited one first.
    virtual void NuevoCambiado();

private:
    bool FNuevo = false;
    std::vector<db::Dataset*> FEditados;
    std::unique_ptr<TValidacion> FValidacion;
};
