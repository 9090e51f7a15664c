/*
 * Extends the suite's user with profile data and wraps a pop-up editor for one long-text field.
 * TXELUsuario first runs the base load, then reads its own columns from the user's row, then reads
 * the office name through the office id found there. Its two setters write the flag to the row
 * before changing the cached value. TEditarMemo keeps its own copies of caption, data source,
 * field and read-only for the getters, forwards each one to the pop-up's memo, and ties the
 * pop-up's lifetime to its owner.
 */
#include "core/uXEL.h"

#include "platform/db/Dataset.h"

// ---------------------------------------------------------------------------------------------------------
// TXELUsuario

void TXELUsuario::CargarDatos()
{
    // The base class's load runs before the extra columns are read.
    TFDUsuarioUI::CargarDatos();

    db::Query q(FFDConnection);
    q.SetSQL(
        QStringLiteral("select id_oficina, Vendedor, EMail, MostrarNotificaciones, Ver_TodosMensajes, "
                       "Editar_Pedidos_Autorizados from Usuarios where (id_usuario = :id)"));
    // Parameters are taken by position, and :id is the only one in this statement.
    q.GetParamsRef()[0].SetAsInteger(FIDUsuario);
    q.Open();
    // The office id goes into a local because the same query object is closed and reused for the
    // office lookup below.
    const int idOficina = q.FieldByName(QStringLiteral("id_oficina")).AsInteger();
    FMail = q.FieldByName(QStringLiteral("EMail")).AsString();
    FVendedor = q.FieldByName(QStringLiteral("Vendedor")).AsBoolean();
    FVerTodosMensajes = q.FieldByName(QStringLiteral("Ver_TodosMensajes")).AsBoolean();
    FMostrarNotificaciones = q.FieldByName(QStringLiteral("MostrarNotificaciones")).AsBoolean();
    FEditarPedidoAutorizado = q.FieldByName(QStringLiteral("Editar_Pedidos_Autorizados")).AsBoolean();

    // The query must be closed before its SQL is replaced, or the new statement cannot be opened
    // on the same object.
    q.Close();
    q.SetSQL(QStringLiteral("select Oficina from Oficinas where (id_oficina = :id)"));
    q.GetParamsRef()[0].SetAsInteger(idOficina);
    q.Open();
    FOficina = q.FieldByName(QStringLiteral("Oficina")).AsString();
}

void TXELUsuario::SetEditarPedidoAutorizado(bool AValue)
{
    db::Query q(FFDConnection);
    q.SetSQL(QStringLiteral("update Usuarios set Editar_Pedidos_Autorizados = :editar where (id_usuario = :id)"));
    // Positional parameters follow their order in the SQL text: 0 is :editar and 1 is :id. The
    // flag is stored as 1 or 0.
    q.GetParamsRef()[0].SetAsInteger(AValue ? 1 : 0);
    q.GetParamsRef()[1].SetAsInteger(FIDUsuario);
    q.ExecSQL();
    // The cached flag changes only once ExecSQL has returned, so the getter reports what was sent
    // to the row.
    FEditarPedidoAutorizado = AValue;
}

void TXELUsuario::SetMostrarNotificaciones(bool AValue)
{
    db::Query q(FFDConnection);
    q.SetSQL(QStringLiteral("update Usuarios set MostrarNotificaciones = :mostrar where (id_usuario = :id)"));
    // Same layout as the other setter: 0 is :mostrar and 1 is :id.
    q.GetParamsRef()[0].SetAsInteger(AValue ? 1 : 0);
    q.GetParamsRef()[1].SetAsInteger(FIDUsuario);
    q.ExecSQL();
    FMostrarNotificaciones = AValue;
}

// ---------------------------------------------------------------------------------------------------------
// TEditarMemo

#include "core/fEditarMemo.h"
#include "platform/ui/Application.h"

#include <QPointer>

TEditarMemo::TEditarMemo(QObject* AOwner) : QObject(AOwner)
{
    // qobject_cast gives null for an owner that is no widget, so the pop-up is created without a
    // parent in that case.
    QWidget* ownerWidget = qobject_cast<QWidget*>(AOwner);
    FfrmEditarMemo = new TfrmEditarMemo(ownerWidget);
    // With a window as owner, Qt's parent-child ownership deletes the pop-up together with that
    // window, so nothing more is needed.
    if (ownerWidget) return;
    if (AOwner) {
        // An owner that is no window (a data module): the pop-up still goes with it.
        QPointer<TfrmEditarMemo> popup(FfrmEditarMemo);
        // The QPointer turns into null if the pop-up has already been deleted, and deleting null
        // does nothing. Because the pop-up is the connection's context, the connection also ends
        // when the pop-up goes.
        connect(AOwner, &QObject::destroyed, FfrmEditarMemo, [popup] { delete popup.data(); });
    } else {
        ui::App().Own(FfrmEditarMemo);
    }
}

// The pop-up is not deleted here; it stays with its owner.
TEditarMemo::~TEditarMemo() = default;

QString TEditarMemo::Caption() const
{
    return FfrmEditarMemo->Caption();
}

void TEditarMemo::SetCaption(const QString& AValue)
{
    FfrmEditarMemo->SetCaption(AValue);
}

void TEditarMemo::SetDataSource(db::DataSource* AValue)
{
    FDataSource = AValue;
    FfrmEditarMemo->dbmMemo->SetDataSource(AValue);
}

void TEditarMemo::SetDataField(const QString& AValue)
{
    FDataField = AValue;
    FfrmEditarMemo->dbmMemo->SetDataField(AValue);
}

void TEditarMemo::SetReadOnly(bool AValue)
{
    FReadOnly = AValue;
    FfrmEditarMemo->dbmMemo->SetReadOnly(AValue);
}

void TEditarMemo::Show()
{
    // Changing the flags of a window hides it, so show() has to follow the change.
    FfrmEditarMemo->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // the platform's windows are modal by default: this one must leave the others usable
    FfrmEditarMemo->setModal(false);
    FfrmEditarMemo->show();
}

int TEditarMemo::ShowModal()
{
    // Clears the stay-on-top flag that Show may have set, so a modal run uses the normal style.
    FfrmEditarMemo->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    return FfrmEditarMemo->ShowModal();
}

void TEditarMemo::Hide()
{
    FfrmEditarMemo->hide();
}
