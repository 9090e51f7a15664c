/*
 * A dialog over the current row of the global permissions data module. The category is shown
 * read-only, the option is picked from the permissions list, and a switch holds whether access is
 * granted. It neither posts nor cancels. Guardar only validates the option and closes with mrOk,
 * leaving the caller to decide the row's fate.
 */
#include "core/fEditarPermiso.h"

#include "core/dUsuariosPermisos.h"
#include "platform/ui/FormParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmEditarPermiso::TfrmEditarPermiso(QWidget* AOwner) : ui::Form(AOwner), FValidacion(std::make_unique<TValidacion>())
{
    SetCaption(QStringLiteral("Editar permiso"));
    EstiloVentanaUsuarios(*this);

    dbtCategoria = new ui::DBText(this);
    dlcOpcionPermiso = new ui::DBLookupComboBox(this);
    dtsPermiso = new ui::DBToggleSwitch(QStringLiteral("Tiene accceso"), this);
    dtsPermiso->SetStateTexts(QStringLiteral("Si"), QStringLiteral("No"));
    btnGuardar = new ui::Button(QStringLiteral("Guardar"), this);
    btnGuardar->SetDefault(true);
    btnCancelar = ui::NewCancelButton(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Categoria"), dbtCategoria);
    form->addRow(QStringLiteral("Opcion o permiso"), dlcOpcionPermiso);
    form->addRow(QString(), dtsPermiso);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::NewFooter({}, {btnGuardar, btnCancelar}));
    setMinimumWidth(380);

    // Without the global module nothing is bound, and the controls show no data.
    if (dmUsuariosPermisos) {
        dbtCategoria->Bind(&dmUsuariosPermisos->dtsPermisos, QStringLiteral("Categoria"));
        dlcOpcionPermiso->Bind(&dmUsuariosPermisos->dtsPermisos, QStringLiteral("Opcion"));
        // The list shows and keys on the same Permiso column, so the text picked is what lands in
        // the row's Opcion field.
        dlcOpcionPermiso->SetListSource(&dmUsuariosPermisos->dtsListaPermisos, QStringLiteral("Permiso"),
                                        QStringLiteral("Permiso"));
        dtsPermiso->Bind(&dmUsuariosPermisos->dtsPermisos, QStringLiteral("Permiso"));
    }
    // Only the option is checked; the switch can be saved in either state.
    FValidacion->Agregar(QStringLiteral("Opcion o permiso"), dlcOpcionPermiso);
    btnGuardar->SetOnClick([this] { btnGuardarClick(); });
}

TfrmEditarPermiso::~TfrmEditarPermiso() = default;

void TfrmEditarPermiso::btnGuardarClick()
{
    // A failed check keeps the dialog open with the row still in edit for the caller.
    if (FValidacion->Validar()) SetModalResult(ui::mrOk);
}
