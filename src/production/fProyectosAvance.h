#pragma once
// The progress window of a project: its costing lines with their progress, the progress events as cards and
// on a day calendar, and the project's overall progress. Lines are added and removed here; events are made,
// changed and removed through the event editor. Everything is posted as it is done.
#include "core/uXELForms.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Scheduler.h"

#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

class TfrmProyectosAvance : public TXELFormEdit {
    Q_OBJECT
public:
    // Binds to dmVRX03, which must exist with the progress datasets open (AbrirAvance).
    explicit TfrmProyectosAvance(QWidget* AOwner = nullptr);
    ~TfrmProyectosAvance() override;

    void FormShow();
    void btnHoyClick();
    void datFechaIrPropertiesChange();
    void btnGenerarClick();
    void btnActualizarClick();
    void grdAvanceDBTVDblClick();
    void grdAvanceDBTVNavigatorButtonsButtonClick(int AButtonIndex, bool& ADone);
    void grdAvancesDBCVDblClick();
    void grdAvanceDBCVNavigatorButtonsButtonClick(int AButtonIndex, bool& ADone);
    void schAvanceDblClick();
    void schAvanceKeyPress(int& Key);
    void mnAgregarClick();
    void Agregar2Click();
    void N2Click();

    // Mexico's statutory rest days of a year, shown as holidays in the calendar.
    static QSet<QDate> DiasFeriados(int AYear);

    QLabel* lblDescripcion;
    ui::DBProgressBar* dpbAvanceGeneral;
    QWidget* grdAvance;
    ui::DBTableView* grdAvanceDBTV;
    ui::Button* btnGenerar;
    QToolButton* btnActualizar;
    QTabWidget* pclAvance;
    QWidget* tabAvance;
    QWidget* tabCalendario;
    QWidget* grdAvances;
    ui::DBCardView* grdAvancesDBCV;
    ui::Button* btnHoy;
    ui::DBDateEdit* datFechaIr;
    ui::Scheduler* schAvance;
    ui::SchedulerDBStorage* sdsAvance;
    QMenu* ppAvance;
    QAction* mnAgregar;
    QAction* Agregar2;
    QAction* N2;
    ui::Button* btnAceptar;
    ui::Button* btnCancelar;

private:
    void AgregarAvance(const QDateTime& AInicio, const QDateTime& AFin);
    void NuevoAvance();
    void ModificarAvance();
    void EliminarAvance();
    void AgregarCosteo();
    void EliminarCosteo();
};
