/*
 * A dialog for editing the owner user's own row in the profile query of a data module it creates
 * and owns. While it lives, it also publishes that module through the global dmUsuariosPermisos.
 * SetFDConnection must be called before showing it: that opens the row and makes the edits
 * read-only when there is none. Guardar validates, posts pending edits and commits. Every close
 * goes through done, which cancels what was not posted and commits again.
 */
#include "core/fEditarPerfil.h"

#include "core/Quelb.Usuarios.h"
#include "core/dUsuariosPermisos.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmEditarPerfil::TfrmEditarPerfil(TUsuarioBase* AOwner, QWidget* AParent)
    : ui::Form(AParent), FUsuario(AOwner), FValidacion(std::make_unique<TValidacion>())
{
    // The global points at this module until the destructor clears it.
    FDataModule = new TdmUsuariosPermisos(this);
    dmUsuariosPermisos = FDataModule;

    SetCaption(QStringLiteral("Editar Mi Perfil de usuario"));
    EstiloVentanaUsuarios(*this);

    dbtNombre = new ui::DBEdit(this);
    dntIniciales = new ui::DBEdit(this);
    dbtUsuario = new ui::DBEdit(this);
    dbtMail = new ui::DBEdit(this);
    dbtCelular = new ui::DBEdit(this);
    auto* aviso = new QLabel(QStringLiteral("Si cambia su nombre de usuario puede que tenga problemas al acceder. \n"
                                            "No olvide el nuevo nombre de usuario."),
                             this);
    aviso->setStyleSheet(QStringLiteral("color: grey; font-size: 7pt;"));
    btnGuardar = new ui::Button(QStringLiteral("Guardar"), this);
    btnCancelar = ui::NewCancelButton(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nombre:"), dbtNombre);
    form->addRow(QStringLiteral("Iniciales:"), dntIniciales);
    form->addRow(QStringLiteral("Usuario:"), dbtUsuario);
    form->addRow(QString(), aviso);
    form->addRow(QStringLiteral("Mail:"), dbtMail);
    form->addRow(QStringLiteral("Celular:"), dbtCelular);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::NewFooter({}, {btnGuardar, btnCancelar}));
    setMinimumWidth(420);

    // All five edits share the profile source; only Nombre and Usuario are registered with the
    // validator.
    db::DataSource* ds = &FDataModule->dtsPerfil;
    dbtNombre->Bind(ds, QStringLiteral("Nombre"));
    dntIniciales->Bind(ds, QStringLiteral("Iniciales"));
    dbtUsuario->Bind(ds, QStringLiteral("Usuario"));
    dbtMail->Bind(ds, QStringLiteral("EMail"));
    dbtCelular->Bind(ds, QStringLiteral("Celular"));
    FValidacion->Agregar(QStringLiteral("Nombre a mostrar"), dbtNombre);
    FValidacion->Agregar(QStringLiteral("Nombre de usuarior"), dbtUsuario);
    btnGuardar->SetOnClick([this] { btnGuardarClick(); });
}

TfrmEditarPerfil::~TfrmEditarPerfil()
{
    FValidacion.reset();
    // the edits outlive this body (Qt frees children later): let go of the data module's source first
    for (ui::DBEdit* e : {dbtNombre, dntIniciales, dbtUsuario, dbtMail, dbtCelular}) e->SetDataSource(nullptr);
    // Cleared only if it still points at this module, so a module published later by another
    // window is left in place.
    if (dmUsuariosPermisos == FDataModule) dmUsuariosPermisos = nullptr;
    // Deleted only after every edit has been unbound from it.
    delete FDataModule;
}

void TfrmEditarPerfil::SetFDConnection(db::Connection* AValue)
{
    FFDConnection = AValue;
    FDataModule->SetFDConnection(AValue);
    // Opens the profile query for the owner's id on the connection just given.
    FDataModule->AbrirPerfil(FUsuario->IDUsuario());
    // without a row of its own there is no profile to edit: typing would only add a new user
    const bool sinFila = FDataModule->fdqPerfil.IsEmpty();
    for (ui::DBEdit* e : {dbtNombre, dntIniciales, dbtUsuario, dbtMail, dbtCelular}) e->SetReadOnly(sinFila);
}

void TfrmEditarPerfil::btnGuardarClick()
{
    if (!FValidacion->Validar()) return;
    db::Query& q = FDataModule->fdqPerfil;
    // Posts only when a change is pending; in any other state nothing is written.
    if (q.State() == db::DataSetState::Edit || q.State() == db::DataSetState::Insert) q.Post();
    // Skipped when no connection was set or no transaction is open.
    if (FFDConnection && FFDConnection->InTransaction()) FFDConnection->CommitRetaining();
    SetModalResult(ui::mrOk);
}

void TfrmEditarPerfil::FormClose()
{
    // Runs on every close, including after Guardar, where Post has already left nothing pending.
    FDataModule->fdqPerfil.Cancel();
    if (FFDConnection && FFDConnection->InTransaction()) FFDConnection->CommitRetaining();
}

void TfrmEditarPerfil::done(int r)
{
    // Cancelar, the close box and Guardar all end here, so the cleanup always runs before the
    // dialog finishes.
    FormClose();
    ui::Form::done(r);
}
