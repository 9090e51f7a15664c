#pragma once
// The costing lines of the current project of dmVRX03 ("Avances"): the lines are stored as they are posted;
// the header's cost and total stay pending for the exported function.
#include "production/fCosteos.h"

class TfrmProyectoCosteos : public TfrmCosteos {
    Q_OBJECT
public:
    // Binds to dmVRX03, which must exist with the project's costing datasets open.
    explicit TfrmProyectoCosteos(QWidget* AOwner = nullptr);
};
