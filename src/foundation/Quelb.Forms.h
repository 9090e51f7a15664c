#pragma once
// The maker's base window for editing one record: knows whether the record is new and owns a validation
// object.
#include "foundation/Quelb.Validacion.h"
#include "platform/ui/Dialog.h"

#include <QString>
#include <memory>

// Registry path of the suite's edit windows ("\software\qlb\Forms", completed by the suite at load). Made
// at its first use, during the library's load code, so that it outlives the unload code also when a host
// exits with the library still loaded.
QString& RutaRegistroForms();

// Load and unload code of the source file: sets the path; clears it.
void QuelbFormsStartup();
void QuelbFormsShutdown();

class TQuelbFormEdit : public ui::Form {
    Q_OBJECT
public:
    explicit TQuelbFormEdit(QWidget* AOwner = nullptr);
    ~TQuelbFormEdit() override;

    bool Nuevo() const { return FNuevo; }
    // Stores the value, then calls NuevoCambiado (on every write, also when the value stays).
    void SetNuevo(bool AValue);
    TValidacion* Validacion() const { return FValidacion.get(); }

protected:
    // Called by SetNuevo; an override calls the inherited one first.
    virtual void NuevoCambiado();

private:
    bool FNuevo = false;
    std::unique_ptr<TValidacion> FValidacion;
};
