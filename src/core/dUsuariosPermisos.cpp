/*
 * Builds the data behind the users-and-permissions windows. The user list drives, through master
 * fields, the categories with their permission counts, and a scroll handler reopens the current
 * user's permissions in the current category whenever either list moves. The grantable options and
 * the profile row open on request. EjecutarDuplicar copies one user's permissions to another
 * through an in-memory table. Every query takes its connection from SetFDConnection, so that call
 * comes before any Open.
 */
#include "core/dUsuariosPermisos.h"

#include "foundation/Quelb.Tools.h"
#include "platform/rtl/Format.h"

#include <QFont>
#include <QWidget>

TdmUsuariosPermisos* dmUsuariosPermisos = nullptr;

namespace {

// The columns of a permission row, as the permissions query and the copy made by duplicating hold them.
void CamposPermiso(db::Dataset& ADataSet)
{
    // The key column is read-only, and duplicating copies every column but this one.
    ADataSet.AddField(QStringLiteral("id_usuariopermiso"), db::FieldType::LargeInt).SetReadOnly(true);
    ADataSet.AddField(QStringLiteral("id_usuario"), db::FieldType::LargeInt);
    ADataSet.AddField(QStringLiteral("Categoria"), db::FieldType::String, 50);
    ADataSet.AddField(QStringLiteral("Opcion"), db::FieldType::String, 50);
    ADataSet.AddField(QStringLiteral("Permiso"), db::FieldType::Boolean);
}

}  // namespace

void EstiloVentanaUsuarios(QWidget& AVentana, const QString& AHojaExtra)
{
    AVentana.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    QString hoja = QStringLiteral("QDialog { background: white; }");
    // An extra sheet is appended after a space, so its rules come after the white-background rule.
    if (!AHojaExtra.isEmpty()) hoja += QLatin1Char(' ') + AHojaExtra;
    AVentana.setStyleSheet(hoja);
    AVentana.setFont(QFont(QStringLiteral("Segoe UI"), 9));
}

TdmUsuariosPermisos::TdmUsuariosPermisos(QObject* AOwner) : ui::DataModule(AOwner)
{
    fdqListaUsuarios.SetName(QStringLiteral("fdqListaUsuarios"));
    fdqListaUsuarios.SetSQL(QStringLiteral("select * from Usuarios u with (nolock) order by Nombre"));
    dtsListaUsuarios.SetDataSet(&fdqListaUsuarios);

    fdqPermisosCategorias.SetName(QStringLiteral("fdqPermisosCategorias"));
    // Total counts this user's rows of Usuarios_Permisos in each category, whatever their Permiso
    // value; a category with none shows 0.
    fdqPermisosCategorias.SetSQL(QStringList{
        QStringLiteral("select c.id_usuariocategoria, c.Categoria,"),
        QStringLiteral("( select count(*) from Usuarios_Permisos p with (nolock) where p.Categoria = c.Categoria "
                       "and id_usuario = :id_usuario) as Total"),
        QStringLiteral("from Usuarios_Categorias c with (nolock)"), QStringLiteral("order by c.Categoria")});
    // Typed as an integer so the master field id_usuario binds as a number.
    fdqPermisosCategorias.ParamByName(QStringLiteral("id_usuario")).SetDataType(db::FieldType::Integer);
    fdqPermisosCategorias.AddField(QStringLiteral("id_usuariocategoria"), db::FieldType::LargeInt).SetReadOnly(true);
    // The shown text gets the row's count appended through the GetText handler.
    fdqPermisosCategorias.AddField(QStringLiteral("Categoria"), db::FieldType::String, 50)
        .SetOnGetText([this](db::Field& f, QString& t, bool d) { fdqPermisosCategoriasCategoriaGetText(f, t, d); });
    fdqPermisosCategorias.AddField(QStringLiteral("Total"), db::FieldType::Integer).SetReadOnly(true);
    // With dtsListaUsuarios as master, the current user's id_usuario fills :id_usuario, and the
    // categories follow each change of user.
    fdqPermisosCategorias.SetMasterSource(&dtsListaUsuarios);
    fdqPermisosCategorias.SetMasterFields(QStringLiteral("id_usuario"));
    dtsPermisosCategorias.SetDataSet(&fdqPermisosCategorias);
    // AutoEdit off keeps these lists out of edit mode when a bound control is typed in.
    dtsPermisosCategorias.SetAutoEdit(false);

    fdqPermisos.SetName(QStringLiteral("fdqPermisos"));
    fdqPermisos.SetSQL(
        QStringLiteral("select * from Usuarios_Permisos where id_usuario = :id_usuario and Categoria = :Categoria"));
    CamposPermiso(fdqPermisos);
    fdqPermisos.SetKeyFields(QStringLiteral("id_usuariopermiso"));
    fdqPermisos.SetOnNewRecord([this](db::Dataset& d) { fdqPermisosNewRecord(d); });
    dtsPermisos.SetDataSet(&fdqPermisos);

    fdqListaPermisos.SetName(QStringLiteral("fdqListaPermisos"));
    // Options with a null or empty Categoria belong to every category and are listed together with
    // those of the chosen one.
    fdqListaPermisos.SetSQL(QStringLiteral(
        "select * from Usuarios_TiposPermisos with (nolock) where ( (Categoria is null) or (Categoria = '') ) or "
        "(Categoria = :Categoria) order by Categoria"));
    dtsListaPermisos.SetDataSet(&fdqListaPermisos);
    dtsListaPermisos.SetAutoEdit(false);

    memDuplicar.SetName(QStringLiteral("memDuplicar"));
    // memDuplicar gets the same columns as fdqPermisos, so values copy field by field.
    CamposPermiso(memDuplicar);

    fdqDuplicar.SetName(QStringLiteral("fdqDuplicar"));
    fdqDuplicar.SetSQL(QStringLiteral("select * from Usuarios_Permisos where id_usuario = :id_usuario"));
    fdqDuplicar.SetKeyFields(QStringLiteral("id_usuariopermiso"));

    fdqPerfil.SetName(QStringLiteral("fdqPerfil"));
    fdqPerfil.SetSQL(QStringLiteral("select * from Usuarios where id_usuario = :id_usuario"));
    fdqPerfil.SetKeyFields(QStringLiteral("id_usuario"));
    dtsPerfil.SetDataSet(&fdqPerfil);

    RegisterComponent(fdqListaUsuarios, QStringLiteral("fdqListaUsuarios"));
    RegisterComponent(fdqPermisosCategorias, QStringLiteral("fdqPermisosCategorias"));
    RegisterComponent(fdqPermisos, QStringLiteral("fdqPermisos"));
    RegisterComponent(fdqListaPermisos, QStringLiteral("fdqListaPermisos"));
    RegisterComponent(memDuplicar, QStringLiteral("memDuplicar"));
    RegisterComponent(fdqDuplicar, QStringLiteral("fdqDuplicar"));
    RegisterComponent(fdqPerfil, QStringLiteral("fdqPerfil"));
    RegisterComponent(dtsListaUsuarios, QStringLiteral("dtsListaUsuarios"));
    RegisterComponent(dtsPermisosCategorias, QStringLiteral("dtsPermisosCategorias"));
    RegisterComponent(dtsPermisos, QStringLiteral("dtsPermisos"));
    RegisterComponent(dtsListaPermisos, QStringLiteral("dtsListaPermisos"));
    RegisterComponent(dtsPerfil, QStringLiteral("dtsPerfil"));

    // The scroll handlers are attached last, once every dataset is configured.
    EnlazarScroll(true);
}

TdmUsuariosPermisos::~TdmUsuariosPermisos()
{
    // The handlers capture this, so they are removed before the datasets go.
    EnlazarScroll(false);
    if (dmUsuariosPermisos == this) dmUsuariosPermisos = nullptr;
}

void TdmUsuariosPermisos::SetFDConnection(db::Connection* AValue)
{
    FFDConnection = AValue;
    // Only the queries get the connection; memDuplicar lives in memory and needs none.
    for (db::Query* q :
         {&fdqListaUsuarios, &fdqPermisosCategorias, &fdqPermisos, &fdqListaPermisos, &fdqDuplicar, &fdqPerfil})
        q->SetConnection(AValue);
}

void TdmUsuariosPermisos::EnlazarScroll(bool AActivo)
{
    // When AActivo is false the handler stays empty, which detaches both scroll events.
    db::Dataset::NotifyEvent h;
    if (AActivo) h = [this](db::Dataset& d) { fdqListaUsuariosAfterScroll(d); };
    fdqListaUsuarios.SetAfterScroll(h);
    // The same handler serves both lists, so a new user or a new category reloads fdqPermisos.
    fdqPermisosCategorias.SetAfterScroll(h);
}

void TdmUsuariosPermisos::AbrirTablas()
{
    // Users open first, since the categories take their parameter from the current user through
    // the master link.
    fdqListaUsuarios.Open();
    fdqPermisosCategorias.Open();
}

void TdmUsuariosPermisos::AbrirListaPermisos(const QString& ACategoria)
{
    fdqListaPermisos.Close();
    // Closing first makes the new category take effect at the next Open.
    fdqListaPermisos.ParamByName(QStringLiteral("Categoria")).SetAsString(ACategoria);
    fdqListaPermisos.Open();
}

void TdmUsuariosPermisos::AbrirPerfil(qint64 AIDUsuario)
{
    fdqPerfil.Close();
    fdqPerfil.ParamByName(QStringLiteral("id_usuario")).SetAsLargeInt(AIDUsuario);
    fdqPerfil.Open();
}

void TdmUsuariosPermisos::fdqListaUsuariosAfterScroll(db::Dataset&)
{
    CursorEspera();
    // The handlers are detached while reloading, so a scroll that the reload causes on either list
    // does not enter this method again.
    EnlazarScroll(false);
    try {
        fdqPermisos.Close();
        fdqPermisos.ParamByName(QStringLiteral("id_usuario"))
            .SetAsInteger(fdqListaUsuarios.FieldByName(QStringLiteral("id_usuario")).AsInteger());
        // With the categories closed, an empty category is bound, and fdqPermisos opens with only
        // rows whose Categoria is empty.
        fdqPermisos.ParamByName(QStringLiteral("Categoria"))
            .SetAsString(fdqPermisosCategorias.Active()
                             ? fdqPermisosCategorias.FieldByName(QStringLiteral("Categoria")).AsString()
                             : QString());
        fdqPermisos.Open();
    } catch (...) {
        EnlazarScroll(true);
        CursorNormal();
        throw;
    }
    EnlazarScroll(true);
    CursorNormal();
}

void TdmUsuariosPermisos::fdqPermisosCategoriasCategoriaGetText(db::Field& Sender, QString& Text, bool)
{
    db::Dataset* d = Sender.DataSet();
    // A category Ventas with a Total of 3 shows as "Ventas (3)", the same text whether displayed
    // or edited.
    Text = rtl::Format(QStringLiteral("%s (%d)"),
                       {Sender.AsString(), d->FieldByName(QStringLiteral("Total")).AsInteger()});
}

void TdmUsuariosPermisos::fdqPermisosNewRecord(db::Dataset& DataSet)
{
    // A new permission row takes the id of the user currently selected in the list.
    DataSet.FieldByName(QStringLiteral("id_usuario"))
        .SetAsLargeInt(fdqListaUsuarios.FieldByName(QStringLiteral("id_usuario")).AsLargeInt());
}

void TdmUsuariosPermisos::EjecutarDuplicar(qint64 AIDOrigen, qint64 AIDDestino)
{
    // Close then Open empties the memory table of any earlier copy.
    memDuplicar.Close();
    memDuplicar.Open();

    fdqDuplicar.Close();
    fdqDuplicar.ParamByName(QStringLiteral("id_usuario")).SetAsLargeInt(AIDOrigen);
    fdqDuplicar.Open();
    // Every source row is staged in memory under the destination's id first, because fdqDuplicar
    // holds one user's rows at a time and is reopened next on the destination.
    for (fdqDuplicar.First(); !fdqDuplicar.Eof(); fdqDuplicar.Next()) {
        memDuplicar.Append();
        memDuplicar.FieldByName(QStringLiteral("id_usuario")).SetAsLargeInt(AIDDestino);
        for (const char* c : {"Categoria", "Opcion", "Permiso"})
            memDuplicar.FieldByName(QLatin1String(c)).SetValue(fdqDuplicar.FieldByName(QLatin1String(c)).Value());
        memDuplicar.Post();
    }

    // Rewound so the second loop walks every staged row.
    memDuplicar.First();
    fdqDuplicar.Close();
    fdqDuplicar.ParamByName(QStringLiteral("id_usuario")).SetAsLargeInt(AIDDestino);
    fdqDuplicar.Open();
    for (; !memDuplicar.Eof(); memDuplicar.Next()) {
        const QVariantList par{memDuplicar.FieldByName(QStringLiteral("Categoria")).Value(),
                               memDuplicar.FieldByName(QStringLiteral("Opcion")).Value()};
        // A pair the destination already has keeps its own Permiso; only missing pairs are
        // appended. If the source has (Ventas, Alta) and (Ventas, Baja) and the destination has
        // (Ventas, Alta), only (Ventas, Baja) is added. The same source and destination, or a
        // second run, add nothing.
        if (fdqDuplicar.Locate(QStringLiteral("Categoria;Opcion"), par)) continue;
        fdqDuplicar.Append();
        for (const char* c : {"id_usuario", "Categoria", "Opcion", "Permiso"})
            fdqDuplicar.FieldByName(QLatin1String(c)).SetValue(memDuplicar.FieldByName(QLatin1String(c)).Value());
        fdqDuplicar.Post();
    }
    fdqDuplicar.Close();
}
