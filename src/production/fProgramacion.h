#pragma once
// The schedule window: creates the empty weekly production schedule of one year, one row per ISO week in
// Produccion_Programacion with the year, the Spanish name of the month the week starts in and the week's
// number. It starts, commits and rolls back its own transaction on dmVRX03's connection.
#include "core/uXELForms.h"
#include "platform/ui/Dialog.h"

#include <QComboBox>
#include <QDate>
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

// The day the schedule's first week of AYear starts: 1 January when it lies in ISO week 1 (whatever its
// weekday), else the first Monday of the year. The weeks after it start 7 days apart.
QDate InicioProgramacion(int AYear);
// The label of a week: the Spanish name of the month it starts in.
QString MesProgramacion(const QDate& AInicioSemana);
