#pragma once
// The design files of a project.
#include "production/fArchivosAdjuntos.h"

// Identity of the dialogs that add a design file, of a project or of a template: they share their folder.
extern const char sDialogoDisenos[];

class TfrmProyectosDisenos : public TfrmArchivosAdjuntos {
    Q_OBJECT
public:
    // Binds to dmVRX03 with the project's designs open (AbrirDisenos).
    explicit TfrmProyectosDisenos(QWidget* AOwner = nullptr);

    ui::DBCardView* grdDisenosDBCV;
    ui::DBText* dbtIDProduccion;
};
