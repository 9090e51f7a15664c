#pragma once
// The suite's base edit window: a TQuelbFormEdit with a validation object of its own, which derived windows
// register their required controls with.
#include "foundation/Quelb.Forms.h"

// Load code of the source file (after Quelb.Forms'): completes RutaRegistroForms with the product name.
void uXELFormsStartup();

class TXELFormEdit : public TQuelbFormEdit {
    Q_OBJECT
public:
    explicit TXELFormEdit(QWidget* AOwner = nullptr);
    ~TXELFormEdit() override;

    // Hides the base's object: through this type and its descendants, Validacion is this class's own.
    TValidacion* Validacion() const { return FValidacion.get(); }

private:
    std::unique_ptr<TValidacion> FValidacion;
};
