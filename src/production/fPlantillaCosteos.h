#pragma once
// The costing lines of the current template of dmVRX03 ("Costeo de la plantilla"): a template without lines
// gets one per active concept when the window shows; the lines are stored as they are posted, the header's
// cost and total stay pending for the exported function.
#include "production/fCosteos.h"

class TfrmPlantillaCosteos : public TfrmCosteos {
    Q_OBJECT
public:
    // Binds to dmVRX03, which must exist with the template's costing datasets open.
    explicit TfrmPlantillaCosteos(QWidget* AOwner = nullptr);
};
