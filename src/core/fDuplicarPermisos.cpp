/*
 * A modal picker of one user from the permissions data module's user list; the caller reads the
 * chosen id with IDUsuario after the dialog closes. Guardar closes the dialog with mrOk, and it
 * stays disabled until the combo holds a key that reads as a whole number.
 */
#include "core/fDuplicarPermisos.h"

#include "core/dUsuariosPermisos.h"
#include "platform/ui/ExceptionGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmDuplicarPermisos::TfrmDuplicarPermisos(QWidget* AOwner) : ui::Form(AOwner)
{
    SetCaption(QStringLiteral("Duplicar permisos"));
    EstiloVentanaUsuarios(*this);

    auto* etiqueta = new QLabel(QStringLiteral("Seleccione el usuario para copiar los permisos:"), this);
    lcbUsuario = new ui::DBLookupComboBox(this);
    btnGuardar = new ui::Button(QStringLiteral("Guardar"), this);
    btnGuardar->SetDefault(true);
    btnGuardar->SetModalResult(ui::mrOk);
    btnGuardar->setEnabled(false);
    btnCancelar = ui::NewCancelButton(this);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnGuardar);
    botones->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(etiqueta);
    layout->addWidget(lcbUsuario);
    layout->addLayout(botones);
    setMinimumWidth(360);

    // The list is bound only while the global data module exists. It shows names and keys on
    // id_usuario.
    if (dmUsuariosPermisos)
        lcbUsuario->SetListSource(&dmUsuariosPermisos->dtsListaUsuarios, QStringLiteral("id_usuario"),
                                  QStringLiteral("Nombre"));
    // Starts with nothing chosen, so Guardar stays off until a pick.
    lcbUsuario->setCurrentIndex(-1);
    ui::Connect(lcbUsuario, &QComboBox::currentIndexChanged, this, [this] { lcbUsuarioPropertiesEditValueChanged(); });
}

TfrmDuplicarPermisos::~TfrmDuplicarPermisos() = default;

qint64 TfrmDuplicarPermisos::IDUsuario() const
{
    // A null or non-numeric key converts to 0.
    return lcbUsuario->KeyValue().toLongLong();
}

void TfrmDuplicarPermisos::lcbUsuarioPropertiesEditValueChanged()
{
    bool numero = false;
    const QVariant v = lcbUsuario->KeyValue();
    // A null key leaves numero false. Otherwise numero is true only when the key's text is a whole
    // number, e.g. "12" but not "abc".
    if (!v.isNull()) v.toString().toLongLong(&numero);
    btnGuardar->setEnabled(numero);
}
