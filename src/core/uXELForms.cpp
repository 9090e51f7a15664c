/*
 * Appends the product name to the forms' registry path and gives each edit window its own
 * validation object.
 */
#include "core/uXELForms.h"

void uXELFormsStartup()
{
    RutaRegistroForms() += QStringLiteral("\\") + QStringLiteral("Quelb Norvia");
}

TXELFormEdit::TXELFormEdit(QWidget* AOwner) : TQuelbFormEdit(AOwner), FValidacion(std::make_unique<TValidacion>())
{
}

TXELFormEdit::~TXELFormEdit()
{
    FValidacion.reset();
}
