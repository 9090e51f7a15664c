/*
 * Base edit window that writes or drops pending edits when it closes. done sends a positive result
 * to GuardarPendientes and any other result to DescartarPendientes. Both first walk the grid views
 * found among the window's children, then the datasets from DatosEditados, which merges the views'
 * datasets with those registered through EditaDatos, without duplicates. The file also holds the
 * registry-path global that the load code sets and the unload code clears, and SetNuevo notifies
 * subclasses through NuevoCambiado.
 */
#include "foundation/Quelb.Forms.h"

#include "platform/ui/Application.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/GridView.h"

#include <algorithm>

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

TQuelbFormEdit::TQuelbFormEdit(QWidget* AOwner) : ui::Form(AOwner), FValidacion(std::make_unique<TValidacion>())
{
}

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

void TQuelbFormEdit::NuevoCambiado()
{
}

void TQuelbFormEdit::EditaDatos(db::Dataset* ADataSet)
{
    // Null and repeated datasets are ignored, so a dataset registered twice is still posted or
    // cancelled only once per close.
    if (ADataSet && std::find(FEditados.begin(), FEditados.end(), ADataSet) == FEditados.end())
        FEditados.push_back(ADataSet);
}

std::vector<db::Dataset*> TQuelbFormEdit::DatosEditados() const
{
    std::vector<db::Dataset*> datos;
    auto agregar = [&datos](db::Dataset* d) {
        if (d && std::find(datos.begin(), datos.end(), d) == datos.end()) datos.push_back(d);
    };
    // The grid views' datasets come first, in findChildren order; a view without a dataset gives
    // null, which agregar skips.
    for (ui::DBGridView* v : findChildren<ui::DBGridView*>()) agregar(v->DataSet());
    for (db::Dataset* d : FEditados) agregar(d);
    return datos;
}

bool TQuelbFormEdit::GuardarPendientes()
{
    // Each grid's cell editor is written before any row is posted, so the row holds the edited
    // value; the first refusal stops the close.
    for (ui::DBGridView* v : findChildren<ui::DBGridView*>())
        if (!v->PostEditor()) return false;
    for (db::Dataset* d : DatosEditados()) {
        // A closed dataset has no pending row to post, so it is skipped.
        if (!d->Active()) continue;
        // a row opened and left untouched (the new-item row) is dropped, as moving off it does
        if (!ui::Guard([d] { d->CheckBrowseMode(); })) return false;
    }
    return true;
}

void TQuelbFormEdit::DescartarPendientes()
{
    for (ui::DBGridView* v : findChildren<ui::DBGridView*>()) v->DropEditor();
    for (db::Dataset* d : DatosEditados())
        if (d->Active()) ui::Guard([d] { d->Cancel(); });
}

void TQuelbFormEdit::done(int r)
{
    if (ui::IsPositiveResult(r)) {
        // Returning without calling the base done keeps the window open, so the refused row can
        // still be corrected.
        if (!GuardarPendientes()) return;
    } else {
        DescartarPendientes();
    }
    ui::Form::done(r);
}
