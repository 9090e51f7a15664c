#pragma once
// Confirms closing the current project of dmVRX03: its description and overall progress, and, below 100 %,
// the offer to set the progress to 100. It changes nothing itself: the exported function reads the box.
#include "core/uXELForms.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"

#include <QCheckBox>
#include <QLabel>

class TfrmCerrarProduccion : public TXELFormEdit {
    Q_OBJECT
public:
    // Binds to dmVRX03, which must exist with the project open.
    explicit TfrmCerrarProduccion(QWidget* AOwner = nullptr);

    void FormShow();

    QLabel* lblDescripcion;
    ui::DBProgressBar* pbAvance;
    QCheckBox* chkAvance100;
    ui::Button* btnAceptar;
    ui::Button* btnCancelar;
};
