#pragma once
// The engineering files of a template.
#include "production/fArchivosAdjuntos.h"

class TfrmPlantillaDisenos : public TfrmArchivosAdjuntos {
    Q_OBJECT
public:
    // Binds to dmVRX03 with the template's files open (AbrirPlantillasDocumentos).
    explicit TfrmPlantillaDisenos(QWidget* AOwner = nullptr);

    ui::DBCardView* grdDisenosDBCV;
    ui::DBText* dbtIDPlanilla;
};
