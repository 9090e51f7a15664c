#pragma once
// The progress event editor: period, costing line, percentage, person, notes and an optional document of
// the current row of the progress events of dmVRX03, which the progress window has appended or put in edit.
// Accepting posts the event, recomputes the line's and the project's progress and attaches the document;
// the caller cancels the row when the window closes otherwise.
#include "core/uXELForms.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/SpinTrack.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

class TfrmEditarAvance : public TXELFormEdit {
    Q_OBJECT
public:
    // Binds to dmVRX03, which must exist with its progress datasets open.
    explicit TfrmEditarAvance(QWidget* AOwner = nullptr);
    ~TfrmEditarAvance() override;

    int Avance() const { return FAvance; }
    // Stores the value and puts it into the spin box.
    void SetAvance(int AValue);

    void FormShow();
    void btnAceptarClick();
    void dlcCosteoPropertiesEditValueChanged();
    void speAvancePropertiesChange();
    void speAvancePropertiesEditValueChanged();
    void tbrAvancePropertiesChange();
    void bedDocumentoPropertiesButtonClick(int AButtonIndex);
    void ValidarExtra(bool& ACorrecto);
    void GuardarAvance();

    // The title of an event: the concept's description and the percentage, cut so that it fits the
    // column's 50 characters with the percentage whole.
    static QString Titulo(const QString& ADescripcion, int AAvance);

    QLabel* lblDescripcion;
    ui::DBProgressBar* dprGeneral;
    ui::DBDateTimeEdit* ddeFechaInicio;
    ui::DBDateTimeEdit* ddeFechaFin;
    ui::DBLookupComboBox* dlcCosteo;
    QGroupBox* grpAvance;
    ui::DBText* dbtCosteoAvance;
    ui::DBProgressBar* dpbCosteoAvance;
    ui::SpinEdit* speAvance;
    ui::TrackBar* tbrAvance;
    QLabel* lblAvanceRestante;
    QLineEdit* bedDocumento;  // its two actions are the glyph buttons 0 (choose) and 1 (clear)
    ui::DBLookupComboBox* dlcPersonal;
    ui::DBMemo* dmmNotas;
    ui::DBText* dbtIDProduccionAvance;
    ui::DBText* dbtUID;
    ui::Button* btnAceptar;
    ui::Button* btnCancelar;

private:
    QString DescripcionConcepto(const QVariant& AIDCosteo) const;
    int FAvance = 0;
};

// The file types the document box offers, in order.
QList<ui::FileType> TiposDocumentoAvance();
