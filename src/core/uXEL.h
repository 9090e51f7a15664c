#pragma once
// Suite-wide classes of the core: the suite's user.
#include "core/Quelb.Usuarios.FireDac.UI.h"

#include <QString>

// The suite's user: besides name and rights, its office, mail and four flags; two of the flags are written
// back to the user's row when they are set.
class TXELUsuario : public TFDUsuarioUI {
    Q_OBJECT
public:
    using TFDUsuarioUI::TFDUsuarioUI;

    const QString& Mail() const { return FMail; }
    const QString& Oficina() const { return FOficina; }
    bool Vendedor() const { return FVendedor; }
    bool VerTodosMensajes() const { return FVerTodosMensajes; }
    bool MostrarNotificaciones() const { return FMostrarNotificaciones; }
    void SetMostrarNotificaciones(bool AValue);
    bool EditarPedidoAutorizado() const { return FEditarPedidoAutorizado; }
    void SetEditarPedidoAutorizado(bool AValue);

protected:
    void CargarDatos() override;

private:
    QString FOficina;
    bool FVendedor = false;
    bool FMostrarNotificaciones = false;
    bool FVerTodosMensajes = false;
    bool FEditarPedidoAutorizado = false;
    QString FMail;
};

class QWidget;
class TfrmEditarMemo;
namespace db {
class DataSource;
}

// Edits one long-text field of a data source in a pop-up window of its own. The pop-up belongs to the
// editor's owner, window or not (without an owner, to the application object): freeing the editor leaves
// it, hidden and still bound, until the owner goes. What is typed reaches the field at once; posting or
// cancelling the record is the caller's.
class TEditarMemo : public QObject {
    Q_OBJECT
public:
    explicit TEditarMemo(QObject* AOwner = nullptr);
    ~TEditarMemo() override;

    QString Caption() const;
    void SetCaption(const QString& AValue);
    db::DataSource* DataSource() const { return FDataSource; }
    void SetDataSource(db::DataSource* AValue);
    const QString& DataField() const { return FDataField; }
    void SetDataField(const QString& AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue);

    // Modeless and above other windows; returns at once.
    void Show();
    // Modal with the normal style; the close box gives mrCancel.
    int ShowModal();
    void Hide();

    TfrmEditarMemo* frmEditarMemo() const { return FfrmEditarMemo; }

private:
    TfrmEditarMemo* FfrmEditarMemo;
    db::DataSource* FDataSource = nullptr;
    QString FDataField;
    bool FReadOnly = false;
};
