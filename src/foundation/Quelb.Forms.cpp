#include "foundation/Quelb.Forms.h"

QString& RutaRegistroForms()
{
    static QString ruta;
    return ruta;
}

void QuelbFormsStartup()
{
    RutaRegistroForms() = QStringLiteral("\\software\\qlb\\Forms");
}

void QuelbFormsShutdown()
{
    RutaRegistroForms().clear();
}

TQuelbFormEdit::TQuelbFormEdit(QWidget* AOwner) : ui::Form(AOwner), FValidacion(std::make_unique<TValidacion>()) {}

TQuelbFormEdit::~TQuelbFormEdit()
{
    // the validation object goes before the window's controls
    FValidacion.reset();
}

void TQuelbFormEdit::SetNuevo(bool AValue)
{
    FNuevo = AValue;
    NuevoCambiado();
}

void TQuelbFormEdit::NuevoCambiado() {}
