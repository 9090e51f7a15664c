/*
 * Reads and writes the Usuarios table for one user over the connection given at construction.
 * Login looks up the id and Acceso by user name and password digest, then SetIDUsuario calls
 * CargarDatos to fill Nombre and Administrador. Permission checks go through the owned TPermisos,
 * which reaches FFDConnection and the id through friendship. Every statement builds its own
 * db::Query, so calls share nothing but the user's fields.
 */
#include "core/Quelb.Usuarios.FireDac.h"

#include "platform/db/Dataset.h"
#include "platform/rtl/Convert.h"

#include <QMetaType>

namespace {

// A bit is its value, a number is true when nonzero; null, text and anything else are false.
bool ValorPermiso(const QVariant& v)
{
    // An invalid variant or an SQL null counts as no grant before any type is looked at.
    if (v.isNull() || !v.isValid()) return false;
    // Integers of any width are true when nonzero, so a stored 2 grants like a 1.
    if (rtl::VarIsInteger(v)) return v.toLongLong() != 0;
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble() != 0.0;
    default: return false;
    }
}

// The first column of the first row, or null when there is none.
QVariant PrimerValor(db::Query& q)
{
    // An empty result (no row for that id) or a result with no columns gives null, which
    // ValorPermiso turns into false.
    if (q.IsEmpty() || q.FieldCount() == 0) return QVariant();
    return q.Fields(0).Value();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

TPermisos::TPermisos(TFDUsuario* AOwner) : FOwner(AOwner)
{
}

TPermisos::~TPermisos() = default;

bool TPermisos::Permiso(const QString& APermiso)
{
    db::Query q(FOwner->FFDConnection);
    // Written as T-SQL: the bracketed name is one identifier, which the SQLite dialect re-quotes as such.
    q.SetSQL(QStringLiteral("select top 1 %1 from Usuarios [with nolock] where (id_usuario = :id)")
                 .arg(db::Dialect::QuoteIdentifier(db::DialectKind::MSSQL, APermiso)));
    // The statement has a single parameter, :id, so index 0 is that one.
    q.GetParamsRef()[0].SetAsInteger(FOwner->IDUsuario());
    q.Open();
    // The column is read before the administrator test, so the query always runs and an unknown
    // column name raises even for an administrator. A missing row gives false unless the user is
    // an administrator.
    return ValorPermiso(PrimerValor(q)) || FOwner->Administrador();
}

bool TPermisos::Permiso(const QString& ACategoria, const QString& APermiso)
{
    db::Query q(FOwner->FFDConnection);
    q.SetSQL(
        QStringLiteral("select top 1 Permiso from Usuarios_Permisos [with nolock] where ( (id_usuario = :id) "
                       "and ( (Categoria = :Categoria) and (Opcion = :Opcion) ) )"));
    // Parameters are set by position, in the order they appear in the text: :id, :Categoria,
    // :Opcion.
    q.GetParamsRef()[0].SetAsInteger(FOwner->IDUsuario());
    q.GetParamsRef()[1].SetAsString(ACategoria);
    q.GetParamsRef()[2].SetAsString(APermiso);
    q.Open();
    return ValorPermiso(PrimerValor(q)) || FOwner->Administrador();
}

// ---------------------------------------------------------------------------------------------------------

TFDUsuario::TFDUsuario(db::Connection* AConnection, QObject* AOwner)
    : TUsuarioBase(AOwner), FFDConnection(AConnection), FPermisos(std::make_unique<TPermisos>(this))
{
}

TFDUsuario::~TFDUsuario()
{
    // TPermisos holds a raw pointer back to this user, so it is freed first, in the destructor
    // body.
    FPermisos.reset();
}

void TFDUsuario::CargarDatos()
{
    db::Query q(FFDConnection);
    q.SetSQL(QStringLiteral("select Nombre, Administrador from Usuarios [with nolock] where (id_usuario = :id)"));
    q.GetParamsRef()[0].SetAsInteger(FIDUsuario);
    q.Open();
    // Usuario and Acceso are not read here; Login sets them after SetIDUsuario returns.
    FNombre = q.FieldByName(QStringLiteral("Nombre")).AsString();
    FAdministrador = q.FieldByName(QStringLiteral("Administrador")).AsBoolean();
}

TLoginResult TFDUsuario::Login(const QString& AUsuario, const QString& AClave)
{
    // The previous user is cleared first, so a failed login leaves id 0, no access and no
    // administrator rights.
    Limpiar();
    db::Query q(FFDConnection);
    q.SetSQL(QStringLiteral(
        "select id_usuario, Acceso from Usuarios [with nolock] where (Usuario = :usuario) and (Clave = :Clave)"));
    q.GetParamsRef()[0].SetAsString(AUsuario);
    q.GetParamsRef()[1].SetAsString(AClave);
    q.Open();
    // The query matches name and digest together, so lrNoExiste covers both an unknown name and a
    // wrong digest.
    if (q.IsEmpty()) return lrNoExiste;
    // A matching row with Acceso false gives lrNoAcceso and still leaves the object cleared.
    if (!q.FieldByName(QStringLiteral("Acceso")).AsBoolean()) return lrNoAcceso;
    const int id = q.FieldByName(QStringLiteral("id_usuario")).AsInteger();
    // Closed before SetIDUsuario, which runs CargarDatos with a query of its own on the same
    // connection.
    q.Close();
    SetIDUsuario(id);
    FUsuario = AUsuario;
    FAcceso = true;
    return lrCorrecto;
}

bool TFDUsuario::CambiarClave(const QString& AClave)
{
    db::Query q(FFDConnection);
    q.SetSQL(QStringLiteral("update Usuarios set Clave = :Clave where id_usuario = :id"));
    q.GetParamsRef()[0].SetAsString(AClave);
    q.GetParamsRef()[1].SetAsInteger(FIDUsuario);
    // True whenever ExecSQL returns; the rows touched are not counted, so an id with no row also
    // gives true.
    q.ExecSQL();
    return true;
}

bool TFDUsuario::Permiso(const QString& APermiso)
{
    return FPermisos->Permiso(APermiso);
}

bool TFDUsuario::Permiso(const QString& ACategoria, const QString& APermiso)
{
    return FPermisos->Permiso(ACategoria, APermiso);
}
