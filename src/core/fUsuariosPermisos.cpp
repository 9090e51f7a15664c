/*
 * A two-pane window over a data module it creates, owns and publishes as the global
 * dmUsuariosPermisos. Users are on the left; on the right are a category combo and the permission
 * cards of the current user in that category. The navigator's insert, edit and copy buttons and a
 * double click are routed here. Each opens a modal child dialog that works on the same module, and
 * this window posts, cancels or reloads afterwards. A subscription to the category source keeps
 * the combo in step with the category list. SetFDConnection must be called to open the tables.
 */
#include "core/fUsuariosPermisos.h"

#include "core/dUsuariosPermisos.h"
#include "core/fDuplicarPermisos.h"
#include "core/fEditarPermiso.h"
#include "platform/ui/Navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmUsuariosPermisos::TfrmUsuariosPermisos(QWidget* AOwner) : ui::Form(AOwner)
{
    FDataModule = new TdmUsuariosPermisos(this);
    dmUsuariosPermisos = FDataModule;

    SetCaption(QStringLiteral("Permisos de usuarios"));
    EstiloVentanaUsuarios(*this);

    // users
    grdUsuariosDBWEV = new ui::DBCardView(this, ui::DBCardView::Layout::Tiles);
    grdUsuariosDBWEV->CaptionField = QStringLiteral("Nombre");
    grdUsuariosDBWEV->DescriptionField = QStringLiteral("Usuario");
    grdUsuariosDBWEV->AddColumn(QStringLiteral("Nombre"));
    grdUsuariosDBWEV->AddColumn(QStringLiteral("Usuario"));
    grdUsuariosDBWEV->AddColumn(QStringLiteral("Administrador")).Editor = ui::ColumnEditor::Check;
    grdUsuariosDBWEV->SetReadOnly(true);
    grdUsuariosDBWEV->SetFindPanelVisible(true);
    grdUsuariosDBWEV->SetIncrementalSearchField(QStringLiteral("Nombre"));
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(new QLabel(QStringLiteral("Usuarios"), this));
    izquierda->addWidget(grdUsuariosDBWEV);

    // categories and permissions
    lcbCategorias = new ui::DBLookupComboBox(this);
    grdPermisosDBCV = new ui::DBCardView(this, ui::DBCardView::Layout::Cards);
    grdPermisosDBCV->KeyFieldNames = QStringLiteral("id_usuariopermiso");
    grdPermisosDBCV->CaptionField = QStringLiteral("Opcion");
    grdPermisosDBCV->AddColumn(QStringLiteral("Opcion"));
    grdPermisosDBCV->AddColumn(QStringLiteral("Permiso")).Editor = ui::ColumnEditor::Check;
    grdPermisosDBCV->SetReadOnly(true);
    grdPermisosDBCV->SetNavigatorVisible(true);
    ui::DBNavigator* nav = grdPermisosDBCV->Navigator();
    // Only insert, delete and edit are shown; delete asks for confirmation first.
    nav->SetVisibleButtons({ui::nbInsert, ui::nbDelete, ui::nbEdit});
    FBotonCopiar = nav->AddCustomButton(QStringLiteral("Copiar permiso de otro usuario"));
    nav->SetInfoTextTemplate(QStringLiteral("[RecordIndex] de [RecordCount]"));
    nav->SetConfirmDelete(true);
    // Setting hecho marks the click as handled here. Any other button, delete included, leaves
    // hecho untouched, so the navigator keeps its own handling for it.
    nav->SetOnButtonClick([this](int boton, bool& hecho) {
        if (boton == ui::nbInsert) {
            hecho = true;
            AgregarPermiso();
        } else if (boton == ui::nbEdit) {
            hecho = true;
            ModificarPermiso();
        } else if (boton == FBotonCopiar) {
            hecho = true;
            CopiarPermisos();
        }
    });
    // A double click behaves like the edit button, including the empty-list check.
    grdPermisosDBCV->SetOnDblClick([this] { ModificarPermiso(); });
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(new QLabel(QStringLiteral("Categorias y permisos"), this));
    derecha->addWidget(lcbCategorias);
    derecha->addWidget(grdPermisosDBCV);

    auto* layout = new QHBoxLayout(this);
    // Both panes get the same stretch, so they share the width evenly.
    layout->addLayout(izquierda, 1);
    layout->addLayout(derecha, 1);
    resize(760, 520);

    grdUsuariosDBWEV->SetDataSource(&FDataModule->dtsListaUsuarios);
    lcbCategorias->SetListSource(&FDataModule->dtsPermisosCategorias, QStringLiteral("id_usuariocategoria"),
                                 QStringLiteral("Categoria"));
    grdPermisosDBCV->SetDataSource(&FDataModule->dtsPermisos);
    // The lookup follows the category list: another user makes the first category current.
    FCategoriasToken = FDataModule->dtsPermisosCategorias.Subscribe([this](db::DataEvent e, db::Field*) {
        if (e != db::DataEvent::RecordChanged && e != db::DataEvent::StateChanged) MostrarCategoriaActual();
    });
}

TfrmUsuariosPermisos::~TfrmUsuariosPermisos()
{
    // the controls outlive this body (Qt frees children later): let go of the data module's sources first
    FDataModule->dtsPermisosCategorias.Unsubscribe(FCategoriasToken);
    lcbCategorias->SetListSource(nullptr, QString(), QString());
    grdUsuariosDBWEV->SetDataSource(nullptr);
    grdPermisosDBCV->SetDataSource(nullptr);
    // Cleared only if it still points at this module.
    if (dmUsuariosPermisos == FDataModule) dmUsuariosPermisos = nullptr;
    delete FDataModule;
}

void TfrmUsuariosPermisos::SetFDConnection(db::Connection* AValue)
{
    FFDConnection = AValue;
    FDataModule->SetFDConnection(AValue);
    FDataModule->AbrirTablas();
    // The combo takes the key of whichever category is current right after AbrirTablas.
    lcbCategorias->SetKeyValue(
        FDataModule->fdqPermisosCategorias.FieldByName(QStringLiteral("id_usuariocategoria")).Value());
}

void TfrmUsuariosPermisos::MostrarCategoriaActual()
{
    db::Dataset& d = FDataModule->fdqPermisosCategorias;
    // A closed list, or one with no current record (RecNo not above 0), gives a null key.
    const QVariant clave =
        d.Active() && d.RecNo() > 0 ? d.FieldByName(QStringLiteral("id_usuariocategoria")).Value() : QVariant();
    // only what the box shows: choosing would move the list again
    lcbCategorias->ShowKeyValue(clave);
}

// Shared by add and edit. The permission list is reloaded for the current category's name, and the
// row is either appended with that category or put in edit. The child dialog's result then decides
// between Post and Cancel.
void TfrmUsuariosPermisos::EditarPermiso(bool ANuevo)
{
    TdmUsuariosPermisos* dm = FDataModule;
    // The child binds in its constructor to whatever dmUsuariosPermisos points at when it is
    // built.
    TfrmEditarPermiso frm(this);
    const QString categoria = dm->fdqPermisosCategorias.FieldByName(QStringLiteral("Categoria")).AsString();
    // Loads the options for this category after the dialog has bound to the list.
    dm->AbrirListaPermisos(categoria);
    if (ANuevo) {
        dm->fdqPermisos.Append();
        dm->fdqPermisos.FieldByName(QStringLiteral("Categoria")).SetAsString(categoria);
    } else {
        dm->fdqPermisos.Edit();
    }
    // The list was reopened after the dialog bound to it, so the combo reloads before the dialog
    // is shown.
    frm.dlcOpcionPermiso->ReloadList();
    if (ui::IsPositiveResult(frm.ShowModal()))
        dm->fdqPermisos.Post();
    else
        dm->fdqPermisos.Cancel();
}

void TfrmUsuariosPermisos::AgregarPermiso()
{
    EditarPermiso(true);
}

void TfrmUsuariosPermisos::ModificarPermiso()
{
    // Nothing to edit on an empty list; adding needs no current row.
    if (FDataModule->fdqPermisos.IsEmpty()) return;
    EditarPermiso(false);
}

void TfrmUsuariosPermisos::CopiarPermisos()
{
    TdmUsuariosPermisos* dm = FDataModule;
    // The copy window's list is the users list itself, and choosing in it moves the list: the destination is
    // the user current before it opens, and user and category are put back afterwards.
    const qint64 destino = dm->fdqListaUsuarios.FieldByName(QStringLiteral("id_usuario")).AsLargeInt();
    const QVariant categoria = dm->fdqPermisosCategorias.FieldByName(QStringLiteral("id_usuariocategoria")).Value();
    TfrmDuplicarPermisos frm(this);
    const int resultado = frm.ShowModal();
    // Read even after a cancel; it is used only when the result is positive.
    const qint64 origen = frm.IDUsuario();
    // Locate runs only if the list has moved away from the destination.
    if (dm->fdqListaUsuarios.FieldByName(QStringLiteral("id_usuario")).AsLargeInt() != destino)
        dm->fdqListaUsuarios.Locate(QStringLiteral("id_usuario"), destino);
    // A category that was null before opening is not restored.
    if (!categoria.isNull() &&
        !db::ValuesEqual(dm->fdqPermisosCategorias.FieldByName(QStringLiteral("id_usuariocategoria")).Value(),
                         categoria))
        dm->fdqPermisosCategorias.Locate(QStringLiteral("id_usuariocategoria"), categoria);
    if (ui::IsPositiveResult(resultado)) {
        // Copies from the chosen user onto the one current before the dialog opened. The
        // permission query is then reopened so the cards show the result.
        dm->EjecutarDuplicar(origen, destino);
        dm->fdqPermisos.Close();
        dm->fdqPermisos.Open();
    }
}
