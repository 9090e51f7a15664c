#pragma once
// The documents attached to a project, with its total and cost below the cards.
#include "production/fArchivosAdjuntos.h"

// Identity of the dialog that adds a project document; the progress event editor's dialog shares it, so
// that both open in the folder last used in either.
extern const char sDialogoDocumentosProduccion[];

class TfrmProyectosDocumentos : public TfrmArchivosAdjuntos {
    Q_OBJECT
public:
    // Binds to dmVRX03 with the project's documents open (AbrirDocumentos).
    explicit TfrmProyectosDocumentos(QWidget* AOwner = nullptr);

    ui::DBCardView* grdDocsDBCV;
    ui::DBText* dbtIDProduccion;
    ui::DBText* dbtTotal;
    ui::DBText* dbtCosto;
};
