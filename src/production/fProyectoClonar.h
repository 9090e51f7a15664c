#pragma once
// The cloning window: shows the source project of dmVRX03 (folio, description, customer) and, on
// "Duplicar", writes a copy of it with a new folio and a new GUID: the header, every element, line item and
// sub-item, while the message label and the progress bar show the steps. The copy is all or nothing (see
// uNuevoProyecto.h); after a failure the window stays open and nothing of the copy remains.
#include "core/uXELForms.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ProgressBar.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <cstdint>

class TfrmProyectoClonar : public TXELFormEdit {
    Q_OBJECT
public:
    // Binds to dmVRX03, which must exist with the source project opened by AbrirPartidas.
    explicit TfrmProyectoClonar(QWidget* AOwner = nullptr);
    ~TfrmProyectoClonar() override;

    void FormShow();
    void btnClonarClick();

    // The new project's id once the copy is stored; 0 before (and after a failed copy).
    int64_t IDProyecto() const { return FIDProyecto; }

    // Length of each of the 101 steps of the two preparation pauses, in milliseconds: 10 as shipped, so that
    // the user sees the bar move; 0 leaves the pauses out (benchmarks, tests).
    int PausaPaso() const { return FPausaPaso; }
    void SetPausaPaso(int AMilisegundos) { FPausaPaso = AMilisegundos < 0 ? 0 : AMilisegundos; }

    QGroupBox* grpOrigen;
    ui::DBText* dbtFolio;
    ui::DBText* dbtDescripcion;
    ui::DBText* dbtCliente;
    QWidget* pnlMsg;
    QLabel* lblMsg;
    ui::ProgressBar* pbrClonar;
    ui::Button* btnClonar;
    ui::Button* btnCancelar;

    void reject() override;

private:
    void Mensaje(const QString& ATexto);
    // A caption of each line: taken by the label only when it is next painted (see the .cpp).
    void MensajeLinea(const char* ATexto);
    void Pausa();
    int64_t Copiar();

    int64_t FIDProyecto = 0;
    int FPausaPaso = 10;
    bool FCopiando = false;
    QElapsedTimer FUltimoRepintado;
    const char* FMensajePendiente = nullptr;
};
