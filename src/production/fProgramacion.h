#pragma once
// The schedule window: creates the empty weekly production schedule of one year, one row per ISO week in
// Produccion_Programacion with the year, the Spanish name of the month the week starts in and the week's
// number, written by dmVRX03 in one transaction.
#include "core/uXELForms.h"
#include "platform/ui/Dialog.h"

#include <QComboBox>
#include <QLabel>

class TfrmProgramacion : public TXELFormEdit {
    Q_OBJECT
public:
    // Offers the current year (of the clock) and the ten after it; none is chosen.
    explicit TfrmProgramacion(QWidget* AOwner = nullptr);
    ~TfrmProgramacion() override;

    // The year check: "Generar" is enabled only for a year without rows.
    void cmbYearPropertiesChange();
    // Writes the weeks of the chosen year in one transaction, which takes the write lock before it reads,
    // and closes with OK; a failure undoes them all and leaves no transaction open.
    void btnGenerarClick();

    QLabel* lblYear;
    QComboBox* cmbYear;
    ui::Button* btnGenerar;
};
