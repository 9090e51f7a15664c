#pragma once
// The permissions of every user, by category: users as tiles on the left, the current user's permissions in
// the chosen category as cards on the right.
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Grid.h"

namespace db {
class Connection;
}
class TdmUsuariosPermisos;

class TfrmUsuariosPermisos : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmUsuariosPermisos(QWidget* AOwner = nullptr);
    ~TfrmUsuariosPermisos() override;

    db::Connection* FDConnection() const { return FFDConnection; }
    // Opens the lists and shows the first category.
    void SetFDConnection(db::Connection* AValue);

    void AgregarPermiso();
    void ModificarPermiso();
    void CopiarPermisos();

    ui::DBCardView* grdUsuariosDBWEV;
    ui::DBLookupComboBox* lcbCategorias;
    ui::DBCardView* grdPermisosDBCV;
    int FBotonCopiar = -1;

private:
    void EditarPermiso(bool ANuevo);
    void MostrarCategoriaActual();
    db::Connection* FFDConnection = nullptr;
    int FCategoriasToken = 0;
    TdmUsuariosPermisos* FDataModule;
};
